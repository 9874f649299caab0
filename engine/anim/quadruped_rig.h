// An animal's skeleton as the model builder made it. Same conventions as the
// villager's rig (humanoid_rig.h): the model faces +z, legs hang down (-y)
// from their joints, offsets are parent-frame Euler degrees on top of rest,
// +x swings a leg backwards, and `root` is a pivot on the ground under the
// body, a child of the object the game moves. Missing bones are skipped.
#pragma once
#include "engine/anim/pose_math.h"
#include "engine/core/math.h"

namespace pel {

class Transform;

enum QuadrupedLeg { kFrontLeft, kFrontRight, kHindLeft, kHindRight, kQuadLegCount };

enum QuadBone {
  kBody, kNeck, kAnimalHead, kTail,
  kLegUpper0, kLegLower0 = kLegUpper0 + kQuadLegCount, kLegFoot0 = kLegLower0 + kQuadLegCount,
  kQuadBoneCount = kLegFoot0 + kQuadLegCount
};

struct QuadrupedPose {
  Vec3 rootOffset;  // the root's parent units
  Vec3 root;        // degrees about the pivot on the ground
  Vec3 bones[kQuadBoneCount];
  void Add(const QuadrupedPose& p, float w);
};

struct QuadrupedRig {
  struct Leg {
    Transform* upper = nullptr;  // joint at the shoulder or hip
    Transform* lower = nullptr;  // joint at the knee or hock, may be absent
    Transform* foot = nullptr;   // may be absent
  };

  Transform* root = nullptr;
  Transform* body = nullptr;
  Transform* neck = nullptr;  // may be absent
  Transform* head = nullptr;
  Transform* tail = nullptr;  // may be absent
  Leg legs[kQuadLegCount];

  struct Rest {
    bool captured = false;
    Vec3 rootPosition;
    Quat rootRotation;
    Quat bones[kQuadBoneCount];
    // Height of the body's joint above the pivot (root's parent units): hops
    // and the fall onto the side are measured in it.
    float bodyHeight = 0.5f;
  } rest;
  // Height of the body's joint when the animal lies on its side; 0 or less
  // means 0.4 × bodyHeight, about right for a round low-poly body.
  float lyingHeight = 0;

  Transform* Bone(int b) const;
  void CaptureRest();
  void Apply(const QuadrupedPose& pose) const;
  // What an Apply with it worked out last, kept by a poser from frame to
  // frame so that angles that hold still are not worked out again.
  struct Memory {
    PosedRotation root;
    PosedRotation bones[kQuadBoneCount];
  };
  // The same pose written, bit for bit, with less work where angles repeat.
  void Apply(const QuadrupedPose& pose, Memory& memory) const;
};

}  // namespace pel
