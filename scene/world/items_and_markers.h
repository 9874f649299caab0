// The small things of the world: the meat a hunter carries home, the three
// effect templates, the hunt's markers on the ground and the line from the
// selected hunter to its prey.
#pragma once
#include <functional>

#include "scene/world/world_objects.h"

namespace pel {
class Scene;
}

namespace scene {

struct ItemsAndMarkers {
  pel::GameObject* meatTemplate = nullptr;
  pel::GameObject* effectUp = nullptr;
  pel::GameObject* effectHit = nullptr;
  pel::GameObject* effectBuild = nullptr;
  pel::GameObject* markers = nullptr;
  pel::GameObject* selectionRing = nullptr;
  pel::SpriteRenderer* selectionSprite = nullptr;
  pel::GameObject* lockOn = nullptr;
  pel::SpriteRenderer* lockOnSprite = nullptr;
  pel::SpriteImage iconOutAnimal;
  pel::GameObject* line = nullptr;
  pel::LineRenderer* lineRenderer = nullptr;
};

// templates: the hidden holder the meat and effect templates go under (they
// stay active themselves, so their copies show). lockOnWiring runs for the
// lock-on marker and for each of its copies.
ItemsAndMarkers BuildItemsAndMarkers(
    pel::Scene& scene, const std::shared_ptr<WorldAssets>& assets, pel::GameObject* templates,
    const std::function<void(pel::GameObject*, pel::SpriteRenderer*)>& lockOnWiring);

}  // namespace scene
