// A villager's state entries: poses, the facing turn, the selected hunter's
// time scale, loops and gauge, the lamp of its row in the village, the butcher
// pose on real time, and the forced move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/ui/table.h"
#include "tests/game/villagers/villager_world.h"

namespace game::testing {
namespace {

using VillagerStates = VillagerWorld;

// A hunter of Discernment D watches for 10 - D seconds with the limit mark at
// (10 - D) x 0.1, and its gauge fills towards that mark.
TEST_F(VillagerStates, ObservationLastsTenMinusDiscernmentThenTheChaseBegins) {
  struct Case {
    int discernment;
    float seconds;
  };
  for (Case c : {Case{9, 1.0f}, Case{5, 5.0f}}) {
    SCOPED_TRACE(c.discernment);
    SetUp();
    Mode(EnumMode::Hunt);
    Unit* u = Villager({0, 0, 10}, {.discernment = c.discernment});
    u->ThisColliderHit->SetEnabled(false);
    Select(u);
    u->SlotAnimal = pel::RefOf(Prey({4, 0, 24}));
    u->ChangeEnumMove(EnumMove::Observation);

    EXPECT_TRUE(Pose(u, "観察中"));
    EXPECT_FALSE(Pose(u, "移動中"));
    EXPECT_TRUE(Shown(hunt->FollowParameter));
    EXPECT_FLOAT_EQ(GaugeLimit(), c.seconds * 0.1f);
    EXPECT_FLOAT_EQ(Gauge(), 0);

    RealSeconds(c.seconds - 0.1f);
    EXPECT_EQ(u->ThisEnumMove, EnumMove::Observation);
    EXPECT_NEAR(Gauge(), (c.seconds - 0.1f) * 0.1f, 0.003f);
    EXPECT_FALSE(m->SoundSys->LoopChase->activeSelf());

    RealSeconds(0.2f);
    ASSERT_EQ(u->ThisEnumMove, EnumMove::Chase);
    EXPECT_TRUE(Pose(u, "移動中"));
    EXPECT_TRUE(Pose(u, "ダッシュ中"));
    EXPECT_FALSE(Pose(u, "観察中"));
    EXPECT_TRUE(u->ThisParticleDash->IsEmitting());
    EXPECT_TRUE(m->SoundSys->LoopChase->activeSelf());
    EXPECT_FLOAT_EQ(GaugeLimit(), u->floatStaminaLimit() * 0.1f);
  }
}

// Only the selected hunter's state changes end a fast-forward, switch the
// loops and set the gauge.
TEST_F(VillagerStates, OnlyTheSelectedHuntersStateChangeResetsTimeScaleLoopsAndGauge) {
  Mode(EnumMode::Hunt);
  Unit* selected = Villager({-3, 0, 10});
  Unit* other = Villager({3, 0, 10});
  Select(selected);
  pel::Time::SetTimeScale(10);
  m->SoundSys->LoopChase->SetActive(true);
  hunt->FollowParameter->GaugeLimit->fillAmount = 0.77f;

  other->ChangeEnumMove(EnumMove::Rest);
  EXPECT_FLOAT_EQ(pel::Time::timeScale(), 10);
  EXPECT_TRUE(m->SoundSys->LoopChase->activeSelf());
  EXPECT_FALSE(m->SoundSys->LoopRest->activeSelf());
  EXPECT_FLOAT_EQ(GaugeLimit(), 0.77f);

  selected->ChangeEnumMove(EnumMove::Rest);
  EXPECT_FLOAT_EQ(pel::Time::timeScale(), 1);
  EXPECT_FALSE(m->SoundSys->LoopChase->activeSelf());
  EXPECT_TRUE(m->SoundSys->LoopRest->activeSelf());
  EXPECT_FLOAT_EQ(GaugeLimit(), 0.3f);
  EXPECT_TRUE(Shown(hunt->FollowParameter));

  // States without a gauge hide it.
  selected->ChangeEnumMove(EnumMove::Nothing);
  EXPECT_FALSE(Shown(hunt->FollowParameter));
  EXPECT_FALSE(m->SoundSys->LoopRest->activeSelf());
}

// Watching a prey 10 units away: the selected hunter's entry zooms out to 2.7,
// plays the watching sound and asks for its tutorial page; another hunter's
// entry does none of that.
TEST_F(VillagerStates, OnlyTheSelectedHuntersObservationZoomsSoundsAndAsksForItsPage) {
  Mode(EnumMode::Hunt);
  m->CsvSys->ArrayTutorialFlag[static_cast<size_t>(ToInt(EnumTutorial::ParameterDiscernment))] = 0;
  Unit* selected = Villager({-3, 0, 10});
  Unit* other = Villager({3, 0, 10});
  Select(selected);
  selected->SlotAnimal = pel::RefOf(Prey({-3, 0, 20}));
  other->SlotAnimal = pel::RefOf(Prey({3, 0, 25}));
  m->CameraSys->floatZoom = 3;
  world->soundsPlayed.clear();

  other->ChangeEnumMove(EnumMove::Observation);
  Steps(1);
  EXPECT_FLOAT_EQ(m->CameraSys->floatZoom, 3);
  EXPECT_TRUE(m->TutorialSys->ListEnumTutorial.empty());
  EXPECT_TRUE(world->soundsPlayed.empty());

  selected->ChangeEnumMove(EnumMove::Observation);
  EXPECT_NEAR(m->CameraSys->floatZoom, 2.7f, 0.02f);  // the prey may have stepped since
  EXPECT_EQ(m->TutorialSys->ListEnumTutorial, std::vector<EnumTutorial>{EnumTutorial::ParameterDiscernment});
  Steps(1);
  EXPECT_EQ(std::count(world->soundsPlayed.begin(), world->soundsPlayed.end(), "Observation"), 1);
}

// The butcher pose comes 3 s of real time after the catch, whatever the game
// time does meanwhile, and only to a hunter that is still butchering.
TEST_F(VillagerStates, ButcherPoseComesThreeRealSecondsAfterTheCatchWhileStillButchering) {
  struct Case {
    const char* what;
    bool selected;
    float scaleAfterEntry;  // 0: a page pauses the game
    bool poseExpected;
  };
  const Case cases[] = {
      {"selected at scale 10 (back to 1 at the catch)", true, -1, true},
      {"game paused meanwhile", false, 0, true},
      {"scale 10: done butchering after 1 s, walks home", false, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Mode(EnumMode::Hunt);
    Unit* u = Villager({0, 0, 10});
    u->ThisCollider->SetEnabled(false);
    u->ThisColliderHit->SetEnabled(false);
    if (c.selected) Select(u);
    u->SlotAnimal = pel::RefOf(Prey({0, 0, 11}));
    pel::Time::SetTimeScale(10);
    u->ChangeEnumMove(EnumMove::Get);
    if (c.selected) {
      EXPECT_FLOAT_EQ(pel::Time::timeScale(), 1);
    }
    if (c.scaleAfterEntry >= 0) pel::Time::SetTimeScale(c.scaleAfterEntry);

    RealSeconds(2.9f);
    EXPECT_FALSE(Pose(u, "解体中"));
    RealSeconds(0.2f);
    EXPECT_EQ(Pose(u, "解体中"), c.poseExpected);
    if (!c.poseExpected) {
      EXPECT_EQ(u->ThisEnumMove, EnumMove::GoVillage);
      RealSeconds(1);
      EXPECT_FALSE(Pose(u, "解体中"));
    }
  }
}

// A villager gone before the butcher pose is due is left alone.
TEST_F(VillagerStates, ButcherPoseOfADestroyedVillagerDoesNothing) {
  Mode(EnumMode::Hunt);
  Unit* u = Villager({0, 0, 10});
  u->ChangeEnumMove(EnumMove::Get);
  village->ListUnit.clear();
  pel::Destroy(pel::ObjectOf(u));
  RealSeconds(3.5f);
  SUCCEED();
}

// In the village a threat lights the row's lamp red with the angry voice; a
// talk and every later entry leave it off.
TEST_F(VillagerStates, ThreatLightsTheLampRedAndTheNextEntryTurnsItOff) {
  Mode(EnumMode::Village);
  struct Case {
    int partnerCompatibility;
    const char* pose;
    bool lamp;
  };
  for (Case c : {Case{1, "威嚇中", true}, Case{0, "会話中", false}}) {
    SCOPED_TRACE(c.pose);
    SetUp();
    Mode(EnumMode::Village);
    Unit* u = Villager(village->PosVillage + pel::Vec3{1, 0, 0}, {.compatibility = 0});
    Unit* partner = Villager(village->PosVillage + pel::Vec3{-1, 0, 0}, {.compatibility = c.partnerCompatibility});
    Table* row = pel::Clone(village->TableUnit, pel::ObjectOf(village->TableUnit)->parentObject());
    u->SlotTable = pel::RefOf(row);
    row->ThisRamp->enabled = !c.lamp;
    u->SlotUnit = pel::RefOf(partner);
    world->soundsPlayed.clear();

    u->ChangeEnumMove(EnumMove::Conversation);
    EXPECT_TRUE(Pose(u, c.pose));
    EXPECT_EQ(row->ThisRamp->enabled, c.lamp);
    if (c.lamp) {
      EXPECT_EQ(row->ThisRamp->color, (pel::Color{1, 0, 0, 1}));
    }
    Steps(2);
    bool anger = false;
    for (const std::string& s : world->soundsPlayed) anger = anger || s == "VoiceAnger";
    EXPECT_EQ(anger, c.lamp);

    u->SlotUnit.Reset();
    u->ChangeEnumMove(EnumMove::GoVillage);
    EXPECT_FALSE(row->ThisRamp->enabled);
  }
}

// Facing a point the villager stands on is no direction: no turn, and the
// per-step turn of a conversation leaves the heading alone too.
TEST_F(VillagerStates, FacingThePointItStandsOnKeepsTheHeading) {
  Mode(EnumMode::Village);
  const pel::Vec3 at = village->PosVillage + pel::Vec3{2, 0, 0};
  Unit* u = Villager(at, {.compatibility = 0});
  Unit* partner = Villager(at, {.compatibility = 0});
  // Two bodies on one spot would push each other apart.
  for (Unit* x : {u, partner}) {
    x->ThisCollider->SetEnabled(false);
    x->ThisColliderHit->SetEnabled(false);
  }
  const pel::Quat heading = pel::Euler(0, 40, 0);
  u->ThisTransform->localRotation = heading;
  u->SlotUnit = pel::RefOf(partner);
  u->ChangeEnumMove(EnumMove::Conversation);
  Steps(20);
  const pel::Quat q = u->ThisTransform->localRotation;
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_GT(std::fabs(pel::Dot(q, heading)), 0.9999f);
}

// ------------------------------------------------------------ forced move --

// 1 s of in-out cubic movement with both contact volumes off, then the next
// state's entry with them on again.
TEST_F(VillagerStates, ForcedMoveCarriesTheVillagerWithItsCollidersOffThenEntersTheNextState) {
  Mode(EnumMode::Village);
  Unit* u = Villager({0, 0, 0});
  const pel::Vec3 to{8, 0, 0};
  u->Move強制移動(to, EnumMove::GoVillage);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::Tween);
  EXPECT_TRUE(Pose(u, "移動中"));
  EXPECT_TRUE(Pose(u, "ダッシュ中"));
  EXPECT_FALSE(u->ThisCollider->enabled());
  EXPECT_FALSE(u->ThisColliderHit->enabled());

  RealSeconds(0.3f);  // a quarter of the way in time: little of the way in space
  EXPECT_LT(u->ThisTransform->position().x, 0.15f * to.x);
  EXPECT_GT(pel::Dot(u->ThisTransform->forward(), {1, 0, 0}), 0.99f);  // turned in 0.25 s
  RealSeconds(0.2f);
  EXPECT_NEAR(u->ThisTransform->position().x, 0.5f * to.x, 0.1f * to.x);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::Tween);
  EXPECT_FALSE(u->ThisCollider->enabled());

