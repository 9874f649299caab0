// The whole game in-process on a fresh in-memory store, started up, with
// villagers and animals placed by hand: a villager stands still (in Tween its
// step does nothing) until a test moves it, an animal is one of the ground's.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "game/animals/animal.h"
#include "game/animals/collider_touch.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace game::testing {

class GroundWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  GroundWorld() { pel::Prefs().OpenInMemory(); }
  ~GroundWorld() override { pel::SetLogEcho(true); }

  // Builds and starts the game on whatever the store holds now.
  void Start() {
    pel::Random::Seed(20261223);
    pel::SetLogEcho(false);
    world.reset();
    world = std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
    world->Frame(kFrame);  // the start-up
  }
  void SetUp() override { Start(); pel::DrainLog(); }

  Manager& M() { return *world->manager; }
  HuntMode& Hunt() { return *M().HuntMode; }
  VillageMode& Village() { return *M().VillageMode; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kFrame);
  }

  // A villager at the bottom of the hierarchy at a world point, facing +z.
  Unit* Villager(pel::Vec3 at, int rank = 1, int compatibility = 0) {
    VillageMode& v = Village();
    pel::GameObject* o = world->scene.Clone(pel::ObjectOf(v.UnitOriginal), v.World);
    o->name = "Unit" + std::to_string(v.ListUnit.size() + 1);
    o->SetActive(true);
    Unit* u = o->GetComponent<Unit>();
    u->ArrayParameter = NewParameterArray();
    SetParameter(u->ArrayParameter, EnumParameter::Rank, rank);
    SetParameter(u->ArrayParameter, EnumParameter::Compatibility, compatibility);
    u->ThisEnumMove = EnumMove::Tween;
    u->ThisTransform->SetPosition(at);
    u->ThisTransform->localRotation = pel::Quat::Identity();
    v.ListUnit.push_back(pel::RefOf(u));
    world->scene.RunStarts();  // its contact volume knows its layer
    return u;
  }

  // A villager that only stands there: it touches nothing.
  Unit* Bystander(pel::Vec3 at) {
    Unit* u = Villager(at);
    u->ThisCollider->SetEnabled(false);
    u->ThisColliderHit->SetEnabled(false);
    return u;
  }

  // An animal of the ground at a world point, facing +z, roaming, with the
  // given parameters and no re-steer due for a long while.
  Animal* Beast(pel::Vec3 at, int dash = 5, int discernment = 5, int stamina = 3, int toughness = 2) {
    Animal* a = Hunt().PutAnimal(EnumAnimal::DwarfPronghorn);
    a->ArrayParameter = NewParameterArray();
    SetParameter(a->ArrayParameter, EnumParameter::Dash, dash);
    SetParameter(a->ArrayParameter, EnumParameter::Discernment, discernment);
    SetParameter(a->ArrayParameter, EnumParameter::Stamina, stamina);
    SetParameter(a->ArrayParameter, EnumParameter::Toughness, toughness);
    a->ThisEnumMove = EnumMove::Nothing;
    a->floatTimeCheck = 1000;
    a->ThisTransform->SetPosition(at);
    a->ThisTransform->localRotation = pel::Quat::Identity();
    world->scene.RunStarts();
    return a;
  }

  static ColliderTouch* HitVolume(Unit* u) { return pel::ObjectOf(u->ThisColliderHit.Get())->GetComponent<ColliderTouch>(); }
  static ColliderTouch* CautionVolume(Animal* a) {
    return pel::ObjectOf(a->ThisColliderCaution.Get())->GetComponent<ColliderTouch>();
  }
  // Shows the animal widget on this animal, as a lock-on does.
  void ShowWidgetOn(Animal* a) { Hunt().FollowParaAnimal->SlotTransformFollow = pel::RefOf(a->ThisPos頭上); }
  bool TutorialAsked(EnumTutorial t) {
    const auto& q = M().TutorialSys->ListEnumTutorial;
    return std::find(q.begin(), q.end(), t) != q.end();
  }
  bool Heard(const std::string& clip) {
    const auto& s = world->soundsPlayed;
    return std::find(s.begin(), s.end(), clip) != s.end();
  }
  // Where a turn started now ends: the running turn jumps to its end.
  static pel::Vec3 FacingAfterTurn(pel::Tween& turn, pel::Transform* t) {
    turn.Kill(true);
    return t->forward();
  }

  std::unique_ptr<scene::GameWorld> world;
};

}  // namespace game::testing
