#include "engine/anim/humanoid_poser.h"

#include "engine/anim/animator.h"
#include "engine/anim/pose_math.h"

namespace pel {

bool ConsumeAction(Animator& a, bool raised) {
  bool fired = a.ConsumeTrigger(AnimParam::kAction);
  // The game may also raise "Action" as a boolean and never lower it: the
  // controller lowers it, so each raise plays exactly one strike.
  if (raised) {
    a.SetBool(AnimParam::kAction, false);
    fired = true;
  }
  return fired;
}

void HumanoidPoser::Bind(const HumanoidRig& r, Animator& animator) {
  rig = r;
  if (!rig.rest.captured) rig.CaptureRest();
  clock_.hipHeight = rig.rest.hipHeight;
  animator_ = &animator;
  animator.controller = [this](Animator& a, float seconds) { Step(a, seconds); };
  animator.coast = [this](float seconds, int frames) { Coast(seconds, frames); };
  animator.writePose = [this](Animator&) { WritePose(); };
}

HumanoidPoser::Layer HumanoidPoser::Target(const Animator& a) {
  if (butcher_.Get(a)) return kButcher;
  if (rest_.Get(a)) return kRest;
  if (observe_.Get(a)) return kObserve;
  if (threaten_.Get(a)) return kThreaten;
  if (talk_.Get(a)) return kTalk;
  if (dance_.Get(a)) return kDance;
  if (dash_.Get(a)) return kRun;
  if (move_.Get(a)) return kWalk;
  return kIdle;
}

HumanoidPose HumanoidPoser::Evaluate(Layer l, const PoseClock& c) const {
  switch (l) {
    case kIdle:
      return IdlePose(c);
    case kWalk:
      return WalkPose(c);
    case kRun:
      return RunPose(c);
    case kRest:
      return RestPose(c);
    case kObserve:
      return ObservePose(c);
    case kButcher:
      return ButcherPose(c);
    case kTalk:
      return TalkPose(c);
    case kDance:
      return DancePose(c);
    case kThreaten:
      return ThreatenPose(c);
    case kLayerCount:
      break;
  }
  return {};
}

void HumanoidPoser::Step(Animator& animator, float seconds) {
  CatchUp();
  if (animator.boolsVersion() != readVersion_) {
    readVersion_ = animator.boolsVersion();
    wanted_ = Target(animator);
    actionRaised_ = action_.Get(animator);
  }
  // Used up whether or not the pose is ever drawn: the game sees the
  // parameter lowered.
  const bool struck = ConsumeAction(animator, actionRaised_);
  Move(std::max(0.0f, seconds), struck);
}

void HumanoidPoser::Coast(float seconds, int frames) {
  seconds = std::max(0.0f, seconds);
  for (; frames > 0 && !(blend_.settled() && strike_ < 0); --frames) Move(seconds, false);
  // Settled with no strike: each pass moves the two clocks alone, at one pace.
  TickClocks(clock_, seconds, Pace(), frames);
}

float HumanoidPoser::Pace() const {
  // Walk and run share one stride phase so that a change of pace keeps step.
  float walk = blend_.Share(kWalk), run = blend_.Share(kRun);
  return walk + run > 1e-4f ? (walk * kWalkCycles + run * kRunCycles) / (walk + run) : kWalkCycles;
}


void HumanoidPoser::Move(float seconds, bool struck) {
  blend_.SetTarget(wanted_);
  blend_.Advance(seconds);
  TickClocks(clock_, seconds, Pace(), 1);

  if (struck)
    strike_ = 0;  // a new strike restarts the swing
  else if (strike_ >= 0)
    strike_ += seconds;
  if (strike_ >= kStrikeSeconds) strike_ = -1;
}

void HumanoidPoser::WritePose() {
  CatchUp();
  HumanoidPose mixed;
  if (blend_.Share(target()) == 1.0f) {
    mixed = Evaluate(target(), clock_);  // a settled blend: the sum of one pose at weight 1
  } else {
    for (int l = 0; l < kLayerCount; ++l) {
      float w = blend_.Share(static_cast<Layer>(l));
      if (w > 1e-4f) mixed.Add(Evaluate(static_cast<Layer>(l), clock_), w);
    }
  }

  if (strike_ >= 0) {
    float p = strike_ / kStrikeSeconds;
    float envelope = std::min(1.0f, p / 0.12f) * std::min(1.0f, (1.0f - p) / 0.25f);
    mixed.BlendTowards(StrikePose(p), SmoothStep01(envelope), StrikeMask(), kStrikeRootMask);
  }

  pose_ = mixed;
  rig.Apply(pose_, written_);
}

}  // namespace pel
