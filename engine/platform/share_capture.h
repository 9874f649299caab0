// What the game asks of the platform besides drawing: the share sheet and a
// capture of the screen. Plain requests, recorded here and carried out by the
// front-end that runs (none in the headless runner, which only records them);
// a build without a window or GL links them too.
//
//   ShareSheet(text, link, image)    the platform's share sheet; every request is recorded
//   LastShareRequest()               the last request, for tests and the headless runner
//   RequestCapture(path, done)       a PNG of the next finished frame
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace pel {

struct ShareRequest {
  std::string text;
  std::string link;
  std::string imagePath;  // a PNG in the data folder, or empty
};
// Desktop: text and link to the clipboard, the image opened in the desktop's
// image viewer. Web: the browser's share sheet with the image where it takes
// files, else a download of the image. Headless: recorded only.
void ShareSheet(const std::string& text, const std::string& link, const std::string& imagePath);
std::optional<ShareRequest> LastShareRequest();
void ClearShareRequests();
// Set by the running front-end; unset, a request is only recorded.
void SetShareHandler(std::function<void(const ShareRequest&)> handler);

// A PNG of the next finished frame at `path` (its folder is created);
// done(ok) runs after the write, from the drawing side. A newer request
// replaces a pending one, whose done(false) runs at once.
void RequestCapture(const std::string& path, std::function<void(bool ok)> done = {});
bool CapturePending();
// Ends a pending capture that no frame will serve (no GL context): done(false).
void DropCapture();

}  // namespace pel
