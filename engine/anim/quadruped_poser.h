// An animal's pose controller: "移動中" walks, "ダッシュ中" gallops (it wins
// over the walk), nothing set stands; changes cross-fade over 0.2 s of
// animation time. "Action" (consumed) plays a hop with a kick of the hind
// legs; "Death" makes the animal fall onto its side and lie still for as long
// as the parameter stays set, whatever else is set meanwhile.
//
//   auto* poser = obj->AddComponent<QuadrupedPoser>();
//   poser->Bind(rig, *animator);
#pragma once
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/pose_blend.h"
#include "engine/anim/quadruped_poses.h"
#include "engine/anim/quadruped_rig.h"

namespace pel {

class Animator;

class QuadrupedPoser {
 public:
  enum Layer { kIdle, kWalk, kDash, kLayerCount };
  static constexpr float kBlendSeconds = 0.2f;
  static constexpr float kHopSeconds = 0.5f;
  static constexpr float kWalkCycles = 1.5f;  // strides per second
  static constexpr float kDashCycles = 2.6f;

  QuadrupedRig rig;

  void Bind(const QuadrupedRig& r, Animator& animator);
  // The animation pass without the bones, passes of it with nothing new to
  // read, and the bones of the state it reached (as the villager's poser).
  void Step(Animator& animator, float seconds);
  void Coast(float seconds, int frames);
  void WritePose();

  // The state as of the last pass (passes the animator let coast included).
  float Share(Layer l) const {
    CatchUp();
    return blend_.Share(l);
  }
  bool hopping() const {
    CatchUp();
    return hop_ >= 0;
  }
  bool dead() const {
    CatchUp();
    return deathWeight_ > 0;
  }
  const QuadrupedPose& pose() const { return pose_; }  // as last written

 private:
  void CatchUp() const {
    if (animator_) animator_->CatchUp();
  }
  // The fade, the clocks, the hop and the fall moved on by one pass.
  void Move(float seconds, bool hopped);
  bool Steady() const;
  float Pace() const;  // strides per second at the fade's shares
  QuadrupedPose Evaluate(Layer l) const;
  // The layer the booleans ask for, with the names looked up once.
  Layer Target(const Animator& animator);

  // What Step reads and moves every frame, side by side in memory.
  uint64_t readVersion_ = 0;  // the animator's boolsVersion when the booleans were last read
  Layer wanted_ = kIdle;      // what they said then
  bool dying_ = false;        // "Death"
  bool actionRaised_ = false;
  float hop_ = -1;         // seconds into the hop, or -1
  float deathTime_ = 0;    // seconds since the fall began
  float deathWeight_ = 0;  // 0 alive .. 1 lying
  QuadClock clock_;
  PoseBlend blend_{kLayerCount, kIdle, kBlendSeconds};

  BoolLookup dash_{AnimParam::kDash}, move_{AnimParam::kMove}, death_{AnimParam::kDeath}, action_{AnimParam::kAction};
  Animator* animator_ = nullptr;  // the one bound, which may hold passes for Coast

  QuadrupedRig::Memory written_;
  QuadrupedPose pose_;
};

}  // namespace pel
