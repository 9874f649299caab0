// Meat, the training buttons of the villager rows and training itself, and
// the end of a hunt reached again once the game is home.
#include "tests/game/village/village_world.h"

namespace game::testing {
namespace {

using TrainingTest = VillageWorld;

// Rank, place level, meat, the trained mark and the three trainable parameters go in; shown, label
// and enabled are expected. Label and enabled stay blank where no button is shown.
struct LabelCase {
  const char* what;
  int rank, training, meat;
  bool trained;
  int dash, discernment, stamina;
  bool shown;
  const char* label;  // when shown
  bool enabled;
};

TEST_F(TrainingTest, TrainingButtonTakesTheFirstLabelThatApplies) {
  const char* cost2 = "訓練\n<size=75%>肉を</size>2<size=75%>消費</size>";
  const char* cap = "<size=75%>このランクの\n上限です</size>";
  // The place must be at least as high as the rank, and the rank is also the price in meat. The
  // cap follows from 3 × rank + 6 less the three parameters: at rank 1 a sum of 9 leaves 0 and
  // still trains, while 10 leaves -1 and is refused. At rank 4 a sum of 18 leaves 0, so one more
  // step to 19 is allowed. The case with three nines is far over its cap, yet the lack of meat is
  // told first.
  const LabelCase cases[] = {
      {"a newcomer has no button", 0, 3, 9, false, 0, 0, 0, false, "", false},
      {"no training place, no button", 2, 0, 9, false, 0, 0, 0, false, "", false},
      {"the place is too low", 2, 1, 9, false, 0, 0, 0, true, "<size=75%>訓練場の\nレベル不足</size>", false},
      {"one meat short", 2, 2, 1, false, 0, 0, 0, true, "肉不足", false},
      {"exactly the rank in meat", 2, 2, 2, false, 0, 0, 0, true, cost2, true},
      {"once per stay", 2, 2, 9, true, 0, 0, 0, true, "訓練済", false},
      {"meat is told before the cap", 2, 2, 1, false, 9, 9, 9, true, "肉不足", false},
      {"potential 0 still trains", 1, 1, 5, false, 4, 3, 2, true, "訓練\n<size=75%>肉を</size>1<size=75%>消費</size>",
       true},
      {"sum 10 at rank 1 is the cap", 1, 1, 5, false, 4, 3, 3, true, cap, false},
      {"rank 4 may reach a sum of 19", 4, 4, 9, false, 9, 9, 0, true,
       "訓練\n<size=75%>肉を</size>4<size=75%>消費</size>", true},
  };
  for (const LabelCase& c : cases) {
    Unit* u = Villager(c.rank);
    Set(u, EnumParameter::Dash, c.dash);
    Set(u, EnumParameter::Discernment, c.discernment);
    Set(u, EnumParameter::Stamina, c.stamina);
    u->boolTraining済 = c.trained;
    SetLevel(EnumBuild::TrainingPlace, c.training);
    SetMeat(c.meat);
    // The row takes its label when it is built, so villager, place and meat have to be set before
    // this.
    RebuildTable();
    ButtonSys* button = u->SlotTable->ThisButton;
    EXPECT_EQ(Shown(button), c.shown) << c.what;
    if (c.shown) {
      EXPECT_EQ(button->ThisText->Text(), c.label) << c.what;
      EXPECT_EQ(Enabled(button), c.enabled) << c.what;
    }
    // Leaves the next case alone with its own villager.
    Village().ListUnit.clear();
  }
}

TEST_F(TrainingTest, PotentialIsThreeTimesTheRankPlusSixLessTheThreeTrainedSlots) {
  Unit* u = Villager(3);
  struct Case {
    int dash, discernment, stamina, potential;
  };
  // At rank 3 the total is 15: parameters of 5, 5 and 5 leave 0, and 9, 9 and 9 leave -12. The
  // result goes below zero and is not cut off there, which is what tells the cap from the last
  // step allowed.
  for (Case c : {Case{0, 0, 0, 15}, Case{5, 5, 5, 0}, Case{9, 9, 9, -12}, Case{9, 7, 0, -1}}) {
    Set(u, EnumParameter::Dash, c.dash);
    Set(u, EnumParameter::Discernment, c.discernment);
    Set(u, EnumParameter::Stamina, c.stamina);
    EXPECT_EQ(Village().IntParameterPotential(u), c.potential);
  }
}

TEST_F(TrainingTest, ATapTrainsOnceSpendsTheRankSavesAndRelabelsEveryRow) {
  SetLevel(EnumBuild::TrainingPlace, 3);
  Unit* a = Villager(2);
  Unit* b = Villager(3);
  SetMeat(4);
  RebuildTable();
  ASSERT_TRUE(Enabled(b->SlotTable->ThisButton));
  // Which of the three parameters goes up is left open, so the test compares their sum and accepts
  // any of the three notices.
  const int before =
      Param(a, EnumParameter::Dash) + Param(a, EnumParameter::Discernment) + Param(a, EnumParameter::Stamina);

  // The rank 2 villager pays 2 of the 4 meat. The 2 left are too few for the rank 3 villager,
  // whose button was enabled a moment ago.
  Tap(a->SlotTable->ThisButton);
  EXPECT_EQ(M().intMeat, 2);
  EXPECT_EQ(M().NumMeat->Text(), "2");
  EXPECT_TRUE(a->boolTraining済);
  EXPECT_EQ(Param(a, EnumParameter::Dash) + Param(a, EnumParameter::Discernment) + Param(a, EnumParameter::Stamina),
            before + 1);
  const std::string notice = Notice(a);
  EXPECT_TRUE(notice == "脚力UP!" || notice == "眼力UP!" || notice == "体力UP!") << notice;
  EXPECT_EQ(a->SlotTable->ThisButton->ThisText->Text(), "訓練済");
  EXPECT_FALSE(Enabled(a->SlotTable->ThisButton));
  EXPECT_EQ(b->SlotTable->ThisButton->ThisText->Text(), "肉不足") << "relabelled against the meat left";
  EXPECT_TRUE(pel::Prefs().HasKey("intMeat")) << "saved";
  EXPECT_EQ(pel::Prefs().GetInt("intMeat", -1), 2);
  Frames(1);
  EXPECT_TRUE(Has(Sounds(), "Training"));

  // A second tap on the trained row does nothing.
  Tap(a->SlotTable->ThisButton);
  EXPECT_EQ(M().intMeat, 2);
}

TEST_F(TrainingTest, ASlotAtNineIsNeverPicked) {
  SetLevel(EnumBuild::TrainingPlace, 4);
  // The parameter picked can differ from call to call, so a single round could miss the 9 by luck.
  for (int round = 0; round < 12; ++round) {
    Unit* u = Villager(4);
    Set(u, EnumParameter::Dash, 9);
    Set(u, EnumParameter::Discernment, 4);
    Set(u, EnumParameter::Stamina, 4);
    SetMeat(4);
    Village().Training(u);
    EXPECT_EQ(Param(u, EnumParameter::Dash), 9);
    // The two open parameters start at 4 + 4, so a sum of 9 means that exactly one step went to
    // one of them.
    EXPECT_EQ(Param(u, EnumParameter::Discernment) + Param(u, EnumParameter::Stamina), 9);
  }
}

TEST_F(TrainingTest, SpendingMeatShowsItJumpsItAndReopensTheFooter) {
  // Two villagers, neither a newcomer: nothing but the missing meat keeps the recruit button
  // closed.
  Villager(1);
  Villager(1);
  SetMeat(0);
  Village().CheckFooterVillage();
  ASSERT_FALSE(Enabled(Village().ButtonAddUnit));
  // The argument is added to the store: 0 and 4 make 4.
  Village().UseMeat(4);
  EXPECT_EQ(M().intMeat, 4);
  EXPECT_EQ(M().NumMeat->Text(), "4");
  EXPECT_TRUE(Enabled(Village().ButtonAddUnit));
  EXPECT_TRUE(Enabled(Village().ButtonBuild));
}

// Reached from a villager's step after the game is already home, the end of
// a hunt must not pay out, promote or save a second time.
TEST_F(TrainingTest, EndingAHuntInTheVillageDoesNothing) {
  Unit* newcomer = Villager(0);
  RebuildTable();
  ASSERT_EQ(M().CameraSys->SlotEnumMode, EnumMode::Village);
  SetMeat(2);
  // With a gain of 3 and a newcomer among the successful, a hunt that did end here would leave 5
  // meat and raise the rank, so both checks below can fail.
  M().HuntMode->intMeatGet = 3;
  M().HuntMode->ListUnitSuccess.push_back(pel::RefOf(newcomer));
  Village().SwichVillageMode();
  EXPECT_EQ(M().intMeat, 2);
  EXPECT_EQ(Param(newcomer, EnumParameter::Rank), 0);
  EXPECT_FALSE(pel::Prefs().HasKey("intMeat")) << "nothing saved";
  EXPECT_EQ(Village().ListTableUnit.size(), 1u) << "the table is not rebuilt";
}

}  // namespace
}  // namespace game::testing
