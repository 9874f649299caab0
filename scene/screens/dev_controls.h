// Developer-only controls: ButtonTest (time scale 5) on its own canvas at
// the screen's right edge. It is always in the scene; its canvas is shown
// only when the game was started with the developer flag.
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace scene {

struct DevControls {
  pel::GameObject* canvas = nullptr;  // "CanvasDev"
  GameButton buttonTest;
};

DevControls BuildDevControls(pel::Scene& scene, game::Manager* manager, bool dev);

}  // namespace scene
