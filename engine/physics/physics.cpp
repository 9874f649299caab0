/*
 * Passes game code's calls to the current PhysicsWorld; with none, queries come back empty or
 * false and changes are dropped.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace pel::Physics {

std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
  if (!PhysicsWorld::HasCurrent()) return {};
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, includeTriggers);
}

bool CheckSphere(Vec3 center, float radius, uint32_t layerMask, bool includeTriggers) {
  // Costs a full OverlapSphere, list included.
  return !OverlapSphere(center, radius, layerMask, includeTriggers).empty();
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().SetLayerCollision(a, b, !ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
  // With a world, a layer outside 0..31 reads as ignored, since GetLayerCollision is false for it.
  return PhysicsWorld::HasCurrent() && !PhysicsWorld::Current().GetLayerCollision(a, b);
}

}  // namespace pel::Physics
