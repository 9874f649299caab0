// The village around its gathering point: the huts and the palisade behind
// them, the props of daily life, the four buildings, and the blocks that turn
// wandering villagers back towards the centre.
#pragma once
#include <array>
#include <vector>

#include "scene/world/world_objects.h"

namespace pel {
class GameObject;
class Scene;
}  // namespace pel

namespace scene {

class WorldAssets;

struct VillageObjects {
  pel::GameObject* area = nullptr;  // "AreaVillage"
  std::array<pel::GameObject*, kBuildingSlots> buildings{};
  std::vector<BlockParts> blocks;
};

VillageObjects BuildVillage(pel::Scene& scene, WorldAssets& assets);

}  // namespace scene
