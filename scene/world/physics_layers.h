// The physics layers of the world and which of them meet. Bodies ("Unit",
// "Animal") push each other apart; the trigger volumes meet only the bodies
// whose contact means something: a hit volume meets villagers and animals, a
// caution volume and a block meet villagers.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "scene/world/world_objects.h"

namespace pel {
class PhysicsWorld;
class Scene;
}

namespace scene {

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerUnit = 8;
inline constexpr int kLayerAnimal = 9;
inline constexpr int kLayerTouchBlock = 10;
inline constexpr int kLayerTouchCaution = 11;
inline constexpr int kLayerTouchHit = 12;

// Names the layers (a process-wide setting) and, when a physics world is
// given, sets its layer matrix.
void SetUpPhysicsLayers(pel::PhysicsWorld* world);

// A block: a box trigger on the layer "TouchBlock" centred at `centre` (its
// object's position, which decides the way a villager is turned) with edges
// `size`.
BlockParts AddBlock(pel::Scene& scene, pel::GameObject* parent, const std::string& name, pel::Vec3 centre,
                    pel::Vec3 size);

}  // namespace scene
