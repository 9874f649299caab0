// A build without graphics has no window to open: the headless runner is its
// only front-end.
#ifndef PELMORA_GRAPHICS
#include "engine/core/log.h"
#include "engine/platform/frontend.h"

namespace pel {

int RunFrontend(const FrontendConfig&, const FrontendCallbacks&) {
  LogError("this build has no window (built without graphics); use --headless");
  return 1;
}

void ShowMuted(bool) {}
void CloseFrontend() {}
void PublishClock(const ClockStatus&) {}
void PublishControls(const std::string&) {}

}  // namespace pel
#endif
