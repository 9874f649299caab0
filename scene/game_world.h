// The game's world: the engine's scene and loop with every object, template,
// canvas and reference of the game, built in code as an editor's scene file
// would list them.
#pragma once
#include <memory>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace game {
class Manager;
class CsvSys;
class SaveSys;
}  // namespace game

namespace pel {
class Label;
}

namespace scene {

struct WorldOptions {
  int width = 1280, height = 720;  // screen size in pixels
  bool dev = false;                // developer-only controls shown
};

class GameWorld {
 public:
  explicit GameWorld(const WorldOptions& options);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Advances one frame of realSeconds; the first frame runs the start-up.
  void Frame(float realSeconds) { loop.Frame(realSeconds); }

  WorldOptions options;
  pel::Scene scene;
  pel::Loop loop{scene};

  game::Manager* manager = nullptr;
  game::CsvSys* csvSys = nullptr;
  game::SaveSys* saveSys = nullptr;
  pel::Label* numMeat = nullptr;

 private:
  void BuildSystems();
  void BuildInterface();
  void RegisterHooks();
};

}  // namespace scene
