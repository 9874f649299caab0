#include "game/villagers/ik_controller.h"

#include "engine/anim/animator.h"
#include "engine/anim/ik_rig.h"
#include "engine/scene/scene.h"

namespace game {

namespace {
// Look-at shares: the whole look, the chest's and the head's part of the
// turn, the eyes (none), and the clamp (0.5: the face turns up to 90 degrees).
constexpr float kLookWeight = 1.0f, kLookBody = 0.25f, kLookHead = 0.75f, kLookEyes = 0.0f, kLookClamp = 0.5f;

void Reach(pel::IKRig& ik, pel::IKGoal goal, const pel::Transform& anchor) {
  ik.SetIKPositionWeight(goal, 1);
  ik.SetIKRotationWeight(goal, 1);
  ik.SetIKPosition(goal, anchor.position());
  ik.SetIKRotation(goal, anchor.rotation());
}
}  // namespace

void IKController::OnAnimatorIK() {
  if (!ThisAnimator || !ThisIKRig) return;
  pel::IKRig& ik = *ThisIKRig;
  if (pel::Transform* look = targetAnchor.Get()) {
    ik.SetLookAtWeight(kLookWeight, kLookBody, kLookHead, kLookEyes, kLookClamp);
    ik.SetLookAtPosition(look->position());
  }
  // A hand without an anchor keeps the pose of its animation.
  if (pel::Transform* right = rightHandAnchor.Get()) Reach(ik, pel::IKGoal::RightHand, *right);
  if (pel::Transform* left = leftHandAnchor.Get()) Reach(ik, pel::IKGoal::LeftHand, *left);
}

}  // namespace game
