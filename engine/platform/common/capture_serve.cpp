// Serving a capture reads the framebuffer, so it lives apart from the request
// queue: a build that never draws does not pull the GL calls in.
#include <filesystem>

#include "engine/core/log.h"
#include "engine/gfx/screen_capture.h"
#include "engine/platform/share/capture_queue.h"
#include "engine/platform/frontend.h"

namespace pel {

bool ServeCapture(unsigned framebuffer, int width, int height) {
  std::optional<PendingCapture> capture = TakeCapture();
  if (!capture) return false;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(capture->path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  bool ok = ScreenCapture::Capture(framebuffer, width, height, capture->path);
  if (!ok) LogError("capture: could not write " + capture->path);
  if (capture->done) capture->done(ok);
  return ok;
}

}  // namespace pel
