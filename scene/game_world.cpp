#include "scene/game_world.h"

#include "engine/anim/animation_pass.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/store/pref_store.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/save/save_sys.h"
#include "scene/screens/screens.h"
#include "engine/core/log.h"

namespace scene {

namespace {
// One font for every label, loaded on first use and kept for the process.
pel::Font* GameFont() {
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
  RegisterHooks();
  BuildSystems();
  BuildInterface();
  // What a frame leaves changed in the store is committed together at its end.
  loop.endOfFrame.push_back([] { pel::Prefs().Commit(); });
}

GameWorld::~GameWorld() = default;

void GameWorld::InstallEngine() {
  pel::Label::SetDefaultFont(GameFont());
  tweens.Install(loop);
  physics.Install(loop);
  pel::InstallAnimation(loop);
  pel::AudioSource::RegisterHooks(scene);
  loop.updateEngine = [this](float gameSeconds, float) { pel::ParticleSystemComponent::UpdateAll(scene, gameSeconds); };
  ui.AttachTo(loop);
  ui.SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  pumpAudio = [](float realSeconds) { pel::Mixer::Shared().Advance(realSeconds); };
}

void GameWorld::Frame(float realSeconds) {
  loop.Frame(realSeconds);
  if (pumpAudio) pumpAudio(realSeconds);
}

void GameWorld::SetScreenSize(int width, int height) {
  options.width = width;
  options.height = height;
  ui.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void GameWorld::RegisterHooks() { scene.OnStart<game::Manager>(&game::Manager::Start); }

void GameWorld::BuildSystems() {
  pel::GameObject* root = scene.CreateObject("Manager");
  manager = root->AddComponent<game::Manager>();

  pel::GameObject* data = scene.CreateObject("CsvSys", root);
  csvSys = data->AddComponent<game::CsvSys>();
  manager->CsvSys = csvSys;

  pel::GameObject* save = scene.CreateObject("SaveSys", root);
  saveSys = save->AddComponent<game::SaveSys>();
  saveSys->Manager = manager;
  manager->SaveSys = saveSys;
}

void GameWorld::BuildInterface() {
  // --- screens: every canvas, built hidden where it starts hidden ---
  screens = std::make_unique<Screens>(BuildScreens(scene, manager, options.dev));
  numMeat = screens->hud.numMeat;
  WireScreens(*screens, ScreenSystems{manager});
}

}  // namespace scene
