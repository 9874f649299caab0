/*
 * Mixes poses as plain sums of angles and puts the result onto a skeleton's transforms.
 * CaptureRest must run first, with the model standing in its rest pose, because both Apply
 * overloads compose the pose with the rotations stored there. Each write starts from rest, not
 * from the last frame, so nothing accumulates. Bones the model lacks are null and skipped.
 */
#include "engine/anim/humanoid_rig.h"

#include "engine/scene/scene.h"

namespace pel {

// Angles add up axis by axis, so the weights of one mix should total 1: 2 degrees at 0.75 plus 16
// at 0.25 gives 5.5.
void HumanoidPose::Add(const HumanoidPose& p, float w) {
  rootOffset += p.rootOffset * w;
  root += p.root * w;
  for (int i = 0; i < kHumanBoneCount; ++i) bones[i] += p.bones[i] * w;
}

// With t = 0.5, a bone masked 0.6 moves 0.3 of the way to p; a mask of 0 keeps what the base pose
// had.
void HumanoidPose::BlendTowards(const HumanoidPose& p, float t, const float mask[kHumanBoneCount],
                                float rootMask) {
  rootOffset = Lerp(rootOffset, p.rootOffset, t * rootMask);
  root = Lerp(root, p.root, t * rootMask);
  for (int i = 0; i < kHumanBoneCount; ++i) bones[i] = Lerp(bones[i], p.bones[i], t * mask[i]);
}

Transform* HumanoidRig::Bone(HumanBone b) const {
  switch (b) {
    case kHips: return hips;
    case kSpine: return spine;
    case kHead: return head;
    case kLeftUpperArm: return arms[0].upperArm;
    case kLeftForearm: return arms[0].forearm;
    case kLeftHand: return arms[0].hand;
    case kRightUpperArm: return arms[1].upperArm;
    case kRightForearm: return arms[1].forearm;
    case kRightHand: return arms[1].hand;
    case kLeftThigh: return legs[0].thigh;
    case kLeftShin: return legs[0].shin;
    case kLeftFoot: return legs[0].foot;
    case kRightThigh: return legs[1].thigh;
    case kRightShin: return legs[1].shin;
    case kRightFoot: return legs[1].foot;
    case kHumanBoneCount: break;
  }
  return nullptr;
}

void HumanoidRig::CaptureRest() {
  if (root) {
    rest.rootPosition = root->localPosition;
    rest.rootRotation = root->localRotation;
  }
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Transform* t = Bone(static_cast<HumanBone>(i));
    rest.bones[i] = t ? t->localRotation : Quat::Identity();
  }
  Transform* hip = legs[1].thigh ? legs[1].thigh : legs[0].thigh;
  if (root && hip) {
    float h = root->InverseTransformPoint(hip->position()).y * root->localScale.y;
    // A hip level with or below the root keeps the earlier height, since the poses scale their
    // offsets by it.
    if (h > 1e-4f) rest.hipHeight = h;
  }
  if (head) {
    Quat face = root ? root->rotation() : Quat::Identity();
    // The root's forward in the head's own axes: turning it by the head's rotation gives the
    // facing again.
    rest.headForward = (head->rotation().Inverse() * (face * Vec3::Forward())).Normalized();
  }
  rest.captured = true;
}

void HumanoidRig::Apply(const HumanoidPose& pose) const {
  if (root) {
    root->localPosition = rest.rootPosition + pose.rootOffset;
    // Multiplied on the left, the offset turns about the parent's axes, however the bone itself is
    // oriented at rest.
    root->localRotation = Euler(pose.root) * rest.rootRotation;
  }
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (Transform* t = Bone(static_cast<HumanBone>(i))) t->localRotation = Euler(pose.bones[i]) * rest.bones[i];
}

void HumanoidRig::Apply(const HumanoidPose& pose, Memory& memory) const {
  if (root) {
    root->localPosition = rest.rootPosition + pose.rootOffset;
    memory.root.Write(pose.root, rest.rootRotation, root->localRotation);
  }
  // Must keep the order of HumanBone: one index picks the transform, angles, rest rotation and
  // memory.
  Transform* const bones[kHumanBoneCount] = {hips,           spine,          head,           arms[0].upperArm,
                                             arms[0].forearm, arms[0].hand,   arms[1].upperArm, arms[1].forearm,
                                             arms[1].hand,   legs[0].thigh,  legs[0].shin,   legs[0].foot,
                                             legs[1].thigh,  legs[1].shin,   legs[1].foot};
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (Transform* t = bones[i]) memory.bones[i].Write(pose.bones[i], rest.bones[i], t->localRotation);
}

}  // namespace pel
