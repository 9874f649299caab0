// Contacts: the layers that meet, hits up to the felling one, what a carcass
// ignores, the selected hunter's markers, villagers meeting near the village
// centre, and the turn away from a block.
#include "game/animals/collider_touch.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/loop/clock.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/ui/button_sys.h"
#include "scene/world/physics_layers.h"
#include "tests/game/animals/ground_world.h"

namespace game::testing {
namespace {

using ContactTest = GroundWorld;

bool Shown(const void* component) { return pel::ObjectOf(component)->activeSelf(); }

TEST_F(ContactTest, TheVolumesKnowTheirLayersAndMeetOnlyTheBodiesThatMatter) {
  Unit* u = Villager({0, 0, 20});
  Animal* a = Beast({3, 0, 20});
  EXPECT_EQ(HitVolume(u)->ThisNameLayer, "TouchHit");
  EXPECT_EQ(CautionVolume(a)->ThisNameLayer, "TouchCaution");
  const scene::BlockParts& block = world->world.huntBlocks.at(0);
  EXPECT_EQ(block.object->GetComponent<ColliderTouch>()->ThisNameLayer, "TouchBlock");

  struct Pair {
    const char *a, *b;
    bool meet;
  };
  // Four pairs must meet and four must not, so a matrix that lets everything touch fails as surely
  // as one that blocks a needed contact.
  const Pair pairs[] = {{"TouchHit", "Unit", true},      {"TouchHit", "Animal", true},
                        {"TouchCaution", "Unit", true},  {"TouchBlock", "Unit", true},
                        {"TouchCaution", "Animal", false}, {"TouchBlock", "Animal", false},
                        {"TouchHit", "TouchCaution", false}, {"TouchHit", "TouchHit", false}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(world->physics.GetLayerCollision(pel::LayerMask::NameToLayer(p.a), pel::LayerMask::NameToLayer(p.b)), p.meet)
        << p.a << " / " << p.b;
  }
}

TEST_F(ContactTest, AHunterWalkingIntoAnAnimalHitsItThroughThePhysics) {
  Unit* u = Villager({0, 0, 20});
  // Starts 0.6 units ahead of the hunter, close enough for the volumes to meet within a few
  // frames. Toughness 3 keeps the animal alive after one hit, so Caution can be seen instead of
  // Death.
  Animal* a = Beast({0, 0, 20.6f}, 5, 5, 3, 3);
  Frames(3);
  EXPECT_EQ(a->intDamage, 1);
  EXPECT_EQ(u->SlotAnimal.Get(), a);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::Caution);
  EXPECT_EQ(a->SlotUnitCaution.Get(), u);
}

TEST_F(ContactTest, AToughnessThreeAnimalTakesTwoHitsAndFallsAtTheThird) {
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected ? "selected hunter" : "another hunter");
    // Builds a new world for each pass, as a catch changes the selection, the success list and the
    // meat. Pointers from the pass before are dead after this call.
    SetUp();
    Unit* hunter = Villager({0, 0, 20});
    // Stands 8 units off, so one villager is still hunting when the other makes its catch.
    Unit* watcher = Villager({8, 0, 20});
    Animal* a = Beast({0, 0, 23}, 5, 5, 3, 3);
    Hunt().SlotUnitSelect = pel::RefOf(selected ? hunter : watcher);
    ColliderTouch& touch = *HitVolume(hunter);

    for (int hit = 1; hit <= 2; ++hit) {
      // A raised time scale and an emptied sound list make each hit prove its own effect: only the
      // selected hunter's hit brings 10 back to 1 and adds VoiceAnger, while Hit is heard in both
      // passes.
      pel::Time::SetTimeScale(10);
      world->soundsPlayed.clear();
      // The handler is called directly, so the test decides the number of hits. The hunter is 3
      // units away, and the count after the next frame shows that physics added none.
      touch.OnTriggerEnter(*a->ThisCollider);
      Frames(1);
      EXPECT_EQ(a->intDamage, hit);
      EXPECT_EQ(a->ThisEnumMove, EnumMove::Caution);
      EXPECT_EQ(a->SlotUnitCaution.Get(), hunter);
      EXPECT_EQ(hunter->SlotAnimal.Get(), a);
      EXPECT_TRUE(Heard("Hit"));
      EXPECT_EQ(Heard("VoiceAnger"), selected);
      EXPECT_EQ(pel::Time::timeScale(), selected ? 1.0f : 10.0f);
    }
    EXPECT_EQ(TutorialAsked(EnumTutorial::Hit), selected);
    EXPECT_EQ(Hunt().intMeatGet, 0);

