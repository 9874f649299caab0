// The hunting ground north of the village: an open meadow (x from -20 to 20,
// z from 10 to 30) hemmed in by thickets, rocks and trees on the east, west
// and north, with the blocks that turn hunters back inside. Its object sits at
// the world origin without rotation or scale and is the parent of every animal.
#pragma once
#include <vector>

#include "scene/world/world_objects.h"

namespace pel {
class GameObject;
class Scene;
}  // namespace pel

namespace scene {

class WorldAssets;

struct HuntingGroundObjects {
  pel::GameObject* area = nullptr;  // "AreaHunt"
  std::vector<BlockParts> blocks;
};

HuntingGroundObjects BuildHuntingGround(pel::Scene& scene, WorldAssets& assets);

}  // namespace scene