  RealSeconds(0.6f);  // arrived, and walking on at 1 unit a second for a few steps
  EXPECT_NEAR(FlatDistance(u->ThisTransform->position(), to), 0, 0.15f);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::GoVillage);
  EXPECT_TRUE(u->ThisCollider->enabled());
  EXPECT_TRUE(u->ThisColliderHit->enabled());
}

// A second move started while the first stands frozen (the game paused) wins:
// the first never completes in the middle of it.
TEST_F(VillagerStates, TheLatestForcedMoveWins) {
  Mode(EnumMode::Village);
  Unit* u = Villager({0, 0, 0});
  u->Move強制移動({10, 0, 0}, EnumMove::Nothing);
  RealSeconds(0.4f);
  pel::Time::SetTimeScale(0);
  RealSeconds(0.5f);
  const pel::Vec3 to{-6, 0, 4};
  u->Move強制移動(to, EnumMove::GoVillage);
  pel::Time::SetTimeScale(1);

  for (int i = 0; i < 48; ++i) {
    Steps(1);
    ASSERT_EQ(u->ThisEnumMove, EnumMove::Tween) << "step " << i;
    ASSERT_FALSE(u->ThisCollider->enabled()) << "step " << i;
  }
  RealSeconds(0.1f);
  EXPECT_NEAR(FlatDistance(u->ThisTransform->position(), to), 0, 0.15f);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::GoVillage);
  EXPECT_TRUE(u->ThisColliderHit->enabled());
}

