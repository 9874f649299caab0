// The ground of the valley: a flat floor where the village and the hunting
// ground lie, painted with grass, meadow, paths and the plaza, rising into
// wooded hills and far peaks all around.
#pragma once
#include "engine/core/math.h"

namespace pel {
class GameObject;
class Scene;
}  // namespace pel

namespace scene {

class WorldAssets;

inline constexpr pel::Vec3 kVillageCentre{0, 0, -10};  // VillageMode.PosVillage
inline constexpr pel::Vec3 kHuntCentre{0, 0, 20};
inline constexpr float kHuntHalfWidth = 20;  // x from -20 to 20
inline constexpr float kHuntHalfDepth = 10;  // z from 10 to 30
inline constexpr float kPlazaRadius = 7.5f;

// Height of the ground at (x, z): 0 on the valley floor.
float GroundHeight(float x, float z);

// "Ground": terrain, paths, the stream, the forest on the slopes and the far peaks. Static.
pel::GameObject* BuildGround(pel::Scene& scene, WorldAssets& assets);

}  // namespace scene
