// The share sheet's entry point, common to every front-end: the request is
// recorded, then handed to whichever front-end is running.
#include "engine/platform/share_capture.h"

namespace pel {

namespace {
std::optional<ShareRequest>& Last() {
  static std::optional<ShareRequest> last;
  return last;
}
std::function<void(const ShareRequest&)>& Handler() {
  static std::function<void(const ShareRequest&)> handler;
  return handler;
}
}  // namespace

void ShareSheet(const std::string& text, const std::string& link, const std::string& imagePath) {
  Last() = ShareRequest{text, link, imagePath};
  if (Handler()) Handler()(*Last());
}

std::optional<ShareRequest> LastShareRequest() { return Last(); }

void ClearShareRequests() { Last().reset(); }

void SetShareHandler(std::function<void(const ShareRequest&)> handler) { Handler() = std::move(handler); }

}  // namespace pel
