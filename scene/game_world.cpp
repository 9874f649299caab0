/*
 * Assembles the whole game in one constructor, then drives it a frame at a time. Construction
 * follows dependencies: the scene becomes current, the engine parts hook into the loop, the
 * systems are built, and the 3D world and the canvases are made from those systems. A frame runs
 * the loop first and then moves the sound on by the same real seconds.
 */
#include "scene/game_world.h"

#include "engine/anim/animation_pass.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/gfx/components/camera_component.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/store/pref_store.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "game/core/manager.h"
#include "scene/screens/screens.h"
#include "scene/world/camera_rig.h"
#include "scene/world/world_builder.h"

namespace scene {

namespace {
// One font for every label, loaded on first use and kept for the process.
pel::Font* GameFont() {
  // The initialiser runs once, so a failed load is logged once and the same font object is handed
  // out from then on.
  static pel::Font* font = [] {
    auto* f = new pel::Font();
    if (!f->LoadFile(pel::FindGameFont())) pel::LogError("no game font found: labels show no text");
    return f;
  }();
  return font;
}
}  // namespace

GameWorld::GameWorld(const WorldOptions& o) : options(o) {
  scene.MakeCurrent();
  InstallEngine();
  RegisterGameHooks(scene);
  systems = BuildSystems(scene);
  manager = systems.manager;
  csvSys = systems.csvSys;
  saveSys = systems.saveSys;
  world = BuildWiredWorld(scene, physics, systems);
  camera = world.camera;
  environment = WorldEnvironment();
  BuildInterface();
  // Comes last because it passes the size to the camera and the village screen, which exist only
  // by now; the size set in InstallEngine reaches the ui alone.
  SetScreenSize(options.width, options.height);
  // What a frame leaves changed in the store is committed together at its end.
  loop.endOfFrame.push_back([] { pel::Prefs().Commit(); });
}

// The callback captures this while the mixer is shared; left in place, a clip started later would
// write to a destroyed soundsPlayed.
GameWorld::~GameWorld() { pel::Mixer::Shared().onStart = nullptr; }

void GameWorld::InstallEngine() {
  pel::Label::SetDefaultFont(GameFont());
  tweens.Install(loop);
  physics.Install(loop);
  pel::InstallAnimation(loop);
  pel::AudioSource::RegisterHooks(scene);
  pel::ParticleSystemComponent::Install(loop);
  ui.AttachTo(loop);
  ui.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  pumpAudio = [](float realSeconds) { pel::Mixer::Shared().Advance(realSeconds); };
  pel::Mixer::Shared().onStart = [this](const pel::AudioClip& clip) {
    // Bounded: nobody may be looking (a windowed run).
    if (soundsPlayed.size() < 256) soundsPlayed.push_back(clip.name);
  };
}

void GameWorld::Frame(float realSeconds) {
  loop.Frame(realSeconds);
  if (pumpAudio) pumpAudio(realSeconds);
}

void GameWorld::SetScreenSize(int width, int height) {
  options.width = width;
  options.height = height;
  ui.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  if (camera) camera->SetScreenSize(width, height);
  FitCameraRig(camera, width, height);
  if (screens) FitVillageScreen(screens->village, {static_cast<float>(width), static_cast<float>(height)});
}

void GameWorld::BuildInterface() {
  // --- screens: every canvas, built hidden where it starts hidden ---
  screens = std::make_unique<Screens>(BuildScreens(scene, manager, options.dev));
  numMeat = screens->hud.numMeat;
  WireScreens(*screens, ScreenSystems{manager, systems.textSys, systems.tutorialSys, systems.villageMode,
                                      systems.huntMode, systems.buildSys});
}

}  // namespace scene
