// The pending capture as the drawing side takes it (front-ends and the
// headless runner use ServeCapture; this is its inside).
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace pel {

struct PendingCapture {
  std::string path;
  std::function<void(bool ok)> done;
};

// Removes and returns the pending request, if any.
std::optional<PendingCapture> TakeCapture();

}  // namespace pel
