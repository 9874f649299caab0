// The prey's behaviour step: flight and its end at 5 m, turn-aways, fatigue,
// wounds, the habitat it roams, the widget's icon rows and exclusion markers.
#include "game/animals/animal.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/loop/clock.h"
#include "engine/ui/image.h"
#include "tests/game/animals/ground_world.h"

namespace game::testing {
namespace {

// The physics world is stepped by the same interval the behaviour step counts, so one FixedUpdate
// and one Step move an animal by speed * kStep.
constexpr float kStep = pel::Clock::kFixedStep;

pel::Vec3 Flat(pel::Vec3 v) { return pel::Vec3{v.x, 0, v.z}.Normalized(); }

// Compares by component with a tolerance, since facings come out of a turn's rotation and carry
// rounding error.
void ExpectDirection(pel::Vec3 actual, pel::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

using AnimalTest = GroundWorld;

TEST_F(AnimalTest, FleeSpeedFollowsDashFatigueWoundsAndTheGroundSetting) {
  struct Case {
    int dash, toughness, damage;
    bool tired, slowed;
    float speed;
  };
  // The speeds follow (3 + dash / 10) * (0.5 + 0.5 * (1 - damage / toughness)), halved when tired
  // and quartered on slowed ground. Dash 5 with one hit of two gives 3.5 * 0.75 = 2.625, and
  // tiredness brings that to 1.3125. Even with toughness nearly gone, wounds alone leave more than
  // half the speed.
  const Case cases[] = {
      {5, 2, 0, false, false, 3.5f},     // unhurt and rested
      {5, 2, 1, false, false, 2.625f},   // one hit of two
      {5, 2, 1, true, false, 1.3125f},   // tired as well
      {5, 3, 2, false, false, 3.5f * (0.5f + 0.5f / 3)},
      {0, 1, 0, false, true, 0.75f},     // the ground's quarter speed
      {9, 4, 3, true, true, 3.9f * 0.5f * 0.625f * 0.25f},
  };
  // One animal serves all the cases, so each pass must write every input the speed depends on, the
  // ground setting included.
  Animal* a = Beast({0, 0, 20});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dash " << c.dash << " toughness " << c.toughness << " damage " << c.damage);
    SetParameter(a->ArrayParameter, EnumParameter::Dash, c.dash);
    SetParameter(a->ArrayParameter, EnumParameter::Toughness, c.toughness);
    a->intDamage = c.damage;
    a->boolFatigue = c.tired;
    Hunt().boolAnimalSpeedDown = c.slowed;
    EXPECT_FLOAT_EQ(a->FloatSpeedEscape(), c.speed);
  }
}

TEST_F(AnimalTest, AFleeingAnimalRunsAtItsFleeSpeedUntilTheVillagerIsBeyondFiveMetres) {
  struct Case {
    pel::Vec3 villager;
    bool fleeing;
  };
  // Squared distance exactly 25 still counts as within 5 m.
  const Case cases[] = {{{3, 0, 24}, true}, {{3, 0, 24.001f}, false}, {{0, 0, 15}, true}, {{0, 0, 30}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "villager at z " << c.villager.z);
    // Runs the fixture's setup again on top of the run gtest makes, so each case gets its own
    // animal and villager; pointers from the previous pass are not used again.
    SetUp();
    Animal* a = Beast({0, 0, 20});
    Unit* u = Bystander(c.villager);
    a->ThisEnumMove = EnumMove::Caution;
    a->SlotUnitCaution = pel::RefOf(u);
    // Set by hand because the state is written directly instead of through SetCaution. The check
    // on the ended flight needs the flag to be on beforehand.
    a->ThisAnimator->SetBool(pel::AnimParam::kDash, true);
    // Half a second is below even the 1 s wait of discernment 9, so no turn-away interrupts the
    // run forward.
    a->floatTimeCount = 0.5f;
    a->FixedUpdate();
    // FixedUpdate only prepares the move; the position changes when physics steps, so displacement
    // has to be read after this.
    world->physics.Step(kStep);
    const pel::Vec3 moved = a->ThisTransform->position() - pel::Vec3{0, 0, 20};
    if (c.fleeing) {
      EXPECT_EQ(a->ThisEnumMove, EnumMove::Caution);
      EXPECT_FLOAT_EQ(a->floatTimeCount, 0.5f + kStep);
      EXPECT_NEAR(moved.z, a->FloatSpeedEscape() * kStep, 1e-4f);  // along its facing, +z
      EXPECT_NEAR(moved.x, 0, 1e-5f);
      EXPECT_EQ(a->intStamina, 0);
    } else {
      EXPECT_EQ(a->ThisEnumMove, EnumMove::Nothing);
      EXPECT_FALSE(a->SlotUnitCaution);
      EXPECT_EQ(a->floatTimeCount, 0);
      EXPECT_EQ(a->intStamina, 1);
      EXPECT_NEAR(moved.z, 0, 1e-5f);  // the flight ends in place
      // The dash pose stays until the next re-steer.
      EXPECT_TRUE(a->ThisAnimator->GetBool(pel::AnimParam::kDash));
    }
  }
}

TEST_F(AnimalTest, AFleeingAnimalTurnsAwayEveryTenMinusDiscernmentSeconds) {
  struct Case {
    int discernment;
    float before;  // seconds counted before the step
    bool turns;
  };
  // The limit is 10 - discernment seconds, compared after the step's time is added. At discernment
  // 9 the limit is 1 s: 0.97 plus one step stays under it, 0.99 plus one step reaches it.
  const Case cases[] = {{9, 0.97f, false}, {9, 0.99f, true}, {0, 9.97f, false}, {0, 9.99f, true}, {5, 5.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "discernment " << c.discernment << " after " << c.before << " s");
    SetUp();
    Animal* a = Beast({0, 0, 20}, 5, c.discernment);
    // The squared distance is 4 + 4 = 8, well inside 25, so the flight cannot end before the timer
    // is tested. Directly away from here is {2, 0, 2}.
    Unit* u = Bystander({-2, 0, 18});  // behind on its left
    a->ThisEnumMove = EnumMove::Caution;
    a->SlotUnitCaution = pel::RefOf(u);
    a->floatTimeCount = c.before;
    a->FixedUpdate();
    world->physics.Step(kStep);
    const pel::Vec3 at = a->ThisTransform->position();
    const float moved = pel::Vec3{at.x, 0, at.z - 20}.Magnitude();
    if (c.turns) {
      EXPECT_EQ(a->floatTimeCount, 0);
      EXPECT_NEAR(moved, 0, 1e-5f);  // no step forward while turning
      ExpectDirection(FacingAfterTurn(a->TweenTurn, a->ThisTransform), Flat({2, 0, 2}));
    } else {
      EXPECT_GT(moved, 0.01f);
      EXPECT_FALSE(a->TweenTurn.IsActive());
    }
  }
}

// A stamina point is charged when a flight ends, not when it begins. The count stops at the
// animal's stamina: with 1 point, three escapes still leave 1 used and the animal tired.
TEST_F(AnimalTest, EachEscapeUsesOneStaminaPointAndTheLastOneTiresTheAnimalForGood) {
  struct Case {
    int stamina;
    int escapes;
    int used;
    bool tired;
    EnumTutorial asked;
  };
  const Case cases[] = {{1, 1, 1, true, EnumTutorial::Fatigue},
                        {1, 3, 1, true, EnumTutorial::Fatigue},
                        {2, 1, 1, false, EnumTutorial::ParameterStaminaAnimal},
                        {3, 3, 3, true, EnumTutorial::Fatigue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stamina " << c.stamina << ", " << c.escapes << " escapes");
    SetUp();
    Animal* a = Beast({0, 0, 20}, 5, 5, c.stamina);
    // Twenty metres away, so a single FixedUpdate ends the flight.
    Unit* far = Villager({0, 0, 40});
    ShowWidgetOn(a);
    for (int i = 0; i < c.escapes; ++i) {
      // Ending a flight resets the state and clears the villager slot, so both must be armed again
      // for the next escape.
      a->ThisEnumMove = EnumMove::Caution;
      a->SlotUnitCaution = pel::RefOf(far);
      a->FixedUpdate();
      EXPECT_EQ(a->ThisEnumMove, EnumMove::Nothing);
    }
    EXPECT_EQ(a->intStamina, c.used);
    EXPECT_EQ(a->boolFatigue, c.tired);
    EXPECT_TRUE(TutorialAsked(c.asked));
    // The escapes row: the used points in the fill colour, then the rest in white.
    const std::vector<pel::Image*>& row = Hunt().FollowParaAnimal->ArrayIconB;
    // Index used - 1 is the last filled icon and index used the one after it. With stamina 2 and
    // one escape, icon 1 is still visible; with stamina 3 and three escapes, icon 3 has alpha 0.
    EXPECT_EQ(row[static_cast<size_t>(c.used - 1)]->color, Hunt().ColorGaugeFill);
    EXPECT_EQ(row[static_cast<size_t>(c.used)]->color.a, c.used < c.stamina ? 1.0f : 0.0f);
  }
}

TEST_F(AnimalTest, IconRowsShowUsedPointsFilledTheRestWhiteAndHideTheIconsBeyondTheValue) {
  // A colour unlike white in every channel, alpha included, so a filled icon cannot pass for an
  // unused or hidden one.
  Hunt().ColorGaugeFill = pel::Color{0.9f, 0.3f, 0.1f, 0.8f};
  Animal* shown = Beast({0, 0, 20}, 5, 5, 4, 3);
  Animal* other = Beast({5, 0, 20}, 5, 5, 4, 3);
  FollowUi& widget = *Hunt().FollowParaAnimal;
  ASSERT_GE(widget.ArrayIconA.size(), 5u);
  const pel::Color fill = Hunt().ColorGaugeFill, white{1, 1, 1, 1}, hidden{1, 1, 1, 0};

  ShowWidgetOn(shown);
  shown->intDamage = 1;
  shown->intStamina = 2;
  shown->CheckGaugeIcon(EnumParameter::Toughness);
  shown->CheckGaugeIcon(EnumParameter::Stamina);
  // Toughness 3 with one hit gives one filled and two white icons; stamina 4 with two escapes
  // gives two of each. Icons past the value stay in the row with alpha 0.
  const pel::Color hits[] = {fill, white, white, hidden, hidden};
  const pel::Color escapes[] = {fill, fill, white, white, hidden};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(widget.ArrayIconA[i]->color, hits[i]) << "hit icon " << i;
    EXPECT_EQ(widget.ArrayIconB[i]->color, escapes[i]) << "escape icon " << i;
  }

  // An animal the widget does not show leaves the rows alone.
  other->intDamage = 2;
  // Damage 2 would fill icon 1 if this call wrote to the widget, which is why that icon is the one
  // checked.
  other->CheckGaugeIcon(EnumParameter::Toughness);
  EXPECT_EQ(widget.ArrayIconA[1]->color, white);
}

TEST_F(AnimalTest, AnExcludedAnimalRoamsTheWholeGroundWhileTheHuntedRoamTheirShrinkingHabitat) {
  struct Case {
    bool excluded;
    int othersIgnored;
    int habitatCount;
  };
  // Ten animals less the ignored ones give the habitat count: three out leaves 7, nine out leaves
  // 1. An excluded animal gets 10 however many others are out.
  const Case cases[] = {{false, 0, 10}, {false, 3, 7}, {false, 9, 1}, {true, 3, 10}, {true, 9, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.excluded ? "excluded" : "hunted") << ", " << c.othersIgnored << " others out");
    SetUp();
    Animal* a = Beast({1, 0, 18});
    for (int i = 1; i < 10; ++i) {
      Animal* o = Beast({-6.0f + i, 0, 25});
      if (i <= c.othersIgnored) Hunt().ListAnimalIgnore.push_back(pel::RefOf(o));
    }
    if (c.excluded) Hunt().ListAnimalIgnore.push_back(pel::RefOf(a));
    a->floatTimeCheck = 0;

    // Seeding twice replays the same draws. The test must draw in the order FixedUpdate does,
    // first the wait of 5 to 7 s until the next re-steer, then the point; swapping them would give
    // other values.
    pel::Random::Seed(77);
    a->FixedUpdate();  // the re-steer is due
    pel::Random::Seed(77);
    const float check = pel::Random::RangeFloat(5, 7);
    const pel::Vec3 point = Animal::Pos生息範囲(c.habitatCount);

    EXPECT_EQ(a->floatTimeCount, 0);
    EXPECT_FLOAT_EQ(a->floatTimeCheck, check);
    EXPECT_TRUE(a->ThisAnimator->GetBool(pel::AnimParam::kMove));
    ExpectDirection(FacingAfterTurn(a->TweenTurn, a->ThisTransform), (point - pel::Vec3{1, 0, 18}).Normalized());
  }
}

// The rectangle reaches 2 * count either way in x and count either way in z, around z 20. A count
// of 10 covers x -20 to 20 and z 10 to 30; a count of 1 covers x -2 to 2 and z 19 to 21.
TEST_F(AnimalTest, TheHabitatIsARectangleAroundTheGroundsCentre) {
  for (int count : {1, 4, 10}) {
    const float c = static_cast<float>(count);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 2000; ++i) {
      const pel::Vec3 p = Animal::Pos生息範囲(count);
      EXPECT_EQ(p.y, 0);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_GE(minX, -2 * c);
    EXPECT_LE(maxX, 2 * c);
    EXPECT_GE(minZ, 20 - c);
    EXPECT_LE(maxZ, 20 + c);
    // The whole rectangle is used, not a corner of it.
    EXPECT_LT(minX, -1.8f * c);
    // This strip and the one in x are each a twentieth of the rectangle, so 2000 evenly spread
    // points practically cannot miss either.
    EXPECT_GT(maxZ, 20 + 0.9f * c);
  }
}

TEST_F(AnimalTest, CautionTurnsTheAnimalAwayWithDustAndAskForItsPageWhenShown) {
  Animal* a = Beast({0, 0, 20});
  Unit* first = Villager({0, 0, 17});
  Unit* second = Villager({3, 0, 20});
  ShowWidgetOn(a);
  a->floatTimeCount = 2.5f;

  // The villager stands 3 m behind on the z axis, so away is +z; the second, 3 m off in +x, must
  // swing the turn to -x.
  a->SetCaution(first);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::Caution);
  EXPECT_EQ(a->SlotUnitCaution.Get(), first);
  EXPECT_EQ(a->floatTimeCount, 2.5f);  // kept: the first turn-away may come early
  EXPECT_TRUE(a->ThisAnimator->GetBool(pel::AnimParam::kMove));
  EXPECT_TRUE(a->ThisAnimator->GetBool(pel::AnimParam::kDash));
  EXPECT_TRUE(a->ThisParticleDash->IsEmitting());
  EXPECT_TRUE(TutorialAsked(EnumTutorial::Caution));
  ExpectDirection(FacingAfterTurn(a->TweenTurn, a->ThisTransform), {0, 0, 1});

