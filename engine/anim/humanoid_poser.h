// The villager's pose controller: each animation pass it reads its
// animator's eight pose booleans, cross-fades towards the pose they name
// (none set = standing idle) and writes the bones; "Action" plays a one-shot
// strike over the upper body and is consumed. Advancing by zero seconds (a
// paused game) rewrites the same pose. The state (fades, clocks, the strike)
// moves on in Step; WritePose turns it into bones, so that frames nobody
// draws can skip the bones and a later drawn frame shows the same pose.
// Nothing of that state reaches the game: a pass that reads no new boolean
// and plays no "Action" may wait in the animator (Coast) until it matters.
//
// A model builder fills a HumanoidRig, then on the same object:
//   auto* poser = obj->AddComponent<HumanoidPoser>();
//   poser->Bind(rig, *animator);
// Bind captures the rest pose (unless the rig has one already) and plugs the
// poser in as the animator's controller. The two live and die together: the
// poser's readers ask the animator for the passes it holds back.
#pragma once
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poses.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/anim/pose_blend.h"

namespace pel {

class Animator;

// The animator parameters the posers read.
namespace AnimParam {
inline constexpr const char* kMove = "移動中";
inline constexpr const char* kDash = "ダッシュ中";
inline constexpr const char* kRest = "休憩中";
inline constexpr const char* kObserve = "観察中";
inline constexpr const char* kButcher = "解体中";
inline constexpr const char* kTalk = "会話中";
inline constexpr const char* kDance = "ダンス中";
inline constexpr const char* kThreaten = "威嚇中";
inline constexpr const char* kAction = "Action";
inline constexpr const char* kDeath = "Death";
}  // namespace AnimParam

// True once per "Action": a trigger, or the boolean already read (`raised`),
// which it then clears.
bool ConsumeAction(Animator& animator, bool raised);

class HumanoidPoser {
 public:
  enum Layer { kIdle, kWalk, kRun, kRest, kObserve, kButcher, kTalk, kDance, kThreaten, kLayerCount };
  static constexpr float kBlendSeconds = 0.2f;
  static constexpr float kStrikeSeconds = 0.55f;
  static constexpr float kWalkCycles = 1.1f;  // strides per second
  static constexpr float kRunCycles = 1.8f;

  HumanoidRig rig;

  void Bind(const HumanoidRig& r, Animator& animator);
  // The animation pass of `seconds` (the animator's scaled game seconds)
  // without the bones: reads the booleans, moves the fade and the clocks on
  // and plays or consumes "Action".
  void Step(Animator& animator, float seconds);
  // `frames` passes of Step with the booleans as last read and no "Action".
  void Coast(float seconds, int frames);
  // Works out the pose of the state Step reached and writes the bones.
  void WritePose();

  // The state as of the last pass (passes the animator let coast included).
  float Share(Layer l) const {
    CatchUp();
    return blend_.Share(l);
  }
  Layer target() const { return static_cast<Layer>(blend_.target()); }
  bool striking() const {
    CatchUp();
    return strike_ >= 0;
  }
  const HumanoidPose& pose() const { return pose_; }  // as last written

 private:
  void CatchUp() const {
    if (animator_) animator_->CatchUp();
  }
  // The fade, the clocks and the strike moved on by one pass.
  void Move(float seconds, bool struck);
  float Pace() const;  // strides per second at the fade's shares
  HumanoidPose Evaluate(Layer l, const PoseClock& c) const;
  // The layer the booleans ask for; a single pose wins by priority.
  Layer Target(const Animator& animator);

  // What Step reads and moves every frame, side by side in memory: most
  // frames touch nothing else of the poser.
  uint64_t readVersion_ = 0;   // the animator's boolsVersion when the booleans were last read
  Layer wanted_ = kIdle;       // the layer they asked for then
  bool actionRaised_ = false;  // "Action" as a boolean, then
  float strike_ = -1;          // seconds into the strike, or -1 when none plays
  PoseClock clock_;
  PoseBlend blend_{kLayerCount, kIdle, kBlendSeconds};

  // The booleans Target reads, in its order of priority.
  BoolLookup butcher_{AnimParam::kButcher}, rest_{AnimParam::kRest}, observe_{AnimParam::kObserve},
      threaten_{AnimParam::kThreaten}, talk_{AnimParam::kTalk}, dance_{AnimParam::kDance}, dash_{AnimParam::kDash},
      move_{AnimParam::kMove};
  BoolLookup action_{AnimParam::kAction};
  Animator* animator_ = nullptr;  // the one bound, which may hold passes for Coast

  HumanoidRig::Memory written_;
  HumanoidPose pose_;
};

}  // namespace pel
