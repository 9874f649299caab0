// VerticalLayout: stacks the active children of its object from the top down
// in sibling order (rows of a table). Each row keeps its own height and pivot;
// with controlChildWidth it spans the container's width inside the padding.
// With fitHeight the container grows or shrinks to hold its rows, which is
// what a scroll view's content needs. Moving a row with SetSiblingIndex moves
// it in the stack at the next layout pass.
#pragma once
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"

namespace pel {

class RectTransform;

class VerticalLayout {
 public:
  float spacing = 0;  // canvas units between rows
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  bool controlChildWidth = true;
  bool fitHeight = true;

  // Places the children of container, whose rectangle's parent is parentRect.
  // Returns the container's rectangle after fitting.
  UiRect Apply(GameObject& container, RectTransform& containerRect, const UiRect& parentRect);
};

}  // namespace pel