  // A second villager takes the first one's place.
  a->SetCaution(second);
  EXPECT_EQ(a->SlotUnitCaution.Get(), second);
  ExpectDirection(FacingAfterTurn(a->TweenTurn, a->ThisTransform), {-1, 0, 0});

  // Clears both animator flags and stops the dust, undoing what SetCaution switched on.
  a->AnimatorInitialize();
  EXPECT_FALSE(a->ThisAnimator->GetBool(pel::AnimParam::kMove));
  EXPECT_FALSE(a->ThisAnimator->GetBool(pel::AnimParam::kDash));
  EXPECT_FALSE(a->ThisParticleDash->IsEmitting());
}

TEST_F(AnimalTest, AFelledAnimalStandsStillAndNoticesNobody) {
  Animal* a = Beast({0, 0, 20});
  // Two metres away, so distance cannot be the reason it goes unnoticed.
  Unit* u = Villager({0, 0, 18});
  a->ThisEnumMove = EnumMove::Death;
  // Starts with a velocity so the check shows that the step cancels it, rather than that none was
  // ever set.
  a->ThisRigidbody->velocity = {2, 0, 1};
  a->FixedUpdate();
  EXPECT_EQ(a->ThisRigidbody->velocity, pel::Vec3{});
  EXPECT_FALSE(a->ThisRigidbody->hasMoveTarget());

  a->SetCaution(u);
  EXPECT_EQ(a->ThisEnumMove, EnumMove::Death);
  EXPECT_FALSE(a->SlotUnitCaution);
}

