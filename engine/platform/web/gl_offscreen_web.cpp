// The browser always draws into the page's canvas: there is no offscreen
// context to make, so the headless runner's --render reports why and stops.
#include "engine/platform/headless/gl_offscreen.h"

namespace pel {

GlOffscreen::~GlOffscreen() = default;

bool GlOffscreen::Create(int, int) {
  description_ = "the browser has no offscreen GL context; the page draws into its canvas";
  return false;
}

void GlOffscreen::Destroy() {}
bool GlOffscreen::Resize(int, int) { return false; }
bool GlOffscreen::MakeCurrent() { return false; }

}  // namespace pel
