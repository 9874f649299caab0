#include "scene/game_world.h"

#include "engine/store/pref_store.h"
#include "engine/text/label.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/save/save_sys.h"

namespace scene {

GameWorld::GameWorld(const WorldOptions& o) : options(o) {
  scene.MakeCurrent();
  RegisterHooks();
  BuildSystems();
  BuildInterface();
  // What a frame leaves changed in the store is committed together at its end.
  loop.endOfFrame.push_back([] { pel::Prefs().Commit(); });
}

GameWorld::~GameWorld() = default;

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
  pel::GameObject* meat = scene.CreateObject("NumMeat");
  numMeat = meat->AddComponent<pel::Label>();
  manager->NumMeat = numMeat;
}

}  // namespace scene
