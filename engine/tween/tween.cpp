#include "engine/tween/tween.h"

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace pel {

namespace {

// A tween of one value of a transform, bound to the transform's object.
template <typename V>
Tween TransformTween(Transform* t, float duration, std::function<V(Transform&)> get,
                     std::function<void(Transform&, V)> set, std::function<V(V, float)> target) {
  if (!t) return Tween();
  Tween tw = Tween::Value(0, 1, duration, nullptr).SetLink(&t->gameObject());
  TweenState* s = tw.state();
  if (!s) return tw;
  auto from = std::make_shared<V>();
  s->begin = [t, from, get] { *from = get(*t); };
  s->apply = [t, from, set, target](float p) { set(*t, target(*from, p)); };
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
  auto from = std::make_shared<float>(0.0f);
  s->begin = [from, getter] { *from = getter ? getter() : 0.0f; };
  s->apply = [from, setter, to](float p) {
    if (setter) setter(Lerp(*from, to, p));
  };
  return Tween(s);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
  auto s = Make(duration);
  if (!s) return Tween();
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
  return TransformTween<Quat>(
      t, duration, [](Transform& x) { return x.localRotation; }, [](Transform& x, Quat q) { x.localRotation = q; },
      [to](Quat from, float p) { return Slerp(from, to, p); });
}

Tween Tween::LocalRotateEuler(Transform* t, Vec3 euler, float duration) {
  return LocalRotate(t, Euler(euler), duration);
}

Tween Tween::Move(Rigidbody* body, Vec3 to, float duration) {
  if (!body) return Tween();
  Tween tw = Value(0, 1, duration, nullptr).SetLink(&body->gameObject());
  TweenState* s = tw.state();
  if (!s) return tw;
  auto from = std::make_shared<Vec3>();
  s->begin = [body, from] { *from = body->position(); };
  s->apply = [body, from, to](float p) { body->SetPosition(Lerp(*from, to, p)); };
  return tw;
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime) {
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
  if (state_) {
    state_->link = life;
    state_->linked = true;
  }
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
  if (complete && !state_->TargetGone()) state_->Complete();
  state_->killed = true;
}

}  // namespace pel