// Exiled: its colliders are destroyed before it is sent off, during another
// move. It arrives and stays in Tween; nothing completes.
TEST_F(VillagerStates, AnExiledVillagerArrivesAndStaysInTween) {
  Mode(EnumMode::Village);
  Unit* u = Villager({0, 0, 0});
  u->Move強制移動({5, 0, 0}, EnumMove::GoVillage);
  RealSeconds(0.5f);
  world->scene.DestroyComponent(u->ThisCollider.Get());
  world->scene.DestroyComponent(u->ThisColliderHit.Get());
  Steps(1);
  if (u->ThisCollider || u->ThisColliderHit) GTEST_SKIP() << "a reference to a destroyed component still tests as set";
  const pel::Vec3 exile = village->PosVillage - pel::Vec3{0, 0, 100};
  u->Move強制移動(exile, EnumMove::GoVillage);
  RealSeconds(1.5f);
  EXPECT_NEAR(FlatDistance(u->ThisTransform->position(), exile), 0, 0.05f);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::Tween);
  EXPECT_TRUE(Pose(u, "ダッシュ中"));
}

// A villager destroyed on the way finishes nothing: its row keeps its lamp.
TEST_F(VillagerStates, AVillagerDestroyedDuringAForcedMoveFinishesNothing) {
  Mode(EnumMode::Village);
  Unit* u = Villager({0, 0, 0});
  Table* row = pel::Clone(village->TableUnit, pel::ObjectOf(village->TableUnit)->parentObject());
  u->SlotTable = pel::RefOf(row);
  row->ThisRamp->enabled = true;
  u->Move強制移動({5, 0, 0}, EnumMove::GoVillage);
  RealSeconds(0.5f);
  village->ListUnit.clear();
  pel::Destroy(pel::ObjectOf(u));
  RealSeconds(1);
  EXPECT_TRUE(row->ThisRamp->enabled);
}

}  // namespace
}  // namespace game::testing