    // Damage goes from 2 to 3 and reaches the toughness, so this contact is a catch. No frame runs
    // after it, as the checks below look at the state the handler itself leaves.
    touch.OnTriggerEnter(*a->ThisCollider);
    EXPECT_EQ(hunter->ThisEnumMove, EnumMove::Get);
    EXPECT_EQ(hunter->SlotAnimal.Get(), a);
    EXPECT_FALSE(hunter->ThisCollider->enabled());
    EXPECT_FALSE(hunter->ThisColliderHit->enabled());
    ASSERT_EQ(Hunt().ListUnitSuccess.size(), 1u);
    EXPECT_EQ(Hunt().ListUnitSuccess[0].Get(), hunter);
    EXPECT_EQ(a->ThisEnumMove, EnumMove::Death);
    EXPECT_TRUE(a->ThisAnimator->GetBool(pel::AnimParam::kDeath));
    EXPECT_TRUE(world->scene.ComponentDestroyPending(a->ThisCollider.Get()));
    EXPECT_TRUE(world->scene.ComponentDestroyPending(a->ThisColliderCaution.Get()));
    ASSERT_EQ(Hunt().ListAnimalIgnore.size(), 1u);
    EXPECT_EQ(Hunt().ListAnimalIgnore[0].Get(), a);
    EXPECT_EQ(Hunt().intMeatGet, 1);
    EXPECT_EQ(M().NumMeat->Text(), "1 +1");
    EXPECT_EQ(TutorialAsked(EnumTutorial::Get), selected);
    // The selection moves on to the one still hunting.
    EXPECT_EQ(Hunt().SlotUnitSelect.Get(), watcher);
  }
}

TEST_F(ContactTest, AFelledAnimalTakesNoMoreHitsNorAlarms) {
  Unit* first = Villager({0, 0, 20});
  Unit* second = Villager({0.5f, 0, 22.4f});
  // Toughness 1 makes the first strike the felling one, so the two contacts after it meet a
  // carcass.
  Animal* a = Beast({0.5f, 0, 23}, 5, 5, 3, 1);
  Hunt().SlotUnitSelect = pel::RefOf(second);

  // Both strikes in the same physics step: the body is still there for the second.
  HitVolume(first)->OnTriggerEnter(*a->ThisCollider);
  HitVolume(second)->OnTriggerEnter(*a->ThisCollider);
  // The alarm must not pull a dead animal back to Caution or give it a hunter to watch.
  CautionVolume(a)->OnTriggerEnter(*second->ThisCollider);
  EXPECT_EQ(Hunt().intMeatGet, 1);
  EXPECT_EQ(Hunt().ListUnitSuccess.size(), 1u);
  EXPECT_EQ(a->intDamage, 1);
  EXPECT_NE(second->ThisEnumMove, EnumMove::Get);
  EXPECT_FALSE(second->SlotAnimal);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::Death);
  EXPECT_FALSE(a->SlotUnitCaution);

  // Nor later, with the second hunter standing in it.
  Frames(30);
  EXPECT_EQ(Hunt().intMeatGet, 1);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::Death);
}

