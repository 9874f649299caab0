/*
 * Blends poses and writes them onto the skeleton as turns on top of a recorded rest. CaptureRest
 * has to run while the model still stands in its rest pose, because both Apply versions build
 * every rotation from what it stored.
 */
#include "engine/anim/quadruped_rig.h"

#include "engine/scene/scene.h"

namespace pel {

// Adds Euler degrees component by component: a 20 degree bone at weight 0.25 contributes 5.
void QuadrupedPose::Add(const QuadrupedPose& p, float w) {
  rootOffset += p.rootOffset * w;
  root += p.root * w;
  for (int i = 0; i < kQuadBoneCount; ++i) bones[i] += p.bones[i] * w;
}

Transform* QuadrupedRig::Bone(int b) const {
  switch (b) {
    case kBody: return body;
    case kNeck: return neck;
    case kAnimalHead: return head;
    case kTail: return tail;
    default: break;
  }
  // Each leg part is a block of four in leg order, so bone 9 is kLegLower0 + 1, the front right
  // lower joint.
  if (b >= kLegUpper0 && b < kLegLower0) return legs[b - kLegUpper0].upper;
  if (b >= kLegLower0 && b < kLegFoot0) return legs[b - kLegLower0].lower;
  if (b >= kLegFoot0 && b < kQuadBoneCount) return legs[b - kLegFoot0].foot;
  return nullptr;
}

void QuadrupedRig::CaptureRest() {
  if (root) {
    rest.rootPosition = root->localPosition;
    rest.rootRotation = root->localRotation;
  }
  for (int i = 0; i < kQuadBoneCount; ++i) {
    Transform* t = Bone(i);
    rest.bones[i] = t ? t->localRotation : Quat::Identity();
  }
  if (root && body) {
    // InverseTransformPoint divides out the root's own scale; multiplying by it returns the height
    // to the parent's units, which rootOffset uses. A height of zero or less keeps the default.
    float h = root->InverseTransformPoint(body->position()).y * root->localScale.y;
    if (h > 1e-4f) rest.bodyHeight = h;
  }
  rest.captured = true;
}

void QuadrupedRig::Apply(const QuadrupedPose& pose) const {
  if (root) {
    root->localPosition = rest.rootPosition + pose.rootOffset;
    root->localRotation = Euler(pose.root) * rest.rootRotation;
  }
  for (int i = 0; i < kQuadBoneCount; ++i)
    if (Transform* t = Bone(i)) t->localRotation = Euler(pose.bones[i]) * rest.bones[i];
}

void QuadrupedRig::Apply(const QuadrupedPose& pose, Memory& memory) const {
  if (root) {
    root->localPosition = rest.rootPosition + pose.rootOffset;
    memory.root.Write(pose.root, rest.rootRotation, root->localRotation);
  }
  // Must map indices just as Bone() does, since rest.bones was filled through it.
  Transform* bones[kQuadBoneCount] = {body, neck, head, tail};
  for (int l = 0; l < kQuadLegCount; ++l) {
    bones[kLegUpper0 + l] = legs[l].upper;
    bones[kLegLower0 + l] = legs[l].lower;
    bones[kLegFoot0 + l] = legs[l].foot;
  }
  for (int i = 0; i < kQuadBoneCount; ++i)
    if (Transform* t = bones[i]) memory.bones[i].Write(pose.bones[i], rest.bones[i], t->localRotation);
}

}  // namespace pel
