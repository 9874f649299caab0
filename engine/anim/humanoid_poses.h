// The villager's poses, each a function of the animation time: a standing
// idle, the walk and run cycles, and the poses of the activities. All angles
// are degrees in the conventions of humanoid_rig.h; heights are fractions of
// the rig's hip height so one set of poses fits any model size.
#pragma once
#include "engine/anim/humanoid_rig.h"

namespace pel {

struct PoseClock {
  float seconds = 0;  // animation seconds since the poser started
  float gait = 0;     // walk/run cycles (one cycle = two steps)
  float hipHeight = 1;
};

HumanoidPose IdlePose(const PoseClock& c);
HumanoidPose WalkPose(const PoseClock& c);
HumanoidPose RunPose(const PoseClock& c);
HumanoidPose RestPose(const PoseClock& c);      // sits, leans back on its hands, breathes hard
HumanoidPose ObservePose(const PoseClock& c);   // crouches, shades its eyes and peers
HumanoidPose ButcherPose(const PoseClock& c);   // kneels and chops
HumanoidPose TalkPose(const PoseClock& c);      // gestures and nods
HumanoidPose DancePose(const PoseClock& c);     // bounces and waves both arms
HumanoidPose ThreatenPose(const PoseClock& c);  // raised fists, stomps
// The one-shot strike at `progress` (0..1 of its length), with the share of
// each bone it takes over (the legs keep whatever the base pose does).
HumanoidPose StrikePose(float progress);
const float* StrikeMask();
constexpr float kStrikeRootMask = 0.0f;

// How far the hips sink when a leg of length 2 × (hipHeight / 2) bends:
// thighForward and shinForward are the two segments' angles from straight
// down, positive forwards (degrees).
float LegDrop(float hipHeight, float thighForward, float shinForward);

}  // namespace pel