TEST_F(AnimalTest, AnExcludedAnimalCarriesACopyOfTheLockMarkerWithTheExclusionIcon) {
  for (bool markerShown : {true, false}) {
    SCOPED_TRACE(markerShown ? "marker shown" : "marker hidden");
    SetUp();
    Animal* a = Beast({0, 0, 20});
    FollowWorld* marker = Hunt().FollowLockAnimal;
    pel::ObjectOf(marker)->SetActive(markerShown);
    // An unusual scale on the marker shows that the copy's scale is reset to one and not
    // inherited, while its active state and parent are taken from the marker.
    pel::ObjectOf(marker)->transform.localScale = {2, 2, 2};

    a->SetFoot();
    // Exactly one entry on the second pass too, which relies on SetUp having emptied the list.
    ASSERT_EQ(Hunt().ListAnimalFoot.size(), 1u);
    FollowWorld* copy = Hunt().ListAnimalFoot[0].Get();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, marker);
    pel::GameObject* o = pel::ObjectOf(copy);
    EXPECT_EQ(o->parentObject(), pel::ObjectOf(marker)->parentObject());
    EXPECT_EQ(o->activeSelf(), markerShown);
    EXPECT_EQ(o->transform.localScale, pel::Vec3::One());
    EXPECT_EQ(copy->SlotTransformFollow.Get(), a->ThisTransform);
    EXPECT_EQ(copy->ThisSprite->sprite, Hunt().IconOutAnimal);
    EXPECT_FALSE(marker->ThisSprite->sprite == Hunt().IconOutAnimal);  // the marker itself keeps its ring
  }
}

}  // namespace
}  // namespace game::testing
