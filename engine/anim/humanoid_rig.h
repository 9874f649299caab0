// The villager's skeleton as the model builder made it: plain pointers to the
// transforms of its parts, and the rest pose captured when it is bound.
//
// Conventions (the engine's: left-handed, y up, z forward, degrees):
// - the model faces +z, its right hand is on the +x side;
// - every bone is an object whose origin is its joint (shoulder, elbow,
//   wrist, hip, knee, ankle, neck) and whose children hang from it; arms and
//   legs hang down (-y) at rest;
// - `root` is the model's pivot on the ground between the feet, a child of
//   the object that game code moves and turns: the posers bob, lower and lean
//   it, so it must not be that object itself;
// - pose offsets are Euler angles in the parent's frame, applied on top of
//   the rest rotation (local = Euler(offset) * rest). With that, +x swings a
//   hanging limb backwards and -x forwards, +x on the spine or head leans or
//   nods forward, +z lifts the right arm outwards (-z the left), +y turns to
//   the right.
// Any bone may be missing: a poser skips it, and a hand goal needs all three
// bones of its arm.
#pragma once
#include "engine/anim/pose_math.h"
#include "engine/core/math.h"

namespace pel {

class Transform;

enum class Side { Left = 0, Right = 1 };

// Bone indices of a pose; the arms and legs are laid out Left then Right.
enum HumanBone {
  kHips, kSpine, kHead,
  kLeftUpperArm, kLeftForearm, kLeftHand,
  kRightUpperArm, kRightForearm, kRightHand,
  kLeftThigh, kLeftShin, kLeftFoot,
  kRightThigh, kRightShin, kRightFoot,
  kHumanBoneCount
};

inline HumanBone UpperArm(Side s) { return s == Side::Left ? kLeftUpperArm : kRightUpperArm; }
inline HumanBone Forearm(Side s) { return s == Side::Left ? kLeftForearm : kRightForearm; }
inline HumanBone Hand(Side s) { return s == Side::Left ? kLeftHand : kRightHand; }
inline HumanBone Thigh(Side s) { return s == Side::Left ? kLeftThigh : kRightThigh; }
inline HumanBone Shin(Side s) { return s == Side::Left ? kLeftShin : kRightShin; }
inline HumanBone Foot(Side s) { return s == Side::Left ? kLeftFoot : kRightFoot; }

// One pose: the root's offset from rest (in its parent's units, metres for
// our models) and each bone's Euler offset from rest, degrees.
struct HumanoidPose {
  Vec3 rootOffset;
  Vec3 root;  // whole-body lean about the pivot on the ground
  Vec3 bones[kHumanBoneCount];

  // Accumulates `p` with weight w: the blend is a weighted sum of offsets.
  void Add(const HumanoidPose& p, float w);
  // This pose moved towards `p` by t (0 keeps this, 1 gives p), bone by bone.
  void BlendTowards(const HumanoidPose& p, float t, const float mask[kHumanBoneCount], float rootMask);
};

struct HumanoidRig {
  struct Arm {
    Transform* upperArm = nullptr;  // joint at the shoulder
    Transform* forearm = nullptr;   // joint at the elbow
    Transform* hand = nullptr;      // joint at the wrist
  };
  struct Leg {
    Transform* thigh = nullptr;  // joint at the hip
    Transform* shin = nullptr;   // joint at the knee
    Transform* foot = nullptr;   // joint at the ankle
  };

  Transform* root = nullptr;
  Transform* hips = nullptr;
  Transform* spine = nullptr;  // the chest; the arms hang from it
  Transform* head = nullptr;   // joint at the neck
  Arm arms[2];                 // index by Side
  Leg legs[2];

  // Captured by CaptureRest from the bones' local values at bind time.
  struct Rest {
    bool captured = false;
    Vec3 rootPosition;
    Quat rootRotation;
    Quat bones[kHumanBoneCount];
    // Height of the hip joints above the pivot, in the root's parent units:
    // sitting and crouching lower the root by fractions of it.
    float hipHeight = 1.0f;
    // The face's direction in the head's own frame (the model's +z at rest).
    Vec3 headForward = Vec3::Forward();
  } rest;

  Arm& arm(Side s) { return arms[static_cast<int>(s)]; }
  const Arm& arm(Side s) const { return arms[static_cast<int>(s)]; }
  Transform* Bone(HumanBone b) const;

  // Reads the current local rotations as the rest pose. Call once the model
  // stands in its bind pose (the builder's last step).
  void CaptureRest();
  // Writes a pose: rest plus the pose's offsets, for every present bone.
  void Apply(const HumanoidPose& pose) const;
  // What an Apply with it worked out last, kept by a poser from frame to
  // frame so that angles that hold still are not worked out again.
  struct Memory {
    PosedRotation root;
    PosedRotation bones[kHumanBoneCount];
  };
  // The same pose written, bit for bit, with less work where angles repeat.
  void Apply(const HumanoidPose& pose, Memory& memory) const;
};

}  // namespace pel