TEST_F(ContactTest, TheSelectedHuntersMarkersFollowItToTheAnimalItStrikes) {
  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected ? "selected hunter" : "another hunter");
    SetUp();
    Unit* hunter = Villager({0, 0, 20});
    Unit* other = Villager({8, 0, 20});
    Animal* prey = Beast({-5, 0, 25});
    Animal* struck = Beast({0, 0, 23}, 5, 5, 3, 3);
    Hunt().SlotUnitSelect = pel::RefOf(selected ? hunter : other);
    hunter->SlotAnimal = pel::RefOf(prey);
    // Only the selected hunter locks on, which leaves the shared lock marker without a target in
    // the other pass. The last check relies on that.
    if (selected) hunter->LockAnimal();

    HitVolume(hunter)->OnTriggerEnter(*struck->ThisCollider);
    EXPECT_EQ(hunter->SlotAnimal.Get(), struck);
    if (selected) {
      EXPECT_EQ(Hunt().FollowLockAnimal->SlotTransformFollow.Get(), struck->ThisTransform);
      EXPECT_EQ(Hunt().FollowParaAnimal->SlotTransformFollow.Get(), struck->ThisPos頭上);
      EXPECT_TRUE(Shown(Hunt().FollowLockAnimal));
      EXPECT_EQ(Hunt().FollowParaAnimal->ArrayIconA[0]->color, Hunt().ColorGaugeFill);  // the new prey's hit
    } else {
      EXPECT_FALSE(Hunt().FollowLockAnimal->SlotTransformFollow);
    }
  }
}

TEST_F(ContactTest, TheLastCatchesHideTheSwitchThenTheSelectionAndTheGauge) {
  struct Case {
    int villagers;
    bool switchShown, selectionShown;
  };
  // The catch takes one hunter out. Of 3 villagers 2 remain and can be switched between; of 2 one
  // remains, so the switch goes; of 1 none remains, so the selection marker and the gauge go too.
  const Case cases[] = {{3, true, true}, {2, false, true}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.villagers << " villagers");
    SetUp();
    std::vector<Unit*> units;
    for (int i = 0; i < c.villagers; ++i) units.push_back(Villager({8.0f * i, 0, 20}));
    Animal* a = Beast({0, 0, 23}, 5, 5, 3, 1);
    Hunt().SlotUnitSelect = pel::RefOf(units[0]);
    // All three are forced visible first, so a hidden one was hidden by the catch and not by the
    // start-up state.
    for (const void* w : {static_cast<const void*>(Hunt().ButtonSwichSelect), static_cast<const void*>(Hunt().FollowSelectUnit),
                          static_cast<const void*>(Hunt().FollowParameter)})
      pel::ObjectOf(w)->SetActive(true);

    HitVolume(units[0])->OnTriggerEnter(*a->ThisCollider);
    EXPECT_EQ(Shown(Hunt().ButtonSwichSelect), c.switchShown);
    EXPECT_EQ(Shown(Hunt().FollowSelectUnit), c.selectionShown);
    // The gauge otherwise shows what the selected hunter's state asks for.
    if (!c.selectionShown) {
      EXPECT_FALSE(Shown(Hunt().FollowParameter));
    }
  }
}

