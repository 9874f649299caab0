#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>

namespace pel {

bool TweenState::TargetGone() const {
  // While the handle has not expired its token is still there: no lock needed.
  if (linked && (link.expired() || !linkToken || !linkToken->alive)) return true;
  for (const Child& c : children)
    if (c.tween->TargetGone()) return true;
  return false;
}

double TweenState::LegDuration() const {
  if (!isSequence) return std::max(0.0f, duration);
  double end = 0;
  for (const Child& c : children) end = std::max(end, c.at + c.tween->Span());
  return end;
}

double TweenState::Span() const { return std::max(0.0f, delay) + LegDuration() * (loops > 0 ? loops : 1); }

// Both inlined by force where they are used: every running tween comes
// through them each frame, and the calls cost more than their work.
[[gnu::always_inline]] inline void TweenState::SetValue(double legTime, bool backward) {
  if (!apply) return;
  double leg = LegDuration();
  float p = leg > 0 ? static_cast<float>(std::min(1.0, legTime / leg)) : 1.0f;
  if (backward) p = 1 - p;
  apply(EaseValue(ease, p));
}

[[gnu::always_inline]] inline void TweenState::RenderLeg(int leg, double legTime, bool fireCallbacks) {
  bool backward = loopType == LoopType::Yoyo && leg % 2 == 1;
  if (!isSequence) {
    SetValue(legTime, backward);
    return;
  }
  // Running backwards retraces the values only; callbacks fire going forward.
  PlaceChildren(backward ? LegDuration() - legTime : legTime, fireCallbacks && !backward);
}

void TweenState::Goto(double t) {
  // Most frames of most tweens: one leg of a tween of its own, in play and
  // not at its end. What the general path below does then, in short.
  if (started && !isSequence && loops == 1 && !finished() && !(t < delay)) {
    const double local = t - std::max(0.0f, delay);
    const double leg = std::max(0.0f, duration);
    if (leg > 0 && local < leg) {
      SetValue(local, false);
      return;
    }
  }
  GotoAnyhow(t);
}

void TweenState::GotoAnyhow(double t) {
  if (finished() || t < delay) return;
  if (!started) {
    started = true;
    if (begin) begin();
    if (onStart) onStart();
    if (finished()) return;  // the callback may kill it
  }
  double local = t - std::max(0.0f, delay);
  double leg = LegDuration();
  bool forever = loops < 0;
  int legs = forever ? 1 : std::max(1, loops);
  int index;
  double legTime;
  bool done;
  if (leg <= 0) {
    index = forever ? 0 : legs - 1;
    legTime = 0;
    done = !forever;
  } else if (!forever && local >= leg * legs) {
    index = legs - 1;
    legTime = leg;
    done = true;
  } else if (local <= leg) {
    // In the first leg: what the division below gives there (the quotient
    // is at most 1), without it.
    index = 0;
    legTime = local;
    done = false;
  } else {
    // The moment a leg ends shows that leg's end; the next leg begins after it.
    index = static_cast<int>(std::ceil(local / leg)) - 1;
    legTime = local - index * leg;
    done = false;
  }
  // A sequence finishes the legs it passes, so that their callbacks fire.
  while (isSequence && leg_ < index) {
    RenderLeg(leg_, leg, true);
    ++leg_;
    RewindChildren();
    if (finished()) return;
  }
  RenderLeg(index, legTime, true);
  if (finished()) return;
  if (done) {
    completed = true;
    if (onComplete) onComplete();
  }
}

void TweenState::Complete() {
  if (finished()) return;
  if (loops < 0) loops = std::max(1, static_cast<int>(std::ceil((elapsed - delay) / std::max(LegDuration(), 1e-9))));
  Goto(std::max(elapsed, Span()));
  if (!finished()) {
    completed = true;
    if (onComplete) onComplete();
  }
}

void TweenState::PlaceChildren(double legTime, bool fireCallbacks) {
  for (Child& c : children) {
    TweenState& t = *c.tween;
    double local = legTime - c.at;
    if (fireCallbacks) {
      if (local >= 0) t.Goto(local);
    } else if (t.started) {
      // Values only: clamp into the child's own timeline.
      double span = t.Span();
      double clamped = std::clamp(local, static_cast<double>(std::max(0.0f, t.delay)), span);
      double inLeg = clamped - std::max(0.0f, t.delay);
      double leg = t.LegDuration();
      int legs = t.loops > 0 ? t.loops : 1;
      int index = leg > 0 && inLeg > 0 ? std::min(legs - 1, static_cast<int>(std::ceil(inLeg / leg)) - 1) : 0;
      t.RenderLeg(index, leg > 0 ? inLeg - index * leg : 0, false);
    }
    if (finished()) return;
  }
}

void TweenState::RewindChildren() {
  for (Child& c : children) {
    c.tween->completed = false;
    c.tween->leg_ = 0;
    c.tween->RewindChildren();
  }
}

}  // namespace pel
