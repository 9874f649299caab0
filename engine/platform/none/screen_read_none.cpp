// A build without GL has no frame to read back.
#include "engine/core/log.h"
#include "engine/gfx/screen_capture.h"

namespace pel {

std::vector<uint8_t> ScreenCapture::ReadFrame(unsigned, int, int) { return {}; }

bool ScreenCapture::Capture(unsigned, int, int, const std::string& path) {
  LogError("capture: this build has no GL; " + path + " was not written");
  return false;
}

}  // namespace pel
