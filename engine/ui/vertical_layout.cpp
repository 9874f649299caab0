#include "engine/ui/vertical_layout.h"

#include "engine/ui/rect_transform.h"

namespace pel {

UiRect VerticalLayout::Apply(GameObject& container, RectTransform& self, const UiRect& parentRect) {
  UiRect box = self.RectIn(parentRect);
  float top = paddingTop;
  int placed = 0;
  for (GameObject* child : container.children()) {
    if (!child->activeSelf()) continue;
    RectTransform* row = RectOf(child);
    if (!row) continue;
    UiRect own = row->RectIn(box);
    float w = controlChildWidth ? box.width - paddingLeft - paddingRight : own.width;
    float h = own.height;
    if (placed > 0) top += spacing;
    // Pinned to the container's top-left corner, so a later change of the
    // container's height does not move the rows.
    row->anchorMin = row->anchorMax = {0, 1};
    row->sizeDelta = {w, h};
    row->anchoredPosition = {paddingLeft + w * row->pivot.x, -(top + h * (1 - row->pivot.y))};
    top += h;
    ++placed;
  }
  if (fitHeight) {
    float total = top + paddingBottom;
    self.sizeDelta.y = total - parentRect.height * (self.anchorMax.y - self.anchorMin.y);
    box = self.RectIn(parentRect);
  }
  return box;
}

}  // namespace pel
