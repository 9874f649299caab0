// The villager: a chunky little figure in a tunic and shorts, built from
// separate moving parts that fill the humanoid rig. The game recolours the
// shirt (slot 0 skin, slot 1 rank colour), the shorts (slot 1 skin) and the
// one hair model it keeps; a SlotMirror carries the skin onto the face, arms
// and legs.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "scene/world/world_objects.h"

namespace scene {

// The shared meshes and slot layouts every villager copy points at.
struct VillagerKit {
  const pel::Mesh* face = nullptr;
  const pel::Mesh* shirt = nullptr;
  const pel::Mesh* shorts = nullptr;
  const pel::Mesh* upperArm = nullptr;
  const pel::Mesh* forearm = nullptr;
  const pel::Mesh* hand = nullptr;
  const pel::Mesh* thigh = nullptr;
  const pel::Mesh* shin = nullptr;
  const pel::Mesh* foot = nullptr;
  const pel::Mesh* shadow = nullptr;  // an invisible disc whose only job is the contact shadow
  std::array<const pel::Mesh*, kHairStyleCount> hair{};
  std::array<std::vector<pel::Material*>, kHairStyleCount> hairSlots;  // authored materials per slot
  std::array<const char*, kHairStyleCount> hairNames{};
  WorldAssets* assets = nullptr;
};

std::shared_ptr<VillagerKit> MakeVillagerKit(WorldAssets& assets);

// Builds a villager's parts under `root` (the object the game moves) and
// returns them. Every hair model is shown; the game keeps one.
UnitParts BuildVillager(pel::GameObject* root, const VillagerKit& kit);

// Heights of the villager's points above its feet (metres).
inline constexpr float kUnitHeadTopY = 1.95f;
inline constexpr float kUnitHandsUpY = 1.32f;
inline constexpr float kUnitHandsUpX = 0.3f;
inline constexpr float kUnitTorsoY = 0.72f;  // the middle of the tunic, for pictures and tests

}  // namespace scene
