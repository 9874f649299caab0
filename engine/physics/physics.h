// What game code calls on the running scene's physics.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

namespace pel {

class Collider;

namespace Physics {
// Enabled colliders of active objects in the mask that touch the sphere.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = LayerMask::kAll,
                                     bool includeTriggers = true);
bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = LayerMask::kAll, bool includeTriggers = true);
// Whether layers a and b stop meeting (ignore = true) or meet again.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
}  // namespace Physics

}  // namespace pel
