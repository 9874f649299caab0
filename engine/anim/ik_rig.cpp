#include "engine/anim/ik_rig.h"

#include <cstring>

#include "engine/anim/pose_math.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {
int Index(IKGoal g) { return static_cast<int>(g); }
float Weight(float w) { return std::isfinite(w) ? Clamp01(w) : 0.0f; }

// Angle in degrees between two non-zero directions.
float AngleBetween(Vec3 a, Vec3 b) { return std::acos(Clamp(Dot(a.Normalized(), b.Normalized()), -1, 1)) * kRad2Deg; }
}  // namespace

void IKRig::Bind(const HumanoidRig& r) {
  rig = r;
  if (!rig.rest.captured) rig.CaptureRest();
  Transform* bones[kTouched] = {rig.spine,           rig.head,         rig.arms[0].upperArm,
                                rig.arms[0].forearm, rig.arms[0].hand, rig.arms[1].upperArm,
                                rig.arms[1].forearm, rig.arms[1].hand};
  for (int i = 0; i < kTouched; ++i) touched_[i] = bones[i];
  wrote_ = false;
}

void IKRig::SetIKPositionWeight(IKGoal g, float w) {
  goalsSet_.Set(true);
  hands_[Index(g)].positionWeight = Weight(w);
}
void IKRig::SetIKRotationWeight(IKGoal g, float w) {
  goalsSet_.Set(true);
  hands_[Index(g)].rotationWeight = Weight(w);
}
void IKRig::SetIKPosition(IKGoal g, Vec3 p) {
  goalsSet_.Set(true);
  hands_[Index(g)].position = p;
}
void IKRig::SetIKRotation(IKGoal g, Quat q) {
  goalsSet_.Set(true);
  hands_[Index(g)].rotation = Normalize(q);
}
void IKRig::SetIKHintPosition(IKGoal g, Vec3 p) {
  goalsSet_.Set(true);
  hands_[Index(g)].hasHint = true;
  hands_[Index(g)].hint = p;
}

void IKRig::SetLookAtWeight(float weight, float body, float head, float /*eyes*/, float clamp) {
  goalsSet_.Set(true);
  lookWeight_ = Weight(weight);
  lookBody_ = Weight(body);
  lookHead_ = Weight(head);
  lookClamp_ = Weight(clamp);
}
void IKRig::SetLookAtPosition(Vec3 p) {
  goalsSet_.Set(true);
  lookPosition_ = p;
}

void IKRig::ClearGoals() {
  hands_[0] = hands_[1] = HandGoal{};
  lookWeight_ = 0;
  goalsSet_.Set(false);
}

void IKRig::RestoreAnimatedPose() {
  if (!wrote_) return;
  // A bone that still holds exactly what IK wrote was not posed again since
  // (a disabled animator): put its animated rotation back so IK never piles
  // up frame after frame.
  for (int i = 0; i < kTouched; ++i)
    if (touched_[i] && touched_[i]->localRotation == written_[i]) touched_[i]->localRotation = animated_[i];
}

void IKRig::RememberAnimatedPose() {
  for (int i = 0; i < kTouched; ++i)
    if (touched_[i]) animated_[i] = touched_[i]->localRotation;
}

void IKRig::LookAt() {
  Transform* head = rig.head;
  if (!head || lookWeight_ <= 0 || lookBody_ + lookHead_ <= 0 || !IsFinite(lookPosition_)) return;
  Vec3 face = head->rotation() * rig.rest.headForward;
  Vec3 toTarget = lookPosition_ - head->position();
  if (toTarget.SqrMagnitude() < 1e-8f || face.SqrMagnitude() < 1e-8f) return;

  float limit = 180.0f * (1.0f - lookClamp_);
  float offBefore = AngleBetween(face, toTarget);
  float turn = std::min(offBefore, limit) * lookWeight_;
  Vec3 axis = Cross(face, toTarget);
  if (axis.SqrMagnitude() < 1e-10f) axis = head->rotation() * Vec3::Up();  // straight behind

  float bodyShare = rig.spine ? lookBody_ : 0.0f;
  if (bodyShare > 0) TurnWorld(rig.spine, AngleAxis(turn * std::min(bodyShare, 1.0f), axis));

  // The head finishes the turn the two shares ask for, measured again after
  // the chest moved it, and never turns past the point.
  float offWanted = offBefore - turn * std::min(1.0f, bodyShare + lookHead_);
  face = head->rotation() * rig.rest.headForward;
  toTarget = lookPosition_ - head->position();
  float off = AngleBetween(face, toTarget);
  Vec3 headAxis = Cross(face, toTarget);
  if (headAxis.SqrMagnitude() < 1e-10f) headAxis = axis;
  if (off > offWanted) TurnWorld(head, AngleAxis(std::min(off - offWanted, off), headAxis));
}

void IKRig::Reach(Side s) {
  HandGoal& g = hands_[static_cast<int>(s)];
  const HumanoidRig::Arm& arm = rig.arm(s);
  TwoBoneChain chain{arm.upperArm, arm.forearm, arm.hand};
  if (!chain.complete()) return;
  const bool turnHand = g.rotationWeight > 0 && IsFinite(g.rotation);
  if (!(g.positionWeight > 0) && !turnHand) return;  // no goal for this hand
  Quat handRotation = arm.hand->rotation();
  if (g.positionWeight > 0 && IsFinite(g.position)) {
    Vec3 goal = Lerp(arm.hand->position(), g.position, g.positionWeight);
    Vec3 shoulder = arm.upperArm->position();
    Vec3 hint;
    if (g.hasHint && IsFinite(g.hint)) {
      hint = g.hint - shoulder;
    } else {
      Quat frame = rig.root ? rig.root->rotation() : Quat::Identity();
      hint = frame * elbowHint[static_cast<int>(s)];
    }
    SolveTwoBone(chain, goal, hint);
  }
  if (turnHand)
    arm.hand->SetRotation(Slerp(arm.hand->rotation(), g.rotation, g.rotationWeight));
  else if (g.positionWeight > 0)
    arm.hand->SetRotation(handRotation);  // the hand keeps its animated orientation while the arm moves
}

bool IKRig::HasGoals() const {
  return lookWeight_ > 0 || hands_[0].positionWeight > 0 || hands_[0].rotationWeight > 0 ||
         hands_[1].positionWeight > 0 || hands_[1].rotationWeight > 0;
}

void IKRig::Solve() {
  // No goal and nothing of IK's own left in the bones: a solve would only
  // write back what is already there.
  if (!turned_ && !HasGoals()) return;
  RestoreAnimatedPose();
  RememberAnimatedPose();
  LookAt();
  Reach(Side::Left);
  Reach(Side::Right);
  turned_ = false;
  for (int i = 0; i < kTouched; ++i) {
    if (!touched_[i]) continue;
    written_[i] = touched_[i]->localRotation;
    turned_ = turned_ || std::memcmp(&written_[i], &animated_[i], sizeof(Quat)) != 0;
  }
  wrote_ = true;
  ClearGoals();
}

void IKRig::SolveAll(Scene& scene) {
  scene.ForEachActive<IKRig>([](IKRig& ik) {
    if (ik.enabled) ik.Solve();
  });
}

void IKRig::DropGoalsAll(Scene& scene) {
  // The usual case: the IK hooks do not run on a frame nobody draws.
  if (IKGoalsMark::Marked() == 0) return;
  scene.ForEachActive<IKRig>([](IKRig& ik) {
    if (ik.enabled && ik.goalsSet_) ik.ClearGoals();
  });
}

}  // namespace pel
