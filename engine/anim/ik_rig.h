// Hand goals and head look-at for a humanoid rig, solved once a frame after
// the game's IK hooks have set them and before the late hooks.
//
// Goals last one pass: set them in the IK hook every frame they should hold.
// A hand with no goal (or weight 0) keeps the pose its animation gave it; so
// does the head without a look-at. The order of a solve: undo last frame's
// IK if no poser has rewritten the bones since, turn the chest and head
// towards the look-at point, then bring each hand to its goal.
//
// The game's IK hook, for example:
//   ik->SetLookAtWeight(1, 0.25f, 0.75f, 0, 0.5f);
//   ik->SetLookAtPosition(target->position());
//   ik->SetIKPositionWeight(IKGoal::RightHand, 1);
//   ik->SetIKRotationWeight(IKGoal::RightHand, 1);
//   ik->SetIKPosition(IKGoal::RightHand, anchor->position());
//   ik->SetIKRotation(IKGoal::RightHand, anchor->rotation());
#pragma once
#include "engine/anim/humanoid_rig.h"

namespace pel {

class Scene;

enum class IKGoal { LeftHand = 0, RightHand = 1 };

// Whether a rig holds goals set since they were last cleared. The marked
// rigs are counted across the process (copies and destroyed rigs included),
// so that a pass with none to drop visits no rig.
class IKGoalsMark {
 public:
  IKGoalsMark() = default;
  IKGoalsMark(const IKGoalsMark& o) { Set(o.set_); }
  IKGoalsMark& operator=(const IKGoalsMark& o) {
    Set(o.set_);
    return *this;
  }
  ~IKGoalsMark() { Set(false); }
  void Set(bool set) {
    if (set == set_) return;
    set_ = set;
    marked_ += set ? 1 : -1;
  }
  explicit operator bool() const { return set_; }
  static long Marked() { return marked_; }

 private:
  bool set_ = false;
  static inline long marked_ = 0;
};

class IKRig {
 public:
  HumanoidRig rig;
  bool enabled = true;
  // Where the elbows point when no hint is set, in the root's frame: down,
  // outwards and a little back (left arm, right arm).
  Vec3 elbowHint[2] = {{-0.6f, -1.0f, -0.35f}, {0.6f, -1.0f, -0.35f}};

  // Takes a copy of the rig's bones; captures the rest pose if the rig has none.
  void Bind(const HumanoidRig& r);

  // weight 0..1: 0 leaves the animated hand, 1 puts it on the goal.
  void SetIKPositionWeight(IKGoal g, float weight);
  void SetIKRotationWeight(IKGoal g, float weight);
  void SetIKPosition(IKGoal g, Vec3 world);
  void SetIKRotation(IKGoal g, Quat world);
  // A world point the elbow bends towards, for this pass, instead of elbowHint.
  void SetIKHintPosition(IKGoal g, Vec3 world);
  // weight: of the whole look-at; body, head: the shares of the turn the chest
  // and the head make (0.25 + 0.75 turns the face fully onto the point); eyes:
  // accepted and unused (the models have no eyes to turn); clamp 0..1: 0 lets
  // the face turn any angle, 0.5 up to 90°, 1 not at all.
  void SetLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);
  void SetLookAtPosition(Vec3 world);

  // Applies and then clears this pass's goals.
  void Solve();
  // Solve for every enabled IK rig of an active object, in creation order.
  static void SolveAll(Scene& scene);
  // The pass on a frame nobody draws: the same rigs' goals are dropped
  // unsolved and the bones left alone. The next drawn frame solves as if
  // every frame had been solved: by then a poser has rewritten every bone IK
  // turns, or, with none, the bones still hold what the last solve wrote,
  // which the solve undoes as it always does. Such a frame runs no IK hook,
  // so there are seldom any goals to drop: with none marked, no rig is visited.
  static void DropGoalsAll(Scene& scene);

 private:
  struct HandGoal {
    float positionWeight = 0, rotationWeight = 0;
    Vec3 position;
    Quat rotation;
    bool hasHint = false;
    Vec3 hint;
  };
  void RestoreAnimatedPose();
  void RememberAnimatedPose();
  void LookAt();
  void Reach(Side s);
  void ClearGoals();
  bool HasGoals() const;

  HandGoal hands_[2];
  float lookWeight_ = 0, lookBody_ = 0, lookHead_ = 1, lookClamp_ = 0.5f;
  Vec3 lookPosition_;

  // The bones IK turns, what the animation left in them and what IK wrote.
  static constexpr int kTouched = 8;
  Transform* touched_[kTouched] = {};
  Quat animated_[kTouched];
  Quat written_[kTouched];
  bool wrote_ = false;
  bool turned_ = false;   // the last solve left some bone other than the animation had it
  IKGoalsMark goalsSet_;  // a goal was set since the goals were last cleared
};

}  // namespace pel
