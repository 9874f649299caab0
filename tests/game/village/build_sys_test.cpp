// The buildings: their table, costs, limits and descriptions, building and
// upgrading through the row buttons, and the building that appears once the
// table is closed.
#include "tests/game/village/village_world.h"

namespace game::testing {
namespace {

using BuildSysTest = VillageWorld;

constexpr const char* kCost = "\n<size=75%>肉を</size>";
constexpr const char* kSpend = "<size=75%>消費</size>";
// Cost(3) is a line break, a small 肉を, the 3 in full size and a small 消費, to be put after the word
// on the button.
std::string Cost(int n) { return kCost + std::to_string(n) + kSpend; }

// The first four numbers are set up before the table opens; label, enabled and backAlpha are what
// the row must then show.
struct ButtonCase {
  const char* what;
  int level, unlock, adjust, meat;
  std::string label;
  bool enabled;
  float backAlpha;
};

TEST_F(BuildSysTest, ButtonsShowTheNextStepsCostAndTheLimits) {
  // The next step costs level + adjustment + 1, so level 3 with adjustment 1 costs 5. A level one
  // above the unlock value is blocked: 3 with unlock 2 is, 3 with unlock 4 is not. Level 9 with
  // unlock 8 meets that test too, yet the top level's label wins. The last case lacks meat as well
  // and still shows the limit.
  const ButtonCase cases[] = {
      {"unbuilt, no adjustment", 0, 4, 0, 1, "建造" + Cost(1), true, 0.5f},
      {"unbuilt, one meat short", 0, 4, 2, 2, "肉不足" + Cost(3), false, 0.5f},
      {"level 3 costs 4 plus the adjustment", 3, 4, 1, 5, "アップ\nグレード" + Cost(5), true, 1},
      {"raised to the unlock value + 1", 3, 2, 0, 99, "開発中", false, 1},
      {"at the top level", 9, 8, 0, 99, "上限に\n達しました", false, 1},
      {"the limit is told before the meat", 3, 2, 0, 0, "開発中", false, 1},
  };
  Villager(1);
  Villager(1);
  for (const ButtonCase& c : cases) {
    SetLevel(EnumBuild::MeetingPlace, c.level);
    Csv().ArrayBuildUnlock[ToInt(EnumBuild::MeetingPlace)] = c.unlock;
    Csv().ArrayBuildCost調整[ToInt(EnumBuild::MeetingPlace)] = c.adjust;
    SetMeat(c.meat);
    // The table is built anew for each case, so the row's button has to be looked up again
    // afterwards.
    Build().SetBuildTable();
    EXPECT_EQ(Build().CostNext(EnumBuild::MeetingPlace), c.level + c.adjust + 1) << c.what;
    ButtonSys* button = RowButton("MeetingPlace");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ThisText->Text(), c.label) << c.what;
    EXPECT_EQ(Enabled(button), c.enabled) << c.what;
    EXPECT_TRUE(Shown(button));
    EXPECT_FLOAT_EQ(Text().ListTableCommon[ToInt(EnumBuild::MeetingPlace)]->ThisBack->color.a, c.backAlpha) << c.what;
  }
  // Four buildings and the unused index 0. Rows kept from the earlier openings would make the list
  // longer.
  EXPECT_EQ(Text().ListTableCommon.size(), 5u) << "each opening starts from an empty list";
  EXPECT_FALSE(Text().ListTableCommon[0]) << "index 0 holds no row";
}

// `second` is the text with placeholders, put into the table for the case; `description` is what
// should be left of it.
struct TextCase {
  const char* what;
  int level;
  std::string second;
  std::string description;  // after the first description and a line break
};

TEST_F(BuildSysTest, TheBuiltDescriptionFillsTheFirstPlaceholderFormItHolds) {
  const std::vector<std::string>& ranks = Csv().ArrayRankName;
  // At level 2, #INDEX# gives 2 and #INDEX+1# gives 3, but only the first form found is filled and
  // the other stays as written. #RANK# takes the rank name at the level, and only together with it
  // is #新入り# replaced by the name of rank 0.
  const TextCase cases[] = {
      {"unbuilt: the first line alone", 0, "上位#INDEX#人", ""},
      {"#INDEX#", 2, "上位#INDEX#人", "\n上位2人"},
      {"#INDEX# wins over #INDEX+1#", 2, "#INDEX#と#INDEX+1#", "\n2と#INDEX+1#"},
      {"#INDEX+1#", 2, "#INDEX+1#人まで", "\n3人まで"},
      {"#RANK# and the newcomer's name", 3, "#RANK#まで（#新入り#）", "\n" + ranks[3] + "まで（" + ranks[0] + "）"},
      {"#新入り# alone stays", 3, "（#新入り#）", "\n（#新入り#）"},
  };
  Build().SetBuildTable();
  const int i = ToInt(EnumBuild::TrainingPlace);
  for (const TextCase& c : cases) {
    SetLevel(EnumBuild::TrainingPlace, c.level);
    Csv().ArrayBuildDis1[i] = "一行目";
    Csv().ArrayBuildDis2[i] = c.second;
    // The rows are made once before the loop; this call refreshes a single one from the changed
    // level and texts.
    Build().CheckTable(EnumBuild::TrainingPlace);
    Table* row = Text().ListTableCommon[i].Get();
    EXPECT_EQ(row->ThisEvaluation->Text(), "一行目" + c.description) << c.what;
    EXPECT_EQ(row->ThisName->Text(), Csv().ArrayBuildName[i] + " <size=75%>Lv." + std::to_string(c.level) + "</size>");
  }
}

TEST_F(BuildSysTest, BuildingPausesTheGameAndTheBuildingAppearsHalfASecondAfterTheTableCloses) {
  Villager(1);
  Villager(1);
  SetMeat(3);
  Village().CheckFooterVillage();
  // Fixed adjustments make the sums known: the fire place costs 1 and then 2, the tower 3. The 3
  // meat go to 2 after the first tap, too little for the tower, and to 0 after the second.
  Csv().ArrayBuildCost調整[ToInt(EnumBuild::FirePlace)] = 0;
  Csv().ArrayBuildCost調整[ToInt(EnumBuild::Tower)] = 2;
  pel::GameObject* fire = Build().ArrayTransBuild[ToInt(EnumBuild::FirePlace)];
  ASSERT_FALSE(fire->activeSelf());

  Tap(Village().ButtonBuild);
  EXPECT_EQ(pel::Time::timeScale(), 0);
  EXPECT_TRUE(Build().TransBoxBuild->activeSelf());
  ASSERT_TRUE(Enabled(RowButton("Tower"))) << "3 meat pays for the tower";

  Tap(RowButton("FirePlace"));
  EXPECT_EQ(Level(EnumBuild::FirePlace), 1);
  EXPECT_EQ(M().intMeat, 2);
  EXPECT_TRUE(Queued(Csv().ArrayBuildName[ToInt(EnumBuild::FirePlace)] + "が建造されました！"));
  EXPECT_EQ(RowButton("Tower")->ThisText->Text(), "肉不足" + Cost(3)) << "at once against the meat left";
  EXPECT_EQ(RowButton("FirePlace")->ThisText->Text(), "アップ\nグレード" + Cost(2));
  Frames(1);
  const std::vector<std::string> heard = Sounds();
  EXPECT_TRUE(Has(heard, "Build"));
  EXPECT_TRUE(Has(heard, "Celebration"));

  // Far longer than the half second the building needs, so only the stopped clock can keep it
  // hidden.
  Seconds(2);
  EXPECT_FALSE(fire->activeSelf()) << "the open table holds the clock";

  Tap(RowButton("FirePlace"));
  EXPECT_EQ(Level(EnumBuild::FirePlace), 2);
  EXPECT_EQ(M().intMeat, 0);
  EXPECT_TRUE(Queued(Csv().ArrayBuildName[ToInt(EnumBuild::FirePlace)] + "がアップグレードしました！"));

  Seconds(1.1f);  // the close button pops back after its last tap
  ButtonSys* close = SceneButton("ButtonCloseTableCommon");
  ASSERT_NE(close, nullptr);
  Tap(close);
  EXPECT_EQ(pel::Time::timeScale(), 1) << "closing resumes the game";
  EXPECT_TRUE(Text().ListTableCommon.empty());
  EXPECT_FALSE(Build().TransBoxBuild->activeSelf());
  EXPECT_EQ(pel::Prefs().GetInt("intMeat", -1), 0) << "saved on closing";
  // The two waits bracket the delay: nothing at 0.4 seconds after closing, the building at 0.6.
  Seconds(0.4f);
  EXPECT_FALSE(fire->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(fire->activeSelf());
}

TEST_F(BuildSysTest, BuildingObjectsFollowTheLevelsAtStartUp) {
  SetLevel(EnumBuild::FirePlace, 0);
  SetLevel(EnumBuild::TrainingPlace, 2);
  SetLevel(EnumBuild::MeetingPlace, 0);
  SetLevel(EnumBuild::Tower, 1);
  // Switched on against its level of 0, so the call must also hide objects and not just show them.
  Build().ArrayTransBuild[ToInt(EnumBuild::FirePlace)]->SetActive(true);
  Build().SetBuildObject();
  std::vector<bool> shown;
  // Starts at 1 because index 0 stands for no building, as in the table's rows.
  for (size_t i = 1; i < Build().ArrayTransBuild.size(); ++i) shown.push_back(Build().ArrayTransBuild[i]->activeSelf());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true}));
}

}  // namespace
}  // namespace game::testing
