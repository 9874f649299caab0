// The whole game in-process on a new save, started up, with helpers for the
// hunt and the mode switches: villagers cloned from the template straight
// into the hierarchy, real-time frames, the widgets' visibility.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/loop/clock.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace game::testing {

class HuntWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  HuntWorld() {
    pel::Prefs().OpenInMemory();
    pel::Random::Seed(20261223);
    pel::SetLogEcho(false);
    world = std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
    world->Frame(kFrame);  // the start-up
    pel::DrainLog();
  }
  ~HuntWorld() override { pel::SetLogEcho(true); }

  Manager& M() { return *world->manager; }
  HuntMode& Hunt() { return *M().HuntMode; }
  CameraSys& Camera() { return *M().CameraSys; }
  VillageMode& Village() { return *M().VillageMode; }
  TextSys& Text() { return *M().TextSys; }
  CsvSys& Csv() { return *M().CsvSys; }

  // Real seconds in whole frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  // A villager at the bottom of the hierarchy, standing still (a villager in
  // Tween does nothing in its steps) until a test sends it somewhere.
  Unit* Villager(const std::string& name, int rank = 0, int evaluation = 0) {
    VillageMode& v = Village();
    pel::GameObject* o = world->scene.Clone(pel::ObjectOf(v.UnitOriginal), v.World);
    o->name = name;
    o->SetActive(true);
    Unit* u = o->GetComponent<Unit>();
    u->ArrayParameter = NewParameterArray();
    SetParameter(u->ArrayParameter, EnumParameter::Rank, rank);
    SetParameter(u->ArrayParameter, EnumParameter::Evaluation, evaluation);
    u->ThisEnumMove = EnumMove::Tween;
    v.ListUnit.push_back(pel::RefOf(u));
    return u;
  }
  static int Param(const Unit* u, EnumParameter p) { return GetParameter(u->ArrayParameter, p); }
  static int Param(const Animal* a, EnumParameter p) { return GetParameter(a->ArrayParameter, p); }

  // An animal of the ground standing still at a world point.
  Animal* StillAnimal(pel::Vec3 at, EnumAnimal kind = EnumAnimal::DwarfPronghorn) {
    Animal* a = Hunt().PutAnimal(kind);
    a->ArrayParameter = NewParameterArray();
    a->ThisEnumMove = EnumMove::Death;
    a->ThisTransform->SetPosition(at);
    return a;
  }

  std::vector<std::string> Names(const std::vector<pel::Ref<Unit>>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r ? pel::ObjectOf(r.Get())->name : "(none)");
    return out;
  }
  std::string Notice(const Unit* u) {
    const Table* row = u->SlotTable.Get();
    return row ? row->ThisNotice->Text() : "(no row)";
  }
  static bool Shown(const void* component) { return pel::ObjectOf(component)->activeSelf(); }
  static bool Enabled(const ButtonSys* b) { return b->ThisButton->enabled; }
  bool Queued(const std::string& text) {
    const auto& q = Text().ListStringResult;
    return std::find(q.begin(), q.end(), text) != q.end();
  }
  bool Heard(const std::string& clip) {
    const auto& s = world->soundsPlayed;
    return std::find(s.begin(), s.end(), clip) != s.end();
  }

  std::unique_ptr<scene::GameWorld> world;
};

}  // namespace game::testing
