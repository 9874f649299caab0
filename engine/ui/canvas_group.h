// CanvasGroup: settings shared by an element and everything under it.
// Alphas multiply down the tree; a group that is not interactable makes every
// button under it ignore taps; one that does not block raycasts lets taps
// through everything under it.
#pragma once

namespace pel {

class CanvasGroup {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // starts a fresh product below it
};

}  // namespace pel
