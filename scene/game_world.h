// The game's world: the engine's scene and loop with every object, template,
// canvas and reference of the game, built in code as an editor's scene file
// would list them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/loop/loop.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_system.h"
#include "scene/systems.h"
#include "scene/world/world_objects.h"

namespace game {
class Manager;
class CsvSys;
class SaveSys;
}  // namespace game

namespace pel {
class Label;
class CameraComponent;
}  // namespace pel

namespace scene {

struct Screens;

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
  void Frame(float realSeconds);
  // The screen in pixels: the canvases and the camera follow it.
  void SetScreenSize(int width, int height);

  WorldOptions options;
  pel::Scene scene;
  pel::Loop loop{scene};
  pel::Tweens tweens;
  pel::PhysicsWorld physics{scene};
  pel::UiSystem ui{scene};
  // Moves the sound on by a frame's real seconds: the output device where
  // there is one; otherwise the mixer advances silently.
  std::function<void(float realSeconds)> pumpAudio;
  // Names of the clips started since the runner last looked (its dump empties it).
  std::vector<std::string> soundsPlayed;

  Systems systems;
  game::Manager* manager = nullptr;
  game::CsvSys* csvSys = nullptr;
  game::SaveSys* saveSys = nullptr;
  pel::Label* numMeat = nullptr;
  WorldObjects world;                       // the 3D world (scene/world)
  pel::CameraComponent* camera = nullptr;   // the game camera
  pel::Environment environment;             // sun, sky and fog the presenter draws with
  std::unique_ptr<Screens> screens;         // every canvas (scene/screens)

 private:
  void InstallEngine();
  void BuildInterface();
};

}  // namespace scene
