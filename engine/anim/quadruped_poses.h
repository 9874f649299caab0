// The animals' poses as functions of the animation time: standing (breathing,
// grazing, a swishing tail), the walk, the gallop, the one-shot hop and kick
// of "Action" and the fall onto the side of "Death". Heights are fractions of
// the rig's body height.
#pragma once
#include "engine/anim/quadruped_rig.h"

namespace pel {

struct QuadClock {
  float seconds = 0;  // animation seconds
  float gait = 0;     // walk/gallop cycles
  float bodyHeight = 0.5f;
  float lyingHeight = 0.2f;
};

QuadrupedPose AnimalIdlePose(const QuadClock& c);
QuadrupedPose AnimalWalkPose(const QuadClock& c);
QuadrupedPose AnimalGallopPose(const QuadClock& c);
// progress 0..1 of the hop.
QuadrupedPose AnimalHopPose(const QuadClock& c, float progress);
// seconds since the fall began; from kFallSettled on the pose no longer changes.
QuadrupedPose AnimalDeathPose(const QuadClock& c, float seconds);
constexpr float kFallSettled = 1.2f;

}  // namespace pel
