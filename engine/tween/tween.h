// Tweens: a value moved from where it is to where it should be over a
// duration, after a delay, along an easing curve (out-quad unless set).
// Tweens run on game time unless set to real time; delayed calls run on
// real time unless told otherwise. A tween bound to a target (every
// transform and body tween is; SetLink binds the others) stops quietly,
// without callbacks, once its target's object is destroyed.
//
//   Tween::Scale(&panel->transform, {1, 1, 1}, 0.5f).SetDelay(0.5f).SetEase(Ease::OutBack)
//       .SetRealTime().OnComplete([] { ... });
//   DelayedCall(2.5f, [] { ... });                 // 2.5 s of real time
//   DelayedCall(0.5f, [] { ... }, false);          // 0.5 s of game time
//
// A handle is cheap to copy; every setter changes the one tween and returns
// the handle again. Set a tween up in the code that makes it: it starts
// moving at the next tween update (next frame, when made during one).
#pragma once
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_state.h"

namespace pel {

class Transform;
class GameObject;
class Rigidbody;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  // ------------------------------------------------------------ makers --
  // A float read by getter when play begins and written by setter.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
  // A float from one value to another, written by setter.
  static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
  static Tween Scale(Transform* t, Vec3 to, float duration);
  static Tween Scale(Transform* t, float to, float duration);  // all axes
  static Tween ScaleX(Transform* t, float to, float duration);
  static Tween ScaleY(Transform* t, float to, float duration);
  static Tween ScaleZ(Transform* t, float to, float duration);
  static Tween LocalMove(Transform* t, Vec3 to, float duration);
  // Along the short arc, to a rotation or to Euler angles in degrees.
  static Tween LocalRotate(Transform* t, Quat to, float duration);
  static Tween LocalRotateEuler(Transform* t, Vec3 euler, float duration);
  // A rigid body's world position, set directly each frame.
  static Tween Move(Rigidbody* body, Vec3 to, float duration);

  // ----------------------------------------------------------- options --
  Tween SetDelay(float seconds);
  Tween SetEase(Ease ease);
  // loops legs (-1 for ever); with Yoyo every leg is one way there or back.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween SetRealTime(bool on = true);
  Tween SetLink(const LifeHandle& life);
  Tween SetLink(GameObject* target);
  Tween OnStart(std::function<void()> fn);  // when play begins, after the delay
  Tween OnComplete(std::function<void()> fn);

  // Stops it; with complete = true it first jumps to its end and completes.
  void Kill(bool complete = false);
  bool IsActive() const { return state_ && !state_->finished(); }
  bool valid() const { return state_ != nullptr; }
  float Duration() const { return state_ ? static_cast<float>(state_->Span()) : 0.0f; }
  TweenState* state() const { return state_.get(); }

 protected:
  static std::shared_ptr<TweenState> Make(float duration);
  static const std::shared_ptr<TweenState>& Shared(const Tween& t) { return t.state_; }
  std::shared_ptr<TweenState> state_;
};

// Runs fn after the delay: seconds of real time, or of game time when
// realTime is false. The handle can kill it before it runs.
Tween DelayedCall(float seconds, std::function<void()> fn, bool realTime = true);

}  // namespace pel
