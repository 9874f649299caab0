/*
 * Makes tweens and sets their options by filling in a shared TweenState. A maker registers the
 * state with the current runner through Make, then installs closures: begin, which stores the
 * start value when play begins, and apply, which writes the value for an eased fraction. Without a
 * runner the handle is empty, and the setters and Kill do nothing on it, so a chain of calls needs
 * no checks.
 */
#include "engine/tween/tween.h"

#include <cstring>
#include <optional>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace pel {

namespace {

// The start value kept in the tween's own bytes: no allocation per tween.
template <typename V>
void KeepStart(TweenState& s, const V& v) {
  // startValue has 16 bytes. V must also be trivially copyable, since only its bytes are kept.
  static_assert(sizeof(V) <= sizeof(s.startValue));
  std::memcpy(s.startValue, &v, sizeof(V));
}
template <typename V>
V StartOf(const TweenState& s) {
  V v;
  std::memcpy(&v, s.startValue, sizeof(V));
  return v;
}

// A tween of one value of a transform, bound to the transform's object. The
// state owns both moves, so they may hold it by pointer.
template <typename V, typename Get, typename Set, typename Target>
Tween TransformTween(Transform* t, float duration, Get get, Set set, Target target) {
  if (!t) return Tween();
  // The null setter leaves apply empty for the lines below to fill. The link makes the runner stop
  // the tween before it touches a Transform whose object is gone.
  Tween tw = Tween::Value(0, 1, duration, nullptr).SetLink(&t->gameObject());
  TweenState* s = tw.state();
  if (!s) return tw;
  s->begin = [t, s, get] { KeepStart<V>(*s, get(*t)); };
  s->apply = [t, s, set, target](float p) { set(*t, target(StartOf<V>(*s), p)); };
  return tw;
}

}  // namespace

std::shared_ptr<TweenState> Tween::Make(float duration) {
  if (!Tweens::HasCurrent()) {
    LogError("tween made with no tween runner; it will never run");
    return nullptr;
  }
  auto s = std::make_shared<TweenState>();
  s->duration = duration;
  Tweens::Current().Add(s);
  return s;
}

// ------------------------------------------------------------------ makers --
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  auto s = Make(duration);
  if (!s) return Tween();
  // A raw pointer: a shared_ptr held by closures stored in the same state would keep the state
  // alive for ever.
  TweenState* self = s.get();
  s->begin = [self, getter] { KeepStart<float>(*self, getter ? getter() : 0.0f); };
  s->apply = [self, setter, to](float p) {
    if (setter) setter(Lerp(StartOf<float>(*self), to, p));
  };
  return Tween(s);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
  auto s = Make(duration);
  if (!s) return Tween();
  // With no setter apply stays empty and the tween only counts time, which DelayedCall relies on.
  if (setter) s->apply = [from, to, setter](float p) { setter(Lerp(from, to, p)); };
  return Tween(s);
}

Tween Tween::Scale(Transform* t, Vec3 to, float duration) {
  return TransformTween<Vec3>(
      t, duration, [](Transform& x) { return x.localScale; }, [](Transform& x, Vec3 v) { x.localScale = v; },
      [to](Vec3 from, float p) { return Lerp(from, to, p); });
}

Tween Tween::Scale(Transform* t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }

Tween Tween::ScaleX(Transform* t, float to, float duration) {
  return TransformTween<float>(
      t, duration, [](Transform& x) { return x.localScale.x; }, [](Transform& x, float v) { x.localScale.x = v; },
      [to](float from, float p) { return Lerp(from, to, p); });
}

Tween Tween::ScaleY(Transform* t, float to, float duration) {
  return TransformTween<float>(
      t, duration, [](Transform& x) { return x.localScale.y; }, [](Transform& x, float v) { x.localScale.y = v; },
      [to](float from, float p) { return Lerp(from, to, p); });
}

Tween Tween::ScaleZ(Transform* t, float to, float duration) {
  return TransformTween<float>(
      t, duration, [](Transform& x) { return x.localScale.z; }, [](Transform& x, float v) { x.localScale.z = v; },
      [to](float from, float p) { return Lerp(from, to, p); });
}

Tween Tween::LocalMove(Transform* t, Vec3 to, float duration) {
  return TransformTween<Vec3>(
      t, duration, [](Transform& x) { return x.localPosition; }, [](Transform& x, Vec3 v) { x.localPosition = v; },
      [to](Vec3 from, float p) { return Lerp(from, to, p); });
}

Tween Tween::LocalRotate(Transform* t, Quat to, float duration) {
  if (!t) return Tween();
  Tween tw = Value(0, 1, duration, nullptr).SetLink(&t->gameObject());
  TweenState* s = tw.state();
  if (!s) return tw;
  s->begin = [t, s] { KeepStart<Quat>(*s, t->localRotation); };
  // The start is taken once, when play begins, so the arc from it to `to`
  // stands for the whole tween: it is laid out at the first value set.
  s->apply = [t, s, to, arc = std::optional<SlerpPath>()](float p) mutable {
    // begin runs once, so later legs of a loop reuse this arc as well.
    if (!arc) arc.emplace(StartOf<Quat>(*s), to);
    t->localRotation = arc->At(p);
  };
  return tw;
}

Tween Tween::LocalRotateEuler(Transform* t, Vec3 euler, float duration) {
  // Whole turns are lost in the conversion: 450 degrees about one axis ends at the same rotation
  // as 90.
  return LocalRotate(t, Euler(euler), duration);
}

Tween Tween::Move(Rigidbody* body, Vec3 to, float duration) {
  if (!body) return Tween();
  Tween tw = Value(0, 1, duration, nullptr).SetLink(&body->gameObject());
  TweenState* s = tw.state();
  if (!s) return tw;
  s->begin = [body, s] { KeepStart<Vec3>(*s, body->position()); };
  s->apply = [body, s, to](float p) { body->SetPosition(Lerp(StartOf<Vec3>(*s), to, p)); };
  return tw;
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
  // A zero-length tween completes in the first update that reaches its delay: at 2.5 s, say, the
  // leg is empty, so Goto starts it, marks it done and fires onComplete.
  Tween t = Tween::Value(0, 0, 0, nullptr).SetDelay(seconds).SetRealTime(realTime);
  if (TweenState* s = t.state()) s->onComplete = std::move(fn);
  return t;
}

// ----------------------------------------------------------------- options --
Tween Tween::SetDelay(float seconds) {
  if (state_) state_->delay = seconds;
  return *this;
}

Tween Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
  if (state_) {
    // Zero would mean no leg at all, so it counts as one; a negative number repeats for ever.
    state_->loops = loops == 0 ? 1 : loops;
    state_->loopType = type;
  }
  return *this;
}

Tween Tween::SetRealTime(bool on) {
  if (state_) state_->realTime = on;
  return *this;
}

Tween Tween::SetLink(const LifeHandle& life) {
  if (state_) state_->Link(life);
  return *this;
}

Tween Tween::SetLink(GameObject* target) {
  if (!target) return *this;
  return SetLink(target->life());
}

Tween Tween::OnStart(std::function<void()> fn) {
  if (state_) state_->onStart = std::move(fn);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) {
  if (state_) state_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_ || state_->finished()) return;
  // Complete starts a tween still in its delay, so begin and onStart run before the end value and
  // onComplete. With delay 0.5, duration 1 and two loops it jumps to 2.5 s. If the target is gone,
  // none of this happens.
  if (complete && !state_->TargetGone()) state_->Complete();
  // Set last, because Complete returns at once on a finished tween.
  state_->killed = true;
}

}  // namespace pel
