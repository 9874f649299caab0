/*
 * Turns an animator's booleans into an animal's pose in two stages. Step and Coast move on the
 * state alone (layer fade, clocks, hop and fall), and WritePose later builds the pose from that
 * state and writes the bones. The pose is stacked in order: the blend of idle, walk and gallop,
 * then the hop over it, then the fall over both.
 */
#include "engine/anim/quadruped_poser.h"

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/pose_math.h"

namespace pel {

namespace {
constexpr float kFallIn = 0.15f;  // seconds for the legs to leave the gait
constexpr float kStandUp = 0.3f;  // seconds to stand again if "Death" is cleared

void Mix(QuadrupedPose& base, const QuadrupedPose& over, float t) {
  base.rootOffset = Lerp(base.rootOffset, over.rootOffset, t);
  base.root = Lerp(base.root, over.root, t);
  for (int i = 0; i < kQuadBoneCount; ++i) base.bones[i] = Lerp(base.bones[i], over.bones[i], t);
}
}  // namespace

void QuadrupedPoser::Bind(const QuadrupedRig& r, Animator& animator) {
  rig = r;
  if (!rig.rest.captured) rig.CaptureRest();
  clock_.bodyHeight = rig.rest.bodyHeight;
  clock_.lyingHeight = rig.lyingHeight > 0 ? rig.lyingHeight : 0.4f * rig.rest.bodyHeight;
  animator_ = &animator;
  // The three callbacks capture this, so the poser must stay at its address for as long as the
  // animator can call them.
  animator.controller = [this](Animator& a, float seconds) { Step(a, seconds); };
  animator.coast = [this](float seconds, int frames) { Coast(seconds, frames); };
  animator.writePose = [this](Animator&) { WritePose(); };
}

QuadrupedPoser::Layer QuadrupedPoser::Target(const Animator& a) {
  if (dash_.Get(a)) return kDash;
  if (move_.Get(a)) return kWalk;
  return kIdle;
}

QuadrupedPose QuadrupedPoser::Evaluate(Layer l) const {
  switch (l) {
    case kIdle:
      return AnimalIdlePose(clock_);
    case kWalk:
      return AnimalWalkPose(clock_);
    case kDash:
      return AnimalGallopPose(clock_);
    case kLayerCount:
      break;
  }
  return {};
}

void QuadrupedPoser::Step(Animator& animator, float seconds) {
  // Passes the animator still holds belong to the old wanted_ and dying_, so they run before the
  // booleans are read anew.
  CatchUp();
  if (animator.boolsVersion() != readVersion_) {
    readVersion_ = animator.boolsVersion();
    wanted_ = Target(animator);
    dying_ = death_.Get(animator);
    actionRaised_ = action_.Get(animator);
  }
  // A dead animal does not hop: the request is used up all the same.
  const bool hopped = ConsumeAction(animator, actionRaised_) && !dying_;
  Move(std::max(0.0f, seconds), hopped);
}

void QuadrupedPoser::Coast(float seconds, int frames) {
  seconds = std::max(0.0f, seconds);
  // Full passes run until a fade, hop or fall has ended; the frames left then only tick the
  // clocks, at a pace that no longer changes.
  for (; frames > 0 && !Steady(); --frames) Move(seconds, false);
  TickClocks(clock_, seconds, Pace(), frames);
}

// The exact comparisons can hold because Move clamps the death weight and time to their end
// values.
bool QuadrupedPoser::Steady() const {
  // Settled, no hop, and standing or lying still: a pass moves the clocks alone.
  return blend_.settled() && hop_ < 0 && (dying_ ? deathWeight_ == 1 && deathTime_ == kFallSettled : deathWeight_ == 0);
}

float QuadrupedPoser::Pace() const {
  float walk = blend_.Share(kWalk), dash = blend_.Share(kDash);
  // Dividing by the moving share keeps the stride rate while idle fades in: walk at 0.3 alone
  // still gives 1.5, and walk and dash at 0.5 each give 2.05.
  return walk + dash > 1e-4f ? (walk * kWalkCycles + dash * kDashCycles) / (walk + dash) : kWalkCycles;
}


void QuadrupedPoser::Move(float seconds, bool hopped) {
  const bool dying = dying_;
  blend_.SetTarget(wanted_);
  blend_.Advance(seconds);
  TickClocks(clock_, seconds, Pace(), 1);

  if (hopped)
    hop_ = 0;
  else if (hop_ >= 0)
    hop_ += seconds;
  if (hop_ >= kHopSeconds || dying) hop_ = -1;

  if (dying) {
    deathTime_ = std::min(deathTime_ + seconds, kFallSettled);
    deathWeight_ = std::min(1.0f, deathWeight_ + seconds / kFallIn);
  } else if (deathWeight_ > 0) {
    // deathTime_ is kept until the weight reaches 0, so the animal rises out of the pose it lay
    // in, and a "Death" set again meanwhile resumes the fall from there.
    deathWeight_ = std::max(0.0f, deathWeight_ - seconds / kStandUp);
    if (deathWeight_ == 0) deathTime_ = 0;
  }
}

void QuadrupedPoser::WritePose() {
  CatchUp();
  QuadrupedPose mixed;
  const Layer target = static_cast<Layer>(blend_.target());
  if (blend_.Share(target) == 1.0f) {
    mixed = Evaluate(target);  // a settled blend: the sum of one pose at weight 1
  } else {
    for (int l = 0; l < kLayerCount; ++l) {
      float w = blend_.Share(static_cast<Layer>(l));
      if (w > 1e-4f) mixed.Add(Evaluate(static_cast<Layer>(l)), w);
    }
  }

  if (hop_ >= 0) {
    float p = hop_ / kHopSeconds;
    // Rises over the first tenth of the hop and falls over the last fifth: 0.45 s in, p is 0.9 and
    // the envelope 0.5.
    float envelope = std::min(1.0f, p / 0.1f) * std::min(1.0f, (1.0f - p) / 0.2f);
    Mix(mixed, AnimalHopPose(clock_, p), SmoothStep01(envelope));
  }
  if (deathWeight_ > 0) {
    QuadrupedPose fallen = AnimalDeathPose(clock_, deathTime_);
    // The fall itself is never faded: only the legs ease out of their gait.
    float legs = SmoothStep01(deathWeight_);
    if (legs >= 1)
      mixed = fallen;  // exactly still, not the gait times zero
    else
      Mix(mixed, fallen, legs);
    // Once "Death" is cleared the root keeps the mixed value instead, so the body rises gradually
    // along with the legs.
    if (dying_) {
      mixed.root = fallen.root;
      mixed.rootOffset = fallen.rootOffset;
    }
  }

  pose_ = mixed;
  rig.Apply(pose_, written_);
}

}  // namespace pel
