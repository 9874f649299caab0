/*
 * Builds a timeline by storing tween states as children with a start time in the sequence's leg.
 * The adding methods all end in Place, which changes nothing for an empty handle, an empty child
 * or the sequence itself.
 */
#include "engine/tween/sequence.h"

namespace pel {

Sequence Sequence::Create() {
  auto s = Make(0);
  if (s) {
    s->isSequence = true;
    s->ease = Ease::Linear;  // a timeline runs at an even pace; its children ease
  }
  return Sequence(s);
}

Sequence Sequence::Place(double at, std::shared_ptr<TweenState> child) {
  if (!state_ || !child || child.get() == state_.get()) return *this;
  child->nested = true;
  state_->lastPlaced = at;
  state_->children.push_back({std::move(child), at});
  return *this;
}

Sequence Sequence::Append(Tween t) {
  // LegDuration is the latest end among the children, not the last placed: after a 5 s tween and a
  // joined 1 s one, this gives 5.
  double at = state_ ? state_->LegDuration() : 0;
  return Place(at, Shared(t));
}

Sequence Sequence::Join(Tween t) { return Place(state_ ? state_->lastPlaced : 0, Shared(t)); }

Sequence Sequence::Insert(float at, Tween t) { return Place(at, Shared(t)); }

Sequence Sequence::AppendInterval(float seconds) {
  // Made without Make, so it never joins the runner; it only takes up time.
  auto gap = std::make_shared<TweenState>();
  gap->duration = seconds;
  return Place(state_ ? state_->LegDuration() : 0, gap);
}

Sequence Sequence::AppendCallback(std::function<void()> fn) {
  return InsertCallback(state_ ? static_cast<float>(state_->LegDuration()) : 0, std::move(fn));
}

Sequence Sequence::InsertCallback(float at, std::function<void()> fn) {
  auto call = std::make_shared<TweenState>();
  call->onComplete = std::move(fn);
  return Place(at, call);
}

}  // namespace pel