TEST_F(ContactTest, VillagersMeetingNearTheVillageCentreTalkOrTurnAway) {
  enum Outcome { Talk, TurnAway, Nothing };
  struct Case {
    const char* what;
    EnumMode mode;
    int rankA, rankB, compatA, compatB;
    float fromCentre;  // of the other villager
    bool aTalking;
    Outcome outcome;
  };
  // The limit is open at 7.5: 7.4 still counts as near, 7.5 does not. The newcomers differ from
  // the first case only in rank, 0 instead of 1, so the rank alone turns the talk into a turn
  // away.
  const Case cases[] = {
      {"same temperament", EnumMode::Village, 1, 1, 2, 2, 1, false, Talk},
      {"two newcomers", EnumMode::Village, 0, 0, 2, 2, 1, false, TurnAway},
      {"at 7.4 units", EnumMode::Village, 1, 1, 2, 2, 7.4f, false, Talk},
      {"at 7.5 units", EnumMode::Village, 1, 1, 2, 2, 7.5f, false, Nothing},
      {"on a hunt", EnumMode::Hunt, 1, 1, 2, 2, 1, false, Nothing},
      {"already talking", EnumMode::Village, 0, 0, 2, 2, 1, true, Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    M().CameraSys->SlotEnumMode = c.mode;
    const pel::Vec3 centre = Village().PosVillage;
    Unit* a = Villager(centre + pel::Vec3{c.fromCentre - 0.6f, 0, 0}, c.rankA, c.compatA);
    // fromCentre places the other villager, and a stands 0.6 nearer. In the 7.5 case a is at 6.9,
    // inside the limit, and still nothing happens, so the distance of the body touched decides.
    Unit* b = Villager(centre + pel::Vec3{c.fromCentre, 0, 0}, c.rankB, c.compatB);
    // The ranks of 0 would bring a turn away, so this case shows that a running conversation takes
    // precedence.
    if (c.aTalking) a->ThisEnumMove = EnumMove::Conversation;
    const pel::Quat facing = a->ThisTransform->localRotation;

    HitVolume(a)->OnTriggerEnter(*b->ThisCollider);
    if (c.outcome == Talk) {
      EXPECT_EQ(a->ThisEnumMove, EnumMove::Conversation);
      EXPECT_EQ(b->ThisEnumMove, EnumMove::Conversation);
      EXPECT_EQ(a->SlotUnit.Get(), b);
      EXPECT_EQ(b->SlotUnit.Get(), a);
      // The other's own report then finds both talking and changes nothing.
      HitVolume(b)->OnTriggerEnter(*a->ThisCollider);
      EXPECT_EQ(a->SlotUnit.Get(), b);
      EXPECT_EQ(b->SlotUnit.Get(), a);
    } else {
      // Tween is what Villager() starts with, so here it means unchanged. A turn away shows only
      // in an active TweenTurn, not in the move.
      EXPECT_EQ(a->ThisEnumMove, c.aTalking ? EnumMove::Conversation : EnumMove::Tween);
      EXPECT_EQ(b->ThisEnumMove, EnumMove::Tween);
      EXPECT_FALSE(b->SlotUnit);
      EXPECT_EQ(a->TweenTurn.IsActive(), c.outcome == TurnAway);
      if (c.outcome == Nothing) {
        EXPECT_EQ(a->ThisTransform->localRotation, facing);
      }
    }
  }
}

TEST_F(ContactTest, ABlockTurnsAVillagerAlongTheLineThroughTheBlockAndTheOrigin) {
  struct Case {
    pel::Vec3 villager, block;
    bool turns;
    pel::Vec3 facing;
  };
  // The expected facing runs against the villager's own offset along the block's direction. For
  // the block at (6,0,0) a villager at (3,0,3) has +3 on that line and faces (-1,0,0). At (5,0,0)
  // with the block on the z axis the offset is 0, so no turn starts.
  const Case cases[] = {
      {{1, 0, 5}, {0, 0, 10}, true, {0, 0, -1}},   // towards the origin
      {{1, 0, -5}, {0, 0, 10}, true, {0, 0, 1}},   // the other way
      {{3, 0, 3}, {6, 0, 0}, true, {-1, 0, 0}},
      {{5, 0, 0}, {0, 0, 10}, false, {0, 0, 1}},   // along the wall: no facing, none taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "villager " << c.villager.x << "," << c.villager.z);
    SetUp();
    Unit* u = Villager(c.villager);
    scene::BlockParts block = scene::AddBlock(world->scene, nullptr, "TestBlock", c.block, {1, 1, 1});
    auto* touch = block.object->AddComponent<ColliderTouch>();
    touch->Manager = &M();
    touch->Start();
    touch->OnTriggerEnter(*u->ThisCollider);
    EXPECT_EQ(u->TweenTurn.IsActive(), c.turns);
    // The helper kills the tween at its end, so IsActive has to be read before this call. Without
    // a turn the villager still faces +z, as Villager() set it.
    const pel::Vec3 f = FacingAfterTurn(u->TweenTurn, u->ThisTransform);
    EXPECT_NEAR(f.x, c.facing.x, 1e-4f);
    EXPECT_NEAR(f.z, c.facing.z, 1e-4f);
    EXPECT_EQ(u->ThisTransform->position(), c.villager);  // a turn, not a move
  }
}

}  // namespace
}  // namespace game::testing
