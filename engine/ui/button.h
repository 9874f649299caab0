// Button: runs its listeners on a tap, a press and a release on the same
// button. A disabled (enabled false) or non-interactable button takes no tap;
// it still covers what lies under it.
#pragma once
#include <functional>
#include <vector>

namespace pel {

class Button {
 public:
  bool enabled = true;       // the component's switch
  bool interactable = true;  // greyed out but present
  std::vector<std::function<void()>> onClick;

  void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
  bool IsInteractable() const { return enabled && interactable; }
  // Runs every listener in order; one added during the call runs next time.
  void Click();
};

}  // namespace pel
