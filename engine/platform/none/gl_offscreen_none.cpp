// A build without GL has no offscreen context: the headless runner's --render
// reports why and stops.
#include "engine/platform/headless/gl_offscreen.h"

namespace pel {

GlOffscreen::~GlOffscreen() = default;

bool GlOffscreen::Create(int, int) {
  description_ = "this build has no GL (configured with PELMORA_GRAPHICS=OFF)";
  return false;
}

void GlOffscreen::Destroy() {}
bool GlOffscreen::Resize(int, int) { return false; }
bool GlOffscreen::MakeCurrent() { return false; }

}  // namespace pel
