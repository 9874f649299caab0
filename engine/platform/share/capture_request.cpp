// The pending screen capture: asked for by the game during a frame, served by
// the drawing side once that frame is drawn.
#include "engine/platform/share/capture_queue.h"

#include <utility>

#include "engine/platform/share_capture.h"

namespace pel {

namespace {
std::optional<PendingCapture>& Pending() {
  static std::optional<PendingCapture> pending;
  return pending;
}
}  // namespace

void RequestCapture(const std::string& path, std::function<void(bool ok)> done) {
  DropCapture();
  Pending() = PendingCapture{path, std::move(done)};
}

bool CapturePending() { return Pending().has_value(); }

std::optional<PendingCapture> TakeCapture() {
  std::optional<PendingCapture> taken = std::move(Pending());
  Pending().reset();
  return taken;
}

void DropCapture() {
  if (std::optional<PendingCapture> taken = TakeCapture(); taken && taken->done) taken->done(false);
}

}  // namespace pel
