// The hunting ground, hunters and targets, the meat of a hunt, the return
// button's lock and the table of hunting grounds, in the running game.
#include <set>

#include "tests/game/hunt/hunt_world.h"

namespace game::testing {
namespace {

using HuntModeTest = HuntWorld;

TEST_F(HuntModeTest, GroundHoldsTenAnimalsDrawnWithinTheirBoundsInsideTheRectangle) {
  const int rabbit = ToInt(EnumAnimal::Rabbit);
  // Narrow bounds of three values each, so that the draws below can be expected to hit every one
  // of them.
  Csv().ArrayAnimalDash下限[rabbit] = 3;
  Csv().ArrayAnimalDash上限[rabbit] = 5;
  Csv().ArrayAnimalToughness下限[rabbit] = 2;
  Csv().ArrayAnimalToughness上限[rabbit] = 4;
  pel::GameObject* original = pel::ObjectOf(Hunt().ArrayAnimal[rabbit]);

  std::set<int> dash, toughness, discernment, stamina;
  // SetHuntArea adds ten animals and leaves the earlier ones in the list, so eight calls give 80
  // draws. HuntWorld seeds the random numbers, which keeps the outcome the same on each run.
  for (int ground = 0; ground < 8; ++ground) {
    Hunt().SetHuntArea(EnumAnimal::Rabbit);
    ASSERT_EQ(Hunt().ListAnimal.size(), static_cast<size_t>(10 * (ground + 1)));
  }
  for (const pel::Ref<Animal>& ref : Hunt().ListAnimal) {
    const Animal* a = ref.Get();
    ASSERT_NE(a, nullptr);
    const pel::GameObject* o = pel::ObjectOf(a);
    EXPECT_EQ(o->name, "Rabbit");
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->parentObject(), Hunt().TransformAreaHunt);
    ASSERT_EQ(a->ArrayParameter.size(), static_cast<size_t>(EnumCount<EnumParameter>()));
    dash.insert(Param(a, EnumParameter::Dash));
    toughness.insert(Param(a, EnumParameter::Toughness));
    discernment.insert(Param(a, EnumParameter::Discernment));
    stamina.insert(Param(a, EnumParameter::Stamina));
    // Parameters that are not drawn for an animal must still exist in the array, as zero.
    for (EnumParameter p : {EnumParameter::Nothing, EnumParameter::Compatibility, EnumParameter::Rank,
                            EnumParameter::HairStyle, EnumParameter::Evaluation})
      EXPECT_EQ(Param(a, p), 0) << EnumName(p);
    // The rectangle is local to TransformAreaHunt: 40 wide around its middle, and 10 to 30 deep.
    const pel::Vec3 at = a->ThisTransform->localPosition;
    EXPECT_GE(at.x, -20);
    EXPECT_LE(at.x, 20);
    EXPECT_EQ(at.y, 0);
    EXPECT_GE(at.z, 10);
    EXPECT_LE(at.z, 30);
  }
  // Both bounds occur, nothing outside them does.
  EXPECT_EQ(dash, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(toughness, (std::set<int>{2, 3, 4}));
  EXPECT_GE(*discernment.begin(), 0);
  EXPECT_LE(*discernment.rbegin(), 9);
  EXPECT_GE(*stamina.begin(), 1);
  EXPECT_LE(*stamina.rbegin(), 9);
  EXPECT_FALSE(original->activeSelf()) << "the template stays hidden";
}

TEST_F(HuntModeTest, MeatOfTheHuntShowsBesideTheStoreWhichWaitsForTheReturn) {
  M().intMeat = 12;
  // The catch is kept in intMeatGet and only shown next to the store, so intMeat must still be 12
  // after three calls.
  for (int i = 0; i < 3; ++i) Hunt().MeatGet();
  EXPECT_EQ(M().NumMeat->Text(), "12 +3");
  EXPECT_EQ(Hunt().intMeatGet, 3);
  EXPECT_EQ(M().intMeat, 12);
}

TEST_F(HuntModeTest, HuntersAndTargetsAreFreshListsWithoutTheSuccessfulTheIgnoredAndTheGone) {
  Unit* a = Villager("A");
  Unit* b = Villager("B");
  Unit* c = Villager("C");
  Unit* d = Villager("D");
  // The success list is in another order than the village on purpose: the result follows the
  // village's order, B before D.
  Hunt().ListUnitSuccess = {pel::RefOf(c), pel::RefOf(a)};
  EXPECT_EQ(Names(Hunt().ListUnitHunter()), (std::vector<std::string>{"B", "D"}));
  // A newcomer stands twice on the return; one removal per entry.
  Hunt().ListUnitSuccess = {pel::RefOf(b), pel::RefOf(b)};
  EXPECT_EQ(Names(Hunt().ListUnitHunter()), (std::vector<std::string>{"A", "C", "D"}));
  // D is never in the success list; it drops out because its object is gone, one frame after
  // Destroy.
  world->scene.Destroy(pel::ObjectOf(d));
  Frames(1);
  EXPECT_EQ(Names(Hunt().ListUnitHunter()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Hunt().CountUnitHunter(), 2u);

  std::vector<Animal*> animals;
  for (int i = 0; i < 4; ++i) animals.push_back(StillAnimal({static_cast<float>(i), 0, 15}));
  // Of the animals 0 to 3 the ignore list takes out 2, which leaves 0, 1 and 3 in the order of the
  // ground.
  Hunt().ListAnimalIgnore = {pel::RefOf(animals[2])};
  auto targets = Hunt().ListAnimal狩り対象();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].Get(), animals[0]);
  EXPECT_EQ(targets[1].Get(), animals[1]);
  EXPECT_EQ(targets[2].Get(), animals[3]);
  targets.clear();  // the caller's own copy
  EXPECT_EQ(Hunt().ListAnimal狩り対象().size(), 3u);
  world->scene.Destroy(pel::ObjectOf(animals[0]));
  Frames(1);
  targets = Hunt().ListAnimal狩り対象();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].Get(), animals[1]);
  EXPECT_EQ(Hunt().CountAnimal狩り対象(), 2u);
  // An entry of the ignore list takes out the first occurrence only.
  Hunt().ListAnimal.push_back(pel::RefOf(animals[1]));
  targets = Hunt().ListAnimal狩り対象();
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0].Get(), animals[1]);
  EXPECT_EQ(targets[1].Get(), animals[3]);
  EXPECT_EQ(targets[2].Get(), animals[1]);
  // The targets were 1, 3, 1. One ignore entry for animal 1 removes the one in front, so 3 comes
  // first now.
  Hunt().ListAnimalIgnore.push_back(pel::RefOf(animals[1]));
  targets = Hunt().ListAnimal狩り対象();
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].Get(), animals[3]);
  EXPECT_EQ(targets[1].Get(), animals[1]);
  // Without the duplicate, animal 1 stands once on the ground but twice in the ignore list. The
  // surplus entry must find nothing to remove and do no harm to the rest.
  Hunt().ListAnimal.pop_back();
  Hunt().ListAnimalIgnore.push_back(pel::RefOf(animals[1]));
  Hunt().ListAnimalIgnore.push_back(pel::RefOf(animals[3]));
  EXPECT_TRUE(Hunt().ListAnimal狩り対象().empty());
  EXPECT_EQ(Hunt().CountAnimal狩り対象(), 0u);
}

