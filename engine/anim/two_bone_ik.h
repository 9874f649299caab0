// Analytic two-bone IK for an arm (or a leg): turns the upper and lower bones
// so that the end joint reaches the target, bending the middle joint towards
// the hint. An unreachable target straightens the chain along the line to it;
// a target at the root joint leaves the chain as it is.
#pragma once
#include "engine/core/math.h"

namespace pel {

class Transform;

struct TwoBoneChain {
  Transform* upper = nullptr;  // joint at the shoulder
  Transform* lower = nullptr;  // joint at the elbow
  Transform* end = nullptr;    // joint at the wrist
  bool complete() const { return upper && lower && end; }
};

// hintDirection: world direction, from the shoulder, the elbow should point
// to (its part across the shoulder-target line is used). Returns false and
// changes nothing when the chain is incomplete or degenerate.
bool SolveTwoBone(const TwoBoneChain& chain, Vec3 target, Vec3 hintDirection);

// Turns a bone by a world-space rotation about its own joint.
void TurnWorld(Transform* t, Quat delta);

}  // namespace pel
