// One prey animal: a component on a clone of its kind's template.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/enums.h"

namespace pel {
class Transform;
class ParticleSystemComponent;
class Rigidbody;
class Animator;
class Collider;
}  // namespace pel

namespace game {

class Unit;
class Manager;

class Animal {
 public:
  EnumMove ThisEnumMove = EnumMove::Nothing;  // Nothing (roaming), Caution (fleeing) or Death
  std::vector<int32_t> ArrayParameter;
  pel::Ref<Unit> SlotUnitCaution;
  float floatTimeCount = 0;  // seconds since the last re-steer; not reset when a flight begins
  float floatTimeCheck = 0;  // seconds at which the roaming animal next re-steers
  int intDamage = 0;         // hits taken
  int intStamina = 0;        // flights completed
  bool boolFatigue = false;  // flees at half speed
  pel::ParticleSystemComponent* ThisParticleDash = nullptr;
  pel::Transform* ThisPos頭上 = nullptr;
  pel::Transform* ThisTransform = nullptr;
  pel::Rigidbody* ThisRigidbody = nullptr;
  pel::Animator* ThisAnimator = nullptr;
  pel::Collider* ThisCollider = nullptr;
  pel::Collider* ThisColliderCaution = nullptr;
  game::Manager* Manager = nullptr;
};

}  // namespace game
