// BuildWorld: every object of the game's 3D world, made in code into a scene.
//
//   scene::WorldWiring wiring;
//   wiring.unit = [&](const scene::UnitParts& p) { /* add Unit, IKController... */ };
//   scene::WorldObjects world = scene::BuildWorld(scene, &physics, wiring);
//   drawList.environment = scene::WorldEnvironment();
//
// Templates (the villager, the animals, the meat, the effects, the lock-on
// marker) are made with Scene::CreateTemplate, so Clone rebuilds them; the
// wiring callbacks run for the template and again for every copy, with that
// copy's own parts, which is where the game's components belong.
#pragma once
#include <functional>

#include "engine/gfx/draw_list.h"
#include "scene/world/world_objects.h"

namespace pel {
class PhysicsWorld;
class Scene;
}  // namespace pel

namespace scene {

struct WorldWiring {
  std::function<void(const UnitParts&)> unit;
  // kind: the EnumAnimal value (1 DwarfPronghorn, 2 Rabbit, 3 AncientBison).
  std::function<void(int kind, const AnimalParts&)> animal;
  // The lock-on marker and its copies (the exclusion markers).
  std::function<void(pel::GameObject* marker, pel::SpriteRenderer* sprite)> lockOn;
};

// Also names the physics layers and, given a physics world, sets which meet.
WorldObjects BuildWorld(pel::Scene& scene, pel::PhysicsWorld* physics, const WorldWiring& wiring = {});

// Sun, sky and fog of the world.
pel::Environment WorldEnvironment();

}  // namespace scene
