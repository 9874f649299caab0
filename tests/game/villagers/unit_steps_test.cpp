// A villager's step behaviour: the chase's speed and stamina, the rest, the
// prey choice, butchering and the meat carried home, the walk to its spot and
// the conversation's time-outs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/math.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_world.h"
#include "tests/game/villagers/villager_world.h"

namespace game::testing {
namespace {

using VillagerSteps = VillagerWorld;

TEST_F(VillagerSteps, StaminaLimitRunsFromFiveAndAHalfToTenSeconds) {
  Unit* u = Villager({0, 0, 10});
  for (auto [stamina, seconds] : {std::pair{0, 5.5f}, {5, 6.0f}, {8, 7.5f}, {9, 10.0f}}) {
    SetParameter(u->ArrayParameter, EnumParameter::Stamina, stamina);
    EXPECT_FLOAT_EQ(u->floatStaminaLimit(), seconds) << "stamina " << stamina;
  }
}

// The spot's circle has the radius of the place in the hierarchy plus one; a
// villager outside the list stands at the centre. Each call draws anew.
TEST_F(VillagerSteps, SpotLiesOnACircleSizedByTheHierarchyPlace) {
  village->PosVillage = {2, 0.5f, -10};
  Unit* units[] = {Villager({}), Villager({}), Villager({})};
  Unit* outsider = Villager({});
  village->ListUnit.pop_back();
  for (int i = 0; i < 3; ++i) {
    std::set<float> xs;
    for (int k = 0; k < 12; ++k) {
      pel::Vec3 p = units[i]->CheckPos居場所();
      EXPECT_NEAR(FlatDistance(p, village->PosVillage), i + 1.0f, 1e-4f) << "place " << i;
      EXPECT_FLOAT_EQ(p.y, village->PosVillage.y);
      xs.insert(p.x);
    }
    EXPECT_GT(xs.size(), 6u) << "a fresh point each call";
  }
  EXPECT_EQ(outsider->CheckPos居場所(), village->PosVillage);
}

// Running after its prey a villager covers Dash x 0.1 + 2 units a second.
TEST_F(VillagerSteps, ChaseSpeedGrowsWithDash) {
  for (auto [dash, speed] : {std::pair{0, 2.0f}, {9, 2.9f}}) {
    SCOPED_TRACE(dash);
    SetUp();
    Mode(EnumMode::Hunt);
    Unit* u = Villager({0, 0, 8}, {.dash = dash});
    u->ThisColliderHit->SetEnabled(false);
    u->SlotAnimal = pel::RefOf(Prey({0, 0, 30}));
    u->ChangeEnumMove(EnumMove::Chase);
    const pel::Vec3 from = u->ThisTransform->position();
    RealSeconds(1);
    EXPECT_EQ(u->ThisEnumMove, EnumMove::Chase);
    EXPECT_NEAR(FlatDistance(u->ThisTransform->position(), from), speed, 0.03f);
  }
}

// The chase ends in a rest once floatStaminaLimit() has passed; the rest gauge
// fills to its mark 0.3 in 3 s, then the stamina is whole again.
TEST_F(VillagerSteps, ChasePassesTheStaminaLimitThenRestsThreeSeconds) {
  for (auto [stamina, limit] : {std::pair{0, 5.5f}, {9, 10.0f}}) {
    SCOPED_TRACE(stamina);
    SetUp();
    Mode(EnumMode::Hunt);
    Unit* u = Villager({-15, 0, 6}, {.stamina = stamina});
    u->ThisColliderHit->SetEnabled(false);
    Select(u);
    u->SlotAnimal = pel::RefOf(Prey({-15, 0, 31}));
    u->LockAnimal();
    u->ChangeEnumMove(EnumMove::Chase);

    RealSeconds(limit - 0.1f);
    ASSERT_EQ(u->ThisEnumMove, EnumMove::Chase);
    EXPECT_NEAR(Gauge(), (limit - 0.1f) * 0.1f, 0.003f);
    EXPECT_TRUE(Shown(hunt->FollowLockAnimal));
    // A re-aim every 5 to 7 s resets the poses; the sprint keeps its dust.
    EXPECT_TRUE(u->ThisParticleDash->IsEmitting());

    RealSeconds(0.2f);
    ASSERT_EQ(u->ThisEnumMove, EnumMove::Rest);
    EXPECT_FALSE(u->SlotAnimal);
    EXPECT_TRUE(Pose(u, "休憩中"));
    EXPECT_FALSE(Pose(u, "ダッシュ中"));
    EXPECT_FALSE(Shown(hunt->FollowLockAnimal));
    EXPECT_FALSE(Shown(hunt->FollowLine));
    EXPECT_FALSE(Shown(hunt->FollowParaAnimal));
    EXPECT_TRUE(m->SoundSys->LoopRest->activeSelf());
    EXPECT_FALSE(m->SoundSys->LoopChase->activeSelf());
    EXPECT_FLOAT_EQ(GaugeLimit(), 0.3f);
    const pel::Vec3 resting = u->ThisTransform->position();

    RealSeconds(2.8f);
    EXPECT_EQ(u->ThisEnumMove, EnumMove::Rest);
    EXPECT_NEAR(Gauge(), 0.28f, 0.01f);
    EXPECT_NEAR(FlatDistance(u->ThisTransform->position(), resting), 0, 0.01f);
    RealSeconds(0.2f);
    EXPECT_NE(u->ThisEnumMove, EnumMove::Rest);
    EXPECT_FLOAT_EQ(u->floatStamina, 0);
  }
}

// Only the selected hunter shows its prey's markers, named after the kind.
TEST_F(VillagerSteps, PreyMarkersFollowTheSelectedHuntersPreyOnly) {
  Mode(EnumMode::Hunt);
  Unit* other = Villager({4, 0, 10});
  Unit* selected = Villager({-4, 0, 10});
  Select(selected);
  Animal* prey = Prey({0, 0, 20}, EnumAnimal::AncientBison);
  other->SlotAnimal = pel::RefOf(prey);
  other->LockAnimal();
  EXPECT_FALSE(Shown(hunt->FollowLockAnimal));
  EXPECT_FALSE(Shown(hunt->FollowParaAnimal));

  selected->SlotAnimal = pel::RefOf(prey);
  selected->LockAnimal();
  EXPECT_TRUE(Shown(hunt->FollowLockAnimal));
  EXPECT_TRUE(Shown(hunt->FollowLine));
  EXPECT_TRUE(Shown(hunt->FollowParaAnimal));
  EXPECT_EQ(hunt->FollowLockAnimal->SlotTransformFollow.Get(), prey->ThisTransform);
  EXPECT_EQ(hunt->FollowLine->SlotTransformFollow.Get(), prey->ThisTransform);
  EXPECT_EQ(hunt->FollowParaAnimal->SlotTransformFollow.Get(), prey->ThisPos頭上);
  EXPECT_EQ(hunt->FollowParaAnimal->ThisText->Text(),
            m->CsvSys->ArrayAnimalName[static_cast<size_t>(ToInt(EnumAnimal::AncientBison))]);

  other->OutLockAnimal();
  EXPECT_TRUE(Shown(hunt->FollowLockAnimal));
  selected->OutLockAnimal();
  EXPECT_FALSE(Shown(hunt->FollowLockAnimal));
  EXPECT_FALSE(Shown(hunt->FollowLine));
  EXPECT_FALSE(Shown(hunt->FollowParaAnimal));
  EXPECT_FALSE(hunt->FollowLockAnimal->SlotTransformFollow);
}

// A villager without prey picks one of the hunted animals at random, never an
// excluded one, and starts watching it.
TEST_F(VillagerSteps, APreyIsPickedAmongTheTargetsOnly) {
  Mode(EnumMode::Hunt);
  Animal* excluded = Prey({-10, 0, 25});
  Animal* a = Prey({0, 0, 25});
  Animal* b = Prey({10, 0, 25});
  hunt->ListAnimalIgnore.push_back(pel::RefOf(excluded));
  std::vector<Unit*> hunters;
  for (int i = 0; i < 16; ++i) {
    Unit* u = Villager({-8.0f + i, 0, 9});
    u->ThisColliderHit->SetEnabled(false);
    u->ThisEnumMove = EnumMove::Nothing;
    hunters.push_back(u);
  }
  Select(hunters[0]);
  Steps(1);
  std::set<Animal*> picked;
  for (Unit* u : hunters) {
    ASSERT_EQ(u->ThisEnumMove, EnumMove::Observation);
    picked.insert(u->SlotAnimal.Get());
  }
  EXPECT_EQ(picked, (std::set<Animal*>{a, b}));
  EXPECT_EQ(hunt->FollowLockAnimal->SlotTransformFollow.Get(), hunters[0]->SlotAnimal->ThisTransform);
}

// A prey that vanishes mid-chase is replaced at the next step; the stamina
// spent so far stays spent.
TEST_F(VillagerSteps, APreyThatVanishesMidChaseIsReplacedAndTheStaminaCountGoesOn) {
  Mode(EnumMode::Hunt);
  Unit* u = Villager({0, 0, 8});
  u->ThisColliderHit->SetEnabled(false);
  Animal* first = Prey({0, 0, 30});
  Prey({12, 0, 30});
  u->SlotAnimal = pel::RefOf(first);
  u->ChangeEnumMove(EnumMove::Chase);
  RealSeconds(2);
  hunt->ListAnimal.erase(hunt->ListAnimal.begin());
  pel::Destroy(pel::ObjectOf(first));
  Steps(1);  // gone at the end of this frame
  const float spent = u->floatStamina;
  EXPECT_GT(spent, 1.9f);
  Steps(1);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::Observation);
  ASSERT_TRUE(u->SlotAnimal);
  EXPECT_FLOAT_EQ(u->floatStamina, spent);
}

// A villager in Nothing still holding a prey lets it go at the next step.
TEST_F(VillagerSteps, NothingWithAPreyFromBeforeLetsItGo) {
  Mode(EnumMode::Hunt);
  Unit* u = Villager({0, 0, 8});
  u->SlotAnimal = pel::RefOf(Prey({0, 0, 30}));
  u->ThisEnumMove = EnumMove::Nothing;
  Steps(1);
  EXPECT_FALSE(u->SlotAnimal);
  EXPECT_EQ(u->ThisEnumMove, EnumMove::Nothing);
}

// No target left: the hunt ends and everyone goes home.
TEST_F(VillagerSteps, NoTargetLeftEndsTheHunt) {
  Mode(EnumMode::Hunt);
  Unit* u = Villager({0, 0, 8});
  hunt->ListAnimalIgnore.push_back(pel::RefOf(Prey({0, 0, 30})));
  u->ThisEnumMove = EnumMove::Nothing;
  Steps(1);
  EXPECT_EQ(m->CameraSys->SlotEnumMode, EnumMode::Village);
}

// Ten seconds of butchering, then home with the meat in both raised hands;
// the carcass goes. A carcass already gone changes nothing of that.
TEST_F(VillagerSteps, AfterTenSecondsOfButcheringTheHunterCarriesTheMeatHome) {
  for (bool carcassGone : {false, true}) {
    SCOPED_TRACE(carcassGone ? "carcass already gone" : "carcass there");
    SetUp();
    Mode(EnumMode::Hunt);
    Unit* u = Villager({0, 0, 12});
    Villager({5, 0, 12});  // still hunting: the hunt goes on
    Animal* prey = Prey({0, 0, 13});
    const pel::Ref<Animal> carcass = pel::RefOf(prey);
    // As after the catch: both contact volumes off.
    u->ThisCollider->SetEnabled(false);
    u->ThisColliderHit->SetEnabled(false);
    u->SlotAnimal = carcass;
    u->ChangeEnumMove(EnumMove::Get);
    if (carcassGone) {
      hunt->ListAnimal.clear();
      pel::Destroy(pel::ObjectOf(prey));
    }
    RealSeconds(9.9f);
    EXPECT_EQ(u->ThisEnumMove, EnumMove::Get);
    EXPECT_FALSE(u->SlotTransItem);

    RealSeconds(0.2f);
    ASSERT_EQ(u->ThisEnumMove, EnumMove::GoVillage);
    EXPECT_TRUE(Pose(u, "移動中"));
    EXPECT_FALSE(Pose(u, "解体中"));
    ASSERT_TRUE(u->SlotTransItem);
    EXPECT_EQ(u->SlotTransItem->parent(), u->ThisTransform);
    EXPECT_EQ(u->ThisIKController->rightHandAnchor.Get(), u->ThisPosHandsUpRight);
    EXPECT_EQ(u->ThisIKController->leftHandAnchor.Get(), u->ThisPosHandsUpLeft);
    EXPECT_TRUE(hunt->ListAnimal.empty());
    EXPECT_EQ(m->CameraSys->SlotEnumMode, EnumMode::Hunt);
    Steps(1);
    EXPECT_FALSE(carcass);

    RealSeconds(1.2f);  // turned towards the village, walking at 1 unit a second
    EXPECT_LT(u->ThisTransform->forward().z, -0.9f);
    u->RemoveItem();
    EXPECT_FALSE(u->SlotTransItem);
    EXPECT_FALSE(u->ThisIKController->rightHandAnchor);
    EXPECT_FALSE(u->ThisIKController->leftHandAnchor);
  }
}

// The last hunter without a catch ends the hunt when it carries its catch off.
TEST_F(VillagerSteps, TheLastCatchCarriedOffEndsTheHunt) {
  Mode(EnumMode::Hunt);
  Unit* u = Villager({0, 0, 12});
  u->ThisCollider->SetEnabled(false);
  u->ThisColliderHit->SetEnabled(false);
  hunt->ListUnitSuccess.push_back(pel::RefOf(u));
  u->SlotAnimal = pel::RefOf(Prey({0, 0, 13}));
  u->ChangeEnumMove(EnumMove::Get);
  RealSeconds(10.2f);
  EXPECT_EQ(m->CameraSys->SlotEnumMode, EnumMode::Village);
}

// Far from the village a walker re-aims at the centre every 5-7 s with one
// running step; near it, a walker reaches Free only within 1 unit of a fresh
// spot, and re-aims at that spot otherwise.
TEST_F(VillagerSteps, GoingHomeReAimsAtEachCheck) {
  Mode(EnumMode::Village);
  const pel::Vec3 c = village->PosVillage;
  Unit* far = Villager(c + pel::Vec3{0, 0, 35});
  Unit* wide = Villager(c + pel::Vec3{0, 0, -6});  // second place: its spots lie 2 units out
  Unit* outsider = Villager(c + pel::Vec3{0.3f, 0, 0.6f});
  village->ListUnit.pop_back();  // its spot is the centre itself
  for (Unit* u : {far, wide, outsider}) {
    u->ThisColliderHit->SetEnabled(false);
    u->ThisTransform->localRotation = pel::Euler(0, 180, 0);
    u->ThisEnumMove = EnumMove::GoVillage;
    u->floatTimeCount = 0;
    u->floatTimeCheck = 1.01f;
  }
  const pel::Vec3 start = far->ThisTransform->position();
  RealSeconds(1);
  EXPECT_NEAR(FlatDistance(far->ThisTransform->position(), start), 1.0f, 0.02f);
  EXPECT_FALSE(Pose(far, "ダッシュ中"));

  Steps(1);
  EXPECT_NEAR(FlatDistance(far->ThisTransform->position(), start), 1.0f + 2.0f * kStep, 0.02f);
  EXPECT_TRUE(Pose(far, "ダッシュ中"));
  EXPECT_EQ(far->ThisEnumMove, EnumMove::GoVillage);
  EXPECT_LT(far->floatTimeCount, 0.01f);
  EXPECT_GE(far->floatTimeCheck, 5);
  EXPECT_LE(far->floatTimeCheck, 7);

  EXPECT_EQ(wide->ThisEnumMove, EnumMove::GoVillage);
  EXPECT_FALSE(Pose(wide, "ダッシュ中"));
  EXPECT_LT(wide->floatTimeCount, 0.01f);
  EXPECT_EQ(outsider->ThisEnumMove, EnumMove::Free);
  EXPECT_TRUE(Pose(outsider, "ダンス中"));
}

// Talkers of one temperament part after 10 - D seconds; one whose partner is
// gone leaves at its next step.
TEST_F(VillagerSteps, ConversationsEndAfterTenMinusDiscernmentOrWhenThePartnerIsGone) {
  Mode(EnumMode::Village);
  const pel::Vec3 c = village->PosVillage;
  Unit* a = Villager(c + pel::Vec3{1, 0, 0}, {.discernment = 9});
  Unit* b = Villager(c + pel::Vec3{-1, 0, 0}, {.discernment = 0});
  Unit* lonely = Villager(c + pel::Vec3{0, 0, 3}, {.discernment = 0});
  Unit* leaving = Villager(c + pel::Vec3{0, 0, 5}, {.discernment = 0});
  for (Unit* u : {a, b, lonely, leaving}) u->ThisColliderHit->SetEnabled(false);
  a->SlotUnit = pel::RefOf(b);
  b->SlotUnit = pel::RefOf(a);
  a->ChangeEnumMove(EnumMove::Conversation);
  b->ChangeEnumMove(EnumMove::Conversation);
  lonely->SlotUnit = pel::RefOf(leaving);
  lonely->ChangeEnumMove(EnumMove::Conversation);

  RealSeconds(0.5f);
  village->ListUnit.pop_back();
  pel::Destroy(pel::ObjectOf(leaving));
  Steps(2);
  EXPECT_EQ(lonely->ThisEnumMove, EnumMove::GoVillage);

  RealSeconds(0.35f);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::Conversation);
  EXPECT_EQ(b->ThisEnumMove, EnumMove::Conversation);
  RealSeconds(0.2f);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::GoVillage);
  EXPECT_EQ(b->ThisEnumMove, EnumMove::GoVillage);
  EXPECT_FALSE(a->SlotUnit);
  EXPECT_FALSE(b->SlotUnit);
}

}  // namespace
}  // namespace game::testing
