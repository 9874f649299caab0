// The inside of one tween, delayed call or sequence: its settings, where it
// stands on its timeline, and the moves along that timeline. Tween and
// Sequence are handles on it; Tweens advances it every frame.
//
// A timeline is: the delay, then `loops` legs of `duration` seconds each
// (a sequence's leg is the span of its children). A there-and-back leg runs
// the curve backwards. Start values are taken when play begins, after the
// delay, so that a value set just before still counts.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace pel {

enum class LoopType {
  Restart,  // every leg from the start values to the end values
  Yoyo,     // there and back: every second leg runs backwards
};

class TweenState {
 public:
  // What the runner reads every frame comes first, in one short run: the
  // settings, where it stands, its target's life and the move it makes.
  // Settings.
  float delay = 0;     // seconds before play begins
  float duration = 0;  // seconds of one leg
  Ease ease = Ease::OutQuad;
  int loops = 1;  // legs; -1 for ever
  LoopType loopType = LoopType::Restart;
  bool realTime = false;

  // Where it stands.
  bool started = false;  // play began (after the delay)
  bool completed = false;
  bool killed = false;
  bool nested = false;      // owned by a sequence, not run by itself
  bool isSequence = false;  // has children (below) instead of a move of its own
  double elapsed = 0;       // seconds on its own clock since it joined

  // The target's life: once it is gone the tween stops without callbacks.
  // Set through Link.
  bool linked = false;
  const LifeToken* linkToken = nullptr;  // link's token, read only while link has not expired
  std::weak_ptr<LifeToken> link;
  void Link(const LifeHandle& life) {
    link = life;
    linkToken = life.get();
    linked = true;
  }
  std::function<void(float eased)> apply;  // sets the value at an eased fraction
  std::function<void()> begin;             // takes the start values
  std::function<void()> onStart, onComplete;
  // The value a tween of one transform or body value starts from, taken when
  // play begins (a float, Vec3 or Quat in its bytes).
  alignas(16) unsigned char startValue[16] = {};

  // A sequence's children, each placed at a time of the sequence's leg.
  struct Child {
    std::shared_ptr<TweenState> tween;
    double at;
  };
  std::vector<Child> children;
  double lastPlaced = 0;  // where the last child went, for joins

  bool finished() const { return completed || killed; }
  bool TargetGone() const;
  double LegDuration() const;
  // Delay plus all legs; for ever loops count as one leg.
  double Span() const;

  // Moves forward to t seconds after it joined, firing start and completion.
  void Goto(double t);
  // Jumps to the end, with its callbacks.
  void Complete();

 private:
  // Goto on any timeline, kept apart from the short path of a tween in play.
  [[gnu::noinline]] void GotoAnyhow(double t);
  void RenderLeg(int leg, double legTime, bool fireCallbacks);
  // Sequences: set every child for a time of the leg.
  void PlaceChildren(double legTime, bool fireCallbacks);
  void RewindChildren();
  void SetValue(double legTime, bool backward);
  int leg_ = 0;  // leg in play, for sequences
};

}  // namespace pel
