// What the world builder hands to the composition root: the objects, the
// templates and the parts inside them that the game's components point at.
// Pointers into a template's parts are the template's own; every copy made
// with Scene::Clone gets its own parts, handed to the wiring callback that
// the builder takes for each template (see world_builder.h).
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/anim/humanoid_rig.h"
#include "engine/anim/quadruped_rig.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "scene/world/world_assets.h"

namespace pel {
class Animator;
class CameraComponent;
class Collider;
class GameObject;
class HumanoidPoser;
class IKRig;
class LineRenderer;
class MeshRenderer;
class ParticleSystemComponent;
class QuadrupedPoser;
class Rigidbody;
class SpriteRenderer;
class Transform;
}  // namespace pel

namespace scene {

inline constexpr int kHairStyleCount = 10;
inline constexpr int kBuildingSlots = 5;  // by EnumBuild value; 0 (Nothing) holds none
inline constexpr int kAnimalSlots = 4;    // by EnumAnimal value; 0 (Nothing) holds none

// The parts of one villager (the template or one of its copies).
struct UnitParts {
  pel::GameObject* root = nullptr;  // layer "Unit": body collider, rigid body, animator
  std::array<pel::MeshRenderer*, kHairStyleCount> hair{};  // ArrayRendererHair, by HairStyle
  pel::MeshRenderer* shirt = nullptr;   // slot 0 skin, slot 1 rank colour
  pel::MeshRenderer* shorts = nullptr;  // slot 0 shorts, slot 1 skin
  pel::Transform* headTop = nullptr;    // ThisPos頭上: where the gauge widget floats
  pel::Transform* handsUpRight = nullptr;
  pel::Transform* handsUpLeft = nullptr;
  pel::HumanoidRig rig;
  pel::ParticleSystemComponent* dust = nullptr;
  pel::Collider* body = nullptr;       // ThisCollider, on the root
  pel::Collider* hit = nullptr;        // ThisColliderHit, layer "TouchHit"
  pel::GameObject* hitObject = nullptr;
  pel::Rigidbody* rigidbody = nullptr;
  pel::Animator* animator = nullptr;
  pel::HumanoidPoser* poser = nullptr;
  pel::IKRig* ik = nullptr;
};

// The parts of one animal.
struct AnimalParts {
  pel::GameObject* root = nullptr;  // layer "Animal": body collider, rigid body, animator
  pel::Transform* headTop = nullptr;  // ThisPos頭上
  pel::QuadrupedRig rig;
  pel::ParticleSystemComponent* dust = nullptr;
  pel::Collider* body = nullptr;     // ThisCollider
  pel::Collider* caution = nullptr;  // ThisColliderCaution, layer "TouchCaution"
  pel::GameObject* cautionObject = nullptr;
  pel::Rigidbody* rigidbody = nullptr;
  pel::Animator* animator = nullptr;
  pel::QuadrupedPoser* poser = nullptr;
};

struct BlockParts {
  pel::GameObject* object = nullptr;  // layer "TouchBlock"
  pel::Collider* collider = nullptr;  // trigger
};

struct WorldObjects {
  std::shared_ptr<WorldAssets> assets;  // keeps every mesh and material alive

  pel::GameObject* ground = nullptr;         // terrain, paths, the far hills: always shown
  pel::GameObject* village = nullptr;        // TransformAreaVillage: shown in the village only
  pel::GameObject* huntingGround = nullptr;  // TransformAreaHunt: at the origin, parent of every animal
  pel::GameObject* villagers = nullptr;      // VillageMode.World: parent of every villager
  std::array<pel::GameObject*, kBuildingSlots> buildings{};  // ArrayTransBuild, hidden until built
  std::vector<BlockParts> villageBlocks, huntBlocks;

  pel::GameObject* cameraAxis = nullptr;  // CameraSys.AxisTransform
  pel::CameraComponent* camera = nullptr; // CameraSys.ThisCamera

  pel::GameObject* templates = nullptr;   // hidden holder: what lies under it is never drawn
  pel::GameObject* unitTemplate = nullptr;  // VillageMode.UnitOriginal, hidden
  UnitParts unit;
  std::array<pel::GameObject*, kAnimalSlots> animalTemplates{};  // HuntMode.ArrayAnimal, hidden
  std::array<AnimalParts, kAnimalSlots> animals{};
  pel::GameObject* meatTemplate = nullptr;  // Manager.TransformMeat: shown, under the hidden holder
  pel::GameObject* effectUp = nullptr;      // EffectSys.TransEffectUp
  pel::GameObject* effectHit = nullptr;     // EffectSys.TransEffectHit
  pel::GameObject* effectBuild = nullptr;   // EffectSys.TransEffectBuild

  pel::GameObject* markers = nullptr;       // parent of the markers and of the exclusion copies
  pel::GameObject* selectionRing = nullptr; // HuntMode.FollowSelectUnit, hidden
  pel::GameObject* lockOn = nullptr;        // HuntMode.FollowLockAnimal, hidden; cloneable
  pel::SpriteRenderer* selectionSprite = nullptr;
  pel::SpriteRenderer* lockOnSprite = nullptr;
  pel::SpriteImage iconOutAnimal;           // HuntMode.IconOutAnimal: the exclusion cross
  pel::GameObject* line = nullptr;          // HuntMode.FollowLine, hidden
  pel::LineRenderer* lineRenderer = nullptr;

  // Manager's materials.
  pel::Material* hairMarker = nullptr;
  pel::Material* skinMarker = nullptr;
  std::array<pel::Material*, kCompatibilityCount> materialHair{};
  std::array<pel::Material*, kCompatibilityCount> materialSkin{};
  std::array<pel::Material*, kRankCount> materialShirt{};
};

}  // namespace scene
