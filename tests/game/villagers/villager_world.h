// The whole game in-process (scene::GameWorld) after its start-up, quiet:
// every tutorial page counts as seen, so nothing pauses the game unasked.
// Villagers and animals are copies of the world's own templates, set up as
// the village and the hunting ground set them up; a test puts them where it
// needs them. Time goes by in frames of one fixed step (0.02 s of real time),
// so that at time scale 1 each frame is exactly one step of behaviour.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/loop/clock.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/sound_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/ik_controller.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace game::testing {

// A villager's parameter slots.
struct Stats {
  int dash = 0, discernment = 0, stamina = 0, compatibility = 0, rank = 0, hairStyle = 0;
};

class VillagerWorld : public ::testing::Test {
 protected:
  static constexpr float kStep = pel::Clock::kFixedStep;

  void SetUp() override {
    pel::SetLogEcho(false);
    pel::Prefs().OpenInMemory();
    pel::Random::Seed(7);
    world.reset();  // one world at a time: each makes itself the current one
    world = std::make_unique<scene::GameWorld>(scene::WorldOptions{});
    world->Frame(kStep);  // the start-up
    Quiet();
    m = world->manager;
    hunt = m->HuntMode;
    village = m->VillageMode;
  }

  void TearDown() override { pel::SetLogEcho(true); }

  // Every page seen, none queued or showing, the game running at scale 1.
  void Quiet() {
    game::Manager* mgr = world->manager;
    mgr->CsvSys->ArrayTutorialFlag.assign(EnumCount<EnumTutorial>(), 1);
    mgr->TutorialSys->ListEnumTutorial.clear();
    if (mgr->TutorialSys->CanvasTutorial) mgr->TutorialSys->CanvasTutorial->SetActive(false);
    mgr->SoundSys->Loop一時停止(false);
    pel::Time::SetTimeScale(1);
  }

  void Mode(EnumMode mode) { m->CameraSys->SlotEnumMode = mode; }

  // A villager at `at`, at the end of the hierarchy, standing idle (Tween
  // without a move: its step does nothing until the test gives it a state).
  Unit* Villager(pel::Vec3 at, Stats s = {}) {
    pel::GameObject* tmpl = world->world.unitTemplate;
    tmpl->SetActive(false);
    pel::GameObject* o = world->scene.Clone(tmpl, world->world.villagers);
    o->name = "Unit" + std::to_string(village->ListUnit.size());
    o->SetActive(true);
    auto* u = o->GetComponent<Unit>();
    u->ArrayParameter = NewParameterArray();
    SetParameter(u->ArrayParameter, EnumParameter::Dash, s.dash);
    SetParameter(u->ArrayParameter, EnumParameter::Discernment, s.discernment);
    SetParameter(u->ArrayParameter, EnumParameter::Stamina, s.stamina);
    SetParameter(u->ArrayParameter, EnumParameter::Compatibility, s.compatibility);
    SetParameter(u->ArrayParameter, EnumParameter::Rank, s.rank);
    SetParameter(u->ArrayParameter, EnumParameter::HairStyle, s.hairStyle);
    u->ThisEnumMove = EnumMove::Tween;
    u->ThisTransform->localPosition = at;
    village->ListUnit.push_back(pel::RefOf(u));
    return u;
  }

  // An animal of `kind` at `at` on the hunting ground, a target of the hunt.
  Animal* Prey(pel::Vec3 at, EnumAnimal kind = EnumAnimal::Rabbit) {
    Animal* tmplAnimal = hunt->ArrayAnimal[static_cast<size_t>(ToInt(kind))];
    pel::GameObject* tmpl = pel::ObjectOf(tmplAnimal);
    tmpl->SetActive(false);
    pel::GameObject* o = world->scene.Clone(tmpl, hunt->TransformAreaHunt);
    o->name = std::string(EnumName(kind));
    auto* a = o->GetComponent<Animal>();
    a->ArrayParameter = NewParameterArray();
    SetParameter(a->ArrayParameter, EnumParameter::Toughness, 3);
    SetParameter(a->ArrayParameter, EnumParameter::Stamina, 5);
    a->ThisTransform->localPosition = at;
    o->SetActive(true);
    hunt->ListAnimal.push_back(pel::RefOf(a));
    return a;
  }

  void Select(Unit* u) { hunt->SlotUnitSelect = pel::RefOf(u); }

  // Frames of one fixed step of real time each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kStep);
  }
  void RealSeconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

  bool Pose(const Unit* u, const char* name) const { return u->ThisAnimator->GetBool(name); }
  bool Shown(const void* component) const { return pel::ObjectOf(component)->activeSelf(); }
  float Gauge() const { return hunt->FollowParameter->Gauge->fillAmount; }
  float GaugeLimit() const { return hunt->FollowParameter->GaugeLimit->fillAmount; }
  static float FlatDistance(pel::Vec3 a, pel::Vec3 b) {
    a.y = b.y = 0;
    return pel::Distance(a, b);
  }

  std::unique_ptr<scene::GameWorld> world;
  game::Manager* m = nullptr;
  HuntMode* hunt = nullptr;
  VillageMode* village = nullptr;
};

}  // namespace game::testing
