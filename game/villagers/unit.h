// One villager: a component on a clone of the villager template.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/enums.h"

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
  EnumMove ThisEnumMove = EnumMove::Nothing;
  // One decimal digit per EnumParameter slot; created by the cloning operation.
  std::vector<int32_t> ArrayParameter;
  pel::Ref<Animal> SlotAnimal;
  pel::Ref<Unit> SlotUnit;
  pel::Ref<pel::Transform> SlotTransItem;
  pel::Ref<Table> SlotTable;
  float floatTimeCount = 0;  // seconds in the current state or since the last re-steer
  float floatTimeCheck = 0;  // seconds at which it next re-steers
  float floatStamina = 0;    // seconds of chase since the last rest
  bool bool敵対行動済 = false;
  bool boolTraining済 = false;
  std::vector<pel::MeshRenderer*> ArrayRendererHair;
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
  pel::Collider* ThisCollider = nullptr;
  pel::Collider* ThisColliderHit = nullptr;
  game::Manager* Manager = nullptr;
};

}  // namespace game
