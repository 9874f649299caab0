#include "engine/anim/animator.h"

#include <algorithm>
#include <cstring>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {
constexpr int kMostOwed = 1 << 24;  // passes held back at most: over three days at 60 a second
}  // namespace

uint64_t Animator::NewVersion() {
  static uint64_t last = 0;
  return ++last;
}

void Animator::SetBool(std::string_view name, bool value) {
  for (size_t i = 0; i < bools_.size(); ++i)
    if (bools_[i].first == name) {
      if (bools_[i].second != value) BoolsChanged();
      bools_[i].second = value;
      values_[i] = value;
      return;
    }
  bools_.emplace_back(std::string(name), value);
  values_.push_back(value);
  BoolsChanged();
}

bool Animator::GetBool(std::string_view name) const {
  for (const auto& [n, v] : bools_)
    if (n == name) return v;
  return false;
}

bool BoolLookup::Look(const Animator& a) {
  const auto& bools = a.bools();
  if (&a != animator_) {
    animator_ = &a;
    slot_ = -1;
    looked_ = 0;
  }
  if (slot_ < 0 && bools.size() != looked_) {
    for (size_t i = looked_; i < bools.size(); ++i)
      if (bools[i].first == name_) {
        slot_ = static_cast<int>(i);
        break;
      }
    looked_ = bools.size();
  }
  return slot_ >= 0 && a.BoolAt(static_cast<size_t>(slot_));
}

void Animator::ResetBools() {
  for (auto& entry : bools_) entry.second = false;
  std::fill(values_.begin(), values_.end(), 0);
  BoolsChanged();
}

void Animator::SetTrigger(std::string_view name) {
  if (!HasTrigger(name)) triggers_.emplace_back(name);
  TriggersChanged();
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
  TriggersChanged();
}

bool Animator::HasTrigger(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::TakeTrigger(std::string_view name) {
  if (!HasTrigger(name)) return false;
  ResetTrigger(name);
  return true;
}

void Animator::PayOwed() {
  const int frames = owedFrames_;
  owedFrames_ = 0;
  coast(owedSeconds_, frames);
}

// Inlined into the pass by force: on a frame nobody draws most animators
// only count the pass, which costs less than the call did.
[[gnu::always_inline]] inline void Animator::Pass(float seconds, bool writeBones) {
  if (!enabled || !controller) {
    // Held still: the bones owed from passes before are written once.
    if (writeBones && poseOwed_) {
      poseOwed_ = false;
      CatchUp();
      if (writePose) writePose(*this);
    }
    return;
  }
  // Nothing the controller reads has changed and its bones wait: it would
  // only move its own clocks, which can be done later in one go.
  if (!writeBones && !unseen_ && coast) {
    uint32_t bits, owedBits;
    std::memcpy(&bits, &seconds, sizeof bits);
    std::memcpy(&owedBits, &owedSeconds_, sizeof owedBits);
    // One length of pass per run, and runs short enough to count.
    if (owedFrames_ > 0 && (bits != owedBits || owedFrames_ == kMostOwed)) PayOwed();
    owedSeconds_ = seconds;
    ++owedFrames_;
    poseOwed_ = true;
    return;
  }
  CatchUp();
  // Before the call: a boolean the controller changes itself (a lowered
  // "Action") has it called again next pass.
  seenVersion_ = boolsVersion_;
  unseen_ = !triggers_.empty();
  controller(*this, seconds);
  if (!writeBones) {
    poseOwed_ = true;
  } else {
    poseOwed_ = false;
    CatchUp();
    if (writePose) writePose(*this);
  }
}

void Animator::AnimateAll(Scene& scene, float gameSeconds, bool writeBones) {
  // A controller may add components: those wait for the next pass.
  scene.ForEachActive<Animator>([gameSeconds, writeBones](Animator& a) { a.Pass(gameSeconds * a.speed, writeBones); });
}

void Animator::Install(Loop& loop) {
  Loop* l = &loop;
  loop.animate = [l](float gameSeconds) { AnimateAll(l->scene, gameSeconds, l->drawsFrames); };
}

}  // namespace pel
