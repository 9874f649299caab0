// A rigid body: the physics step moves its object's transform. Velocity is in
// units per second of game time and is integrated every fixed step; a
// move-position target is reached during the next step. Rotation only changes
// when set or by a move-rotation target: contacts never turn a body.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/math.h"

namespace pel {

class GameObject;

class Rigidbody {
 public:
  Vec3 velocity;             // units per second
  float mass = 1.0f;         // shares the push between two bodies that meet
  bool isKinematic = false;  // moved only by the game: no velocity, never pushed

  // World pose of the body (its object's transform).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);

  // Where the body will be after the next physics step; the last call wins.
  void MovePosition(Vec3 world) { movePosition_ = world; }
  void MoveRotation(Quat world) { moveRotation_ = world; }
  bool hasMoveTarget() const { return movePosition_.has_value(); }

  GameObject& gameObject() const;

 private:
  friend class PhysicsWorld;
  // Applies the move targets, or integrates the velocity, over dt seconds.
  void Integrate(float dt);

  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  mutable GameObject* owner_ = nullptr;
  // Its place in the physics world's list of bodies, valid in the step
  // whose number it carries.
  uint64_t step_ = 0;
  int stepIndex_ = -1;
};

}  // namespace pel
