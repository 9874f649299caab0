/*
 * Names the collision layers, then clears every pair of them in the world's matrix and switches on
 * only the listed ones, and builds box triggers on the block layer.
 */
#include "scene/world/physics_layers.h"

#include "engine/physics/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"

namespace scene {

namespace {
constexpr int kLayers[] = {kLayerDefault, kLayerUnit, kLayerAnimal, kLayerTouchBlock, kLayerTouchCaution,
                           kLayerTouchHit};
struct Pair {
  int a, b;
};
// Each pair stands here once, in one order; a pair left out, such as two trigger layers, stays
// off.
constexpr Pair kMeeting[] = {
    {kLayerUnit, kLayerUnit},         {kLayerUnit, kLayerAnimal},         {kLayerAnimal, kLayerAnimal},
    {kLayerTouchHit, kLayerUnit},     {kLayerTouchHit, kLayerAnimal},     {kLayerTouchCaution, kLayerUnit},
    {kLayerTouchBlock, kLayerUnit},
};
}  // namespace

void SetUpPhysicsLayers(pel::PhysicsWorld* world) {
  pel::LayerMask::SetLayerName(kLayerDefault, "Default");
  pel::LayerMask::SetLayerName(kLayerUnit, "Unit");
  pel::LayerMask::SetLayerName(kLayerAnimal, "Animal");
  pel::LayerMask::SetLayerName(kLayerTouchBlock, "TouchBlock");
  pel::LayerMask::SetLayerName(kLayerTouchCaution, "TouchCaution");
  pel::LayerMask::SetLayerName(kLayerTouchHit, "TouchHit");
  if (!world) return;
  // Clearing has to come first, or it would wipe the pairs set below. It covers only kLayers, so a
  // new layer must be added there too.
  for (int a : kLayers)
    for (int b : kLayers) world->SetLayerCollision(a, b, false);
  for (const Pair& p : kMeeting) world->SetLayerCollision(p.a, p.b, true);
}

BlockParts AddBlock(pel::Scene& scene, pel::GameObject* parent, const std::string& name, pel::Vec3 centre,
                    pel::Vec3 size) {
  BlockParts b;
  b.object = scene.CreateObject(name, parent);
  b.object->layer = kLayerTouchBlock;
  b.object->transform.localPosition = centre;
  b.collider = b.object->AddComponent<pel::Collider>();
  // The box is raised by half its height, so the object's position is at its base: a size.y of 2
  // spans 0 to 2 above it.
  b.collider->SetBox(size, {0, size.y * 0.5f, 0}).SetTrigger();
  return b;
}

}  // namespace scene