// The lock counts real seconds, whatever the game's clock does.
class StopHuntLock : public HuntWorld, public ::testing::WithParamInterface<float> {};

// Checks at 4.8 s and 5.2 s leave 0.2 s of slack on both sides of the lock's end. On the game's
// clock the lock would never end at scale 0 and would end after half a second at scale 10.
TEST_P(StopHuntLock, ReturnButtonUnlocksAfterFiveSecondsOfRealTime) {
  ButtonSys* stop = Hunt().ButtonStopHunt;
  Hunt().CheckFooterHunt();
  pel::Time::SetTimeScale(GetParam());
  Seconds(4.8f);
  EXPECT_FALSE(Enabled(stop));
  Seconds(0.4f);
  EXPECT_TRUE(Enabled(stop));
}
INSTANTIATE_TEST_SUITE_P(TimeScales, StopHuntLock, ::testing::Values(0.0f, 1.0f, 10.0f));

// The first hunt starts at 0 s and the second at 3 s. At 6 s an unlock left over from the first
// would already have fired at 5 s; the second hunt's own unlock is due at 8 s, and the button is
// checked at 8.2 s.
TEST_F(HuntModeTest, AHuntEndingEarlyDoesNotUnlockTheNextHuntsButtonEarly) {
  Villager("A");
  ButtonSys* stop = Hunt().ButtonStopHunt;
  Hunt().SetHuntArea(EnumAnimal::DwarfPronghorn);
  Camera().SetHuntMode();
  Seconds(2);
  Camera().SetVillageMode();
  Seconds(1);
  Hunt().SetHuntArea(EnumAnimal::DwarfPronghorn);
  Camera().SetHuntMode();
  Seconds(3);  // the first hunt's 5 s are long over
  EXPECT_FALSE(Enabled(stop));
  Seconds(2.2f);
  EXPECT_TRUE(Enabled(stop));

  // Restarting the lock itself (a new hunt at once) keeps one pending unlock too.
  Hunt().CheckFooterHunt();
  Seconds(4);
  // Now 4 s into the running lock. After 4 s more the first start is 8 s old but the second only 4
  // s, so the button must still be locked.
  Hunt().CheckFooterHunt();
  Seconds(4);
  EXPECT_FALSE(Enabled(stop));
}

