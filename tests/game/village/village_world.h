// The whole game in-process on a new save, started up and with its first
// pages closed, for the village: villagers recruited through the game and
// then given the ranks and temperaments a test needs, their rows, building
// levels, taps on the real buttons and the sounds they start.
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
#include "engine/ui/rect_transform.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_world.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace game::testing {

class VillageWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  VillageWorld() {
    pel::Prefs().OpenInMemory();
    pel::Random::Seed(20261223);
    pel::SetLogEcho(false);
    world = std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
    world->Frame(kFrame);  // the start-up
    SeeAllPages();
    world->soundsPlayed.clear();
    pel::DrainLog();
  }
  // Every page counts as seen and none is up, so that no page stops the clock
  // unless a test asks for it.
  void SeeAllPages() {
    std::fill(Csv().ArrayTutorialFlag.begin(), Csv().ArrayTutorialFlag.end(), 1);
    Tutorial().ListEnumTutorial.clear();
    Tutorial().CanvasTutorial->SetActive(false);
    pel::Time::SetTimeScale(1);
  }
  void Unsee(EnumTutorial t) { Csv().ArrayTutorialFlag[static_cast<size_t>(ToInt(t))] = 0; }
  ~VillageWorld() override { pel::SetLogEcho(true); }

  Manager& M() { return *world->manager; }
  VillageMode& Village() { return *M().VillageMode; }
  BuildSys& Build() { return *M().BuildSys; }
  TextSys& Text() { return *M().TextSys; }
  CsvSys& Csv() { return *M().CsvSys; }
  TutorialSys& Tutorial() { return *M().TutorialSys; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kFrame);
  }
  // Real seconds in whole frames.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  void SetLevel(EnumBuild b, int level) { Csv().ArrayBuildFlag[static_cast<size_t>(ToInt(b))] = level; }
  int Level(EnumBuild b) { return Csv().ArrayBuildFlag[static_cast<size_t>(ToInt(b))]; }
  void SetMeat(int meat) { M().intMeat = meat; }

  // A villager recruited by the game at the bottom of the hierarchy, standing
  // where it was placed (a villager in Tween does nothing in its steps).
  Unit* Villager(int rank, int compatibility = 0) {
    Unit* u = Village().SetUnitNew();
    SetParameter(u->ArrayParameter, EnumParameter::Rank, rank);
    SetParameter(u->ArrayParameter, EnumParameter::Compatibility, compatibility);
    u->ThisEnumMove = EnumMove::Tween;
    return u;
  }
  // The villager table rebuilt for the villagers as they stand.
  void RebuildTable() {
    Text().OutTable();
    Village().SetUnitTable();
  }

  static int Param(const Unit* u, EnumParameter p) { return GetParameter(u->ArrayParameter, p); }
  static void Set(Unit* u, EnumParameter p, int v) { SetParameter(u->ArrayParameter, p, v); }
  static std::string Name(const Unit* u) { return pel::ObjectOf(u)->name; }
  std::vector<std::string> Hierarchy() {
    std::vector<std::string> out;
    for (const auto& r : Village().ListUnit) out.push_back(r ? Name(r.Get()) : "(none)");
    return out;
  }
  static std::string Notice(const Unit* u) { return u->SlotTable->ThisNotice->Text(); }
  static std::string Number(const Unit* u) { return u->SlotTable->ThisNum->Text(); }
  static bool Enabled(const ButtonSys* b) { return b->ThisButton->enabled; }
  static bool Shown(const void* component) { return pel::ObjectOf(component)->activeSelf(); }

  // Taps a button as the player would, by calling its tap as the screen does.
  void Tap(ButtonSys* b) { b->ThisButton->Click(); }
  // The scene's button of that name.
  ButtonSys* SceneButton(const std::string& name) {
    for (ButtonSys* b : world->scene.All<ButtonSys>())
      if (pel::ObjectOf(b)->name == name) return b;
    return nullptr;
  }
  // Floating texts up: the shown copies beside their hidden template.
  int FloatingTexts() {
    pel::GameObject* tmpl = pel::ObjectOf(Text().FollowText);
    int n = 0;
    for (pel::GameObject* o : tmpl->parentObject()->children())
      if (o != tmpl && o->name == tmpl->name && o->activeSelf()) ++n;
    return n;
  }
  // The common-table row button named after a building or a ground.
  ButtonSys* RowButton(const std::string& name) {
    for (const auto& r : Text().ListTableCommon)
      if (r && pel::ObjectOf(r->ThisButton)->name == name) return r->ThisButton;
    return nullptr;
  }

  bool Queued(const std::string& text) {
    const auto& q = Text().ListStringResult;
    return std::find(q.begin(), q.end(), text) != q.end();
  }
  std::vector<EnumTutorial> Pages() { return Tutorial().ListEnumTutorial; }
  // Clips started since the last look, by clip name.
  std::vector<std::string> Sounds() {
    std::vector<std::string> s = world->soundsPlayed;
    world->soundsPlayed.clear();
    return s;
  }
  static bool Has(const std::vector<std::string>& all, const std::string& one) {
    return std::find(all.begin(), all.end(), one) != all.end();
  }

  std::unique_ptr<scene::GameWorld> world;
};

}  // namespace game::testing
