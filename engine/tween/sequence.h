// A sequence: tweens, pauses and callbacks placed on one timeline that plays
// as a single tween (its own delay, loops, clock and callbacks). The tweens
// put in it no longer run by themselves; their own delays count as part of
// their place on the timeline. Build it in one go, before it starts.
//
//   Sequence::Create().Append(Tween::ScaleX(t, 1, 0.5f)).AppendInterval(2)
//       .AppendCallback([] { ... }).SetRealTime();
#pragma once
#include <functional>

#include "engine/tween/tween.h"

namespace pel {

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence Append(Tween t);            // after everything so far
  Sequence Join(Tween t);              // at the start of the last one placed
  Sequence Insert(float at, Tween t);  // at a time of the timeline
  Sequence AppendInterval(float seconds);
  Sequence AppendCallback(std::function<void()> fn);
  Sequence InsertCallback(float at, std::function<void()> fn);

 private:
  explicit Sequence(std::shared_ptr<TweenState> s) : Tween(std::move(s)) {}
  Sequence Place(double at, std::shared_ptr<TweenState> child);
};

}  // namespace pel
