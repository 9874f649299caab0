// The four buildings of the village, each one object shown once it is built
// (BuildSys.ArrayTransBuild, by EnumBuild value): the fire place at the heart
// of the gathering, the training ground, the meeting hall and the watchtower
// by the south gate.
#pragma once
#include <array>

#include "engine/core/math.h"
#include "scene/world/world_objects.h"

namespace pel {
class GameObject;
class Scene;
}  // namespace pel

namespace scene {

class WorldAssets;

inline constexpr pel::Vec3 kFirePlaceAt{0, 0, -10};
inline constexpr pel::Vec3 kTrainingPlaceAt{8.2f, 0, -16.5f};
inline constexpr pel::Vec3 kMeetingPlaceAt{-8.4f, 0, -16.2f};
inline constexpr pel::Vec3 kTowerAt{4.2f, 0, -22.5f};

// Index 0 stays null; every building starts hidden.
std::array<pel::GameObject*, kBuildingSlots> BuildBuildings(pel::Scene& scene, WorldAssets& assets,
                                                           pel::GameObject* parent);

}  // namespace scene
