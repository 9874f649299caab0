// One prey animal: a component on a clone of its kind's template. It roams a
// habitat sized by the animals still hunted, flees from villagers, tires and
// slows with wounds, and keeps the animal widget's icon rows current.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/core/enums.h"
#include "game/core/parameters.h"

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
  ParameterArray ArrayParameter;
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
  pel::Ref<pel::Collider> ThisCollider;         // destroyed when the animal is felled
  pel::Ref<pel::Collider> ThisColliderCaution;  // destroyed when the animal is felled
  game::Manager* Manager = nullptr;

  // The running turn; a new turn kills it, so an older one cannot pull the
  // animal back once the newer ends.
  pel::Tween TweenTurn;

  // The fixed-step hook.
  void FixedUpdate();
  // Starts fleeing from UNIT対象; a felled animal flees from nobody.
  void SetCaution(Unit* UNIT対象);
  // Turns over 1 s to face directly away from the world point POS対象.
  void RotateEscape(pel::Vec3 POS対象);
  void MoveForward(float FLOATSPEED);
  // Walk and dash flags off; the dust stops.
  void AnimatorInitialize();
  // Redraws one icon row (Stamina or Toughness) if the widget shows this animal.
  void CheckGaugeIcon(EnumParameter ENUM);
  // Marks the animal as excluded with a copy of the lock marker.
  void SetFoot();
  // Flee speed in units per second, from Dash, fatigue, wounds and the ground's setting.
  float FloatSpeedEscape() const;
  // A random point of the habitat for COUNT animals.
  static pel::Vec3 Pos生息範囲(int COUNT);
  // Whether the animal widget shows this animal (it follows ThisPos頭上).
  bool WidgetShowsThis() const;

 private:
  // A 1 s turn to face the world point POS; none when standing on it.
  void TurnTo(pel::Vec3 POS);
  void StartTurn(pel::Quat to);
};

}  // namespace game
