// One villager: a component on a clone of the villager template. Its state
// entries and forced moves, its step behaviour in the village and on the
// hunt, its item in both hands, the prey markers of the selected hunter and
// its colours.
//
// Sections of unit.cpp: state entry · forced move · step behaviour · items and
// prey markers · appearance.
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
class MeshRenderer;
class ParticleSystemComponent;
class Rigidbody;
class Animator;
class Collider;
}  // namespace pel

namespace game {

class Animal;
class Table;
class IKController;
class Manager;

class Unit {
 public:
  // The state and its clocks lie together: every step reads them first.
  EnumMove ThisEnumMove = EnumMove::Nothing;
  float floatTimeCount = 0;  // seconds in the current state or since the last re-steer
  float floatTimeCheck = 0;  // seconds at which it next re-steers
  float floatStamina = 0;    // seconds of chase since the last rest
  // One decimal digit per EnumParameter slot; replaced when the villager is placed.
  ParameterArray ArrayParameter;
  pel::Ref<Animal> SlotAnimal;
  pel::Ref<Unit> SlotUnit;
  pel::Ref<pel::Transform> SlotTransItem;
  pel::Ref<Table> SlotTable;
  bool bool敵対行動済 = false;
  bool boolTraining済 = false;
  std::vector<pel::Ref<pel::MeshRenderer>> ArrayRendererHair;  // all but one destroyed on set-up
  pel::MeshRenderer* RendererShirt = nullptr;
  pel::MeshRenderer* RendererShorts = nullptr;
  pel::Transform* ThisPos頭上 = nullptr;
  pel::Transform* ThisPosHandsUpRight = nullptr;
  pel::Transform* ThisPosHandsUpLeft = nullptr;
  pel::ParticleSystemComponent* ThisParticleDash = nullptr;
  pel::Transform* ThisTransform = nullptr;
  pel::Rigidbody* ThisRigidbody = nullptr;
  pel::Animator* ThisAnimator = nullptr;
  IKController* ThisIKController = nullptr;
  pel::Ref<pel::Collider> ThisCollider;     // removed on exile
  pel::Ref<pel::Collider> ThisColliderHit;  // removed on exile
  game::Manager* Manager = nullptr;

  // The running forced move; a new one kills it, so the latest move wins.
  pel::Tween TweenMove強制移動;
  // The running facing turn; a new turn kills it, so an older one cannot
  // pull the villager back once the newer ends.
  pel::Tween TweenTurn;

  // ------------------------------------------------------------ states --
  // Enters ENUM: poses, facing turn, sound, loop, tutorial step, gauge, lamp.
  void ChangeEnumMove(EnumMove ENUM);
  // Carries the villager to POS対象 in 1 s of game time with its colliders
  // off, then enters ENUMNEXT.
  void Move強制移動(pel::Vec3 POS対象, EnumMove ENUMNEXT);
  // Every pose flag off; the dust stops.
  void AnimatorInitialize();
  // Seconds of chase before a rest: 5 / (10 - Stamina) + 5.
  float floatStaminaLimit() const;
  // A fresh point on the villager's circle around the village centre.
  pel::Vec3 CheckPos居場所() const;
  // The selected hunter's gauge: limit mark, running value 0, shown or hidden.
  void CheckGaugeLimit(bool BOOL, float FLOAT計算);

  // ------------------------------------------------------------- steps --
  // The fixed-step hook.
  void FixedUpdate();
  // Moves the body forward by FLOATSPEED units per second for one step.
  void MoveForward(float FLOATSPEED);
  // Spends one step of stamina; past the limit the villager rests.
  void DownStamina();
  // The selected hunter's gauge value.
  void CheckGauge(float FLOAT);
  // Shows the selected hunter's prey markers on its prey.
  void LockAnimal();
  // Hides them.
  void OutLockAnimal();
  // A copy of TRANSORIGINAL held overhead in both hands.
  void SetItem(pel::Transform* TRANSORIGINAL);
  void RemoveItem();

  // -------------------------------------------------------- appearance --
  // Hair and skin by Compatibility.
  void CheckMaterial();
  // Shirt by Rank.
  void CheckMaterialShirt();

  // Whether this villager is the hunter the camera follows.
  bool IsSelected() const;
  // Chase speed in units per second: Dash x 0.1 + 2.
  float FloatSpeedChase() const;

 private:
  // A tweened turn to face the world point POS, skipped when standing on it.
  void TurnTowards(pel::Vec3 POS, float SECONDS);
  // One step's share of the turn to face POS.
  void TurnPartway(pel::Vec3 POS);
  void StepGetEnd();
  void StepGoVillage();
  void StepConversation(bool timeUp);
  void StepHunt();
  // Seconds between two looks of the states that wait on Discernment: 10 - Discernment.
  // Read only where used: the parameters lie apart from the villager.
  float DiscernmentPeriod() const;
};

}  // namespace game
