// IKController: a villager's hand goals and head look-at, set during the
// animation IK pass through the rig's IK slot.
#pragma once
#include "engine/core/ref.h"

namespace pel {
class Animator;
class IKRig;
class Transform;
}  // namespace pel

namespace game {

class IKController {
 public:
  pel::Ref<pel::Transform> rightHandAnchor;
  pel::Ref<pel::Transform> leftHandAnchor;
  pel::Ref<pel::Transform> targetAnchor;  // a scene setting; the game never changes it
  pel::Animator* ThisAnimator = nullptr;
  pel::IKRig* ThisIKRig = nullptr;  // the engine's IK slot of the villager's rig

  // The IK hook.
  void OnAnimatorIK();
};

}  // namespace game
