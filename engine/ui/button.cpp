#include "engine/ui/button.h"

namespace pel {

void Button::Click() {
  // A copy: a listener may add listeners or destroy the button's object.
  std::vector<std::function<void()>> listeners = onClick;
  for (auto& f : listeners)
    if (f) f();
}

}  // namespace pel