// ---------------------------------------------------- table of hunting grounds --
struct GroundCase {
  int tower;
  // One more than the tower's level, up to 3: ground k opens at level k - 1.
  int open;  // kinds open, from the first
};
class GroundTable : public HuntWorld, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTable, TowerLevelOpensTheGroundsInOrder) {
  Csv().ArrayBuildFlag[ToInt(EnumBuild::Tower)] = GetParam().tower;
  // A fast clock beforehand, so that the zero below shows that opening the table stops time.
  pel::Time::SetTimeScale(10);
  Hunt().SetTableAnimal();
  EXPECT_EQ(pel::Time::timeScale(), 0);
  EXPECT_TRUE(M().BuildSys->TransBoxBuild->activeSelf());
  const auto& rows = Text().ListTableCommon;
  ASSERT_EQ(rows.size(), static_cast<size_t>(EnumCount<EnumAnimal>()));
  // Entry 0 of the enum gets an empty slot instead of a row. This keeps a row's index equal to its
  // kind's number, which the loop relies on.
  EXPECT_FALSE(rows[0]);
  for (EnumAnimal kind : EnumValues<EnumAnimal>()) {
    const int k = ToInt(kind);
    if (k == 0) continue;
    SCOPED_TRACE(std::string(EnumName(kind)));
    const Table* row = rows[static_cast<size_t>(k)].Get();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(pel::ObjectOf(row)->activeSelf());
    const pel::GameObject* button = pel::ObjectOf(row->ThisButton);
    EXPECT_EQ(button->name, EnumName(kind));
    EXPECT_EQ(row->ThisNum->Text(), "");
    // With the tower at level 1, for example, kinds 1 and 2 are open and kind 3 is closed. A
    // closed kind keeps its row, at half opacity and with its button hidden as well as disabled.
    const bool open = k <= GetParam().open;
    EXPECT_EQ(button->activeSelf(), open);
    EXPECT_EQ(Enabled(row->ThisButton), open);
    EXPECT_EQ(row->ThisBack->color, (pel::Color{0, 0, 0, open ? 1.0f : 0.5f}));
    if (open) {
      EXPECT_EQ(row->ThisName->Text(), Csv().ArrayAnimalName[k]);
      EXPECT_EQ(row->ThisEvaluation->Text(), TextSys::Change改行(Csv().ArrayAnimalDis[k]));
      EXPECT_EQ(row->ThisButton->ThisText->Text(), "狩場へ\n出撃");
    } else {
      // A closed ground must not give away its name or its description.
      EXPECT_EQ(row->ThisName->Text(), "？？？");
      EXPECT_EQ(row->ThisEvaluation->Text(), "");
    }
  }
}
// Level 5 is more than the last ground needs and must open no more than level 2 does.
INSTANTIATE_TEST_SUITE_P(Levels, GroundTable,
                         ::testing::Values(GroundCase{0, 1}, GroundCase{1, 2}, GroundCase{2, 3}, GroundCase{5, 3}));

TEST_F(HuntModeTest, OpeningTheGroundTableClearsRowsLeftInTheCommonList) {
  Hunt().SetTableAnimal();
  // Opened again without closing: row k must still be entry k, the old rows gone.
  Hunt().SetTableAnimal();
  Frames(1);
  ASSERT_EQ(Text().ListTableCommon.size(), static_cast<size_t>(EnumCount<EnumAnimal>()));
  EXPECT_FALSE(Text().ListTableCommon[0]);
  for (size_t k = 1; k < Text().ListTableCommon.size(); ++k)
    EXPECT_EQ(pel::ObjectOf(Text().ListTableCommon[k]->ThisButton)->name, EnumName(static_cast<EnumAnimal>(k)));
  // Counts the row objects in the scene, since the list alone could look right while old rows were
  // still on the screen. The rows are siblings of the TableCommon template, which has a Table too
  // and is left out of the count.
  int rows = 0;
  world->scene.ForEachObject([&](pel::GameObject& o) {
    if (o.GetComponent<Table>() && o.parentObject() == pel::ObjectOf(Text().TableCommon)->parentObject() &&
        &o != pel::ObjectOf(Text().TableCommon))
      ++rows;
  });
  // One less than the number of kinds, because entry 0 has no row. Rows left from the first
  // opening would double it.
  EXPECT_EQ(rows, EnumCount<EnumAnimal>() - 1);
}

}  // namespace
}  // namespace game::testing
