#include "game/ui/button_sys.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/share_capture.h"
#include "engine/store/data_dir.h"
#include "game/ui/store_link.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game::testing {
namespace {

using ButtonSysTest = GameUiFixture;

TEST_F(ButtonSysTest, ActiveLogsTheNameEveryTimeAndHalvesTheAlphaWhenOff) {
  ButtonSys* b = Button(Canvas(), "ButtonHunt");
  struct Step {
    bool on;
    bool enabled;
    float alpha;
  };
  for (Step s : {Step{false, false, 0.5f}, Step{false, false, 0.5f}, Step{true, true, 1.0f}, Step{true, true, 1.0f}}) {
    b->Active(s.on);
    EXPECT_EQ(pel::DrainLog(), std::vector<std::string>{"ButtonHunt"});
    EXPECT_EQ(b->ThisButton->enabled, s.enabled);
    EXPECT_FLOAT_EQ(b->ThisCanvasGroup->alpha, s.alpha);
  }
}

struct TapCase {
  const char* name;
  enum Parent { Screen, VillagerRow, OtherRow } parent;
  const char* clip;  // "" for none
  bool pop;
  float timeScale;
};

std::string TapCaseName(const ::testing::TestParamInfo<TapCase>& info) {
  static const char* const where[] = {"", "InVillagerRow", "InOtherRow"};
  return std::string(info.param.name) + where[info.param.parent];
}

class TapThisTest : public GameUiFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapThisTest, ClipPopAndTimeScale) {
  const TapCase& c = GetParam();
  Sound();
  Rows();
  GameObject* parent = Canvas();
  if (c.parent == TapCase::VillagerRow) {
    parent = pel::ObjectOf(text.SetTable(Villager(1, 0)));
  } else if (c.parent == TapCase::OtherRow) {
    parent = pel::CreateUiObject(Canvas(), "CommonRow");
    parent->AddComponent<Table>();
  }
  ButtonSys* b = Button(parent, c.name);
  pel::Transform& t = pel::ObjectOf(b)->transform;
  loop.clock.timeScale = 0;  // the pop runs on real time

  b->TapThis();
  EXPECT_EQ(t.localScale, c.pop ? pel::Vec3{} : pel::Vec3::One()) << "the pop shrinks at once";
  Frames(1);
  EXPECT_EQ(Heard(), c.clip);
  EXPECT_FLOAT_EQ(TimeScale(), c.timeScale);

  loop.clock.timeScale = 0;
  Seconds(0.45f);
  EXPECT_EQ(t.localScale, c.pop ? pel::Vec3{} : pel::Vec3::One()) << "waits 0.5 s";
  Seconds(0.6f);
  EXPECT_EQ(t.localScale, pel::Vec3::One()) << "back to full size after 1 s of real time";
}

// Rows in the order of the dispatch, tapped at time scale 0.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, TapThisTest,
    ::testing::Values(TapCase{"ButtonSwichSelect", TapCase::Screen, "ClipTap", true, 0},
                      TapCase{"ButtonStopHunt", TapCase::Screen, "ClipSwichMode", true, 0},
                      TapCase{"ButtonAddUnit", TapCase::Screen, "ClipAddUnit", true, 0},
                      TapCase{"ButtonBuild", TapCase::Screen, "ClipTraining", true, 0},
                      TapCase{"ButtonHunt", TapCase::Screen, "ClipTraining", false, 0},
                      TapCase{"ButtonCloseTableCommon", TapCase::Screen, "ClipClose", true, 0},
                      TapCase{"ButtonSelectUnit", TapCase::Screen, "ClipFast", true, 10},
                      TapCase{"ButtonOutAnimal", TapCase::Screen, "ClipTap", true, 0},
                      TapCase{"ButtonTutorial", TapCase::Screen, "ClipTap", true, 0},
                      TapCase{"FirePlace", TapCase::Screen, "ClipBuild", false, 0},
                      // The building names come before the villager rows and the animal names.
                      TapCase{"Tower", TapCase::VillagerRow, "ClipBuild", false, 0},
                      TapCase{"Nothing", TapCase::Screen, "ClipBuild", false, 0},
                      TapCase{"Rabbit", TapCase::Screen, "ClipSwichMode", true, 0},
                      TapCase{"AncientBison", TapCase::VillagerRow, "ClipSwichMode", true, 0},
                      TapCase{"ButtonTraining", TapCase::VillagerRow, "ClipTraining", true, 0},
                      // The test button comes last of all, after the villager rows.
                      TapCase{"ButtonTest", TapCase::VillagerRow, "ClipTraining", true, 0},
                      TapCase{"ButtonTest", TapCase::Screen, "", true, 5},
                      TapCase{"ButtonTraining", TapCase::OtherRow, "", true, 0},
                      TapCase{"buttonhunt", TapCase::Screen, "", true, 0},
                      TapCase{"Share", TapCase::Screen, "", true, 0}),
    TapCaseName);

TEST_F(ButtonSysTest, ADisabledButtonNeitherActsNorSoundsNorPops) {
  Sound();
  ButtonSys* b = Button(Canvas(), "ButtonSelectUnit");
  b->Active(false);
  ui.TapByName("ButtonSelectUnit");  // found on screen, takes no tap
  Frames(1);
  b->TapThis();  // nor when called directly
  Frames(1);
  EXPECT_EQ(Heard(), "");
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  EXPECT_EQ(pel::ObjectOf(b)->transform.localScale, pel::Vec3::One());

  b->Active(true);
  EXPECT_TRUE(ui.TapByName("ButtonSelectUnit"));
  Frames(1);
  EXPECT_EQ(Heard(), "ClipFast");
  EXPECT_FLOAT_EQ(TimeScale(), 10);
}

TEST_F(ButtonSysTest, CloseTableCommonResumesRemovesTheRowsAndHidesThePanel) {
  GameObject* panel = pel::CreateUiObject(Canvas(), "BoxBuild");
  build.TransBoxBuild = panel;
  GameObject* rowTemplate = scene.CreateTemplate("RowCommon", panel, [](GameObject* o) { o->AddComponent<Table>(); });
  for (int i = 0; i < 3; ++i) text.ListTableCommon.push_back(pel::RefOf(pel::Clone(rowTemplate->GetComponent<Table>(), panel)));
  pel::Destroy(pel::ObjectOf(text.ListTableCommon[1].Get()));
  Frames(1);  // one row already gone
  loop.clock.timeScale = 0;
  ButtonSys* close = Button(Canvas(), "ButtonCloseTableCommon");
  close->CloseTableCommon();
  Frames(1);
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  EXPECT_TRUE(text.ListTableCommon.empty());
  EXPECT_EQ(panel->children().size(), 1u) << "only the template is left";
  EXPECT_FALSE(panel->activeSelf());
}

TEST(ShareImageNameTest, LocalDateAndTimeWithTheHourUnpadded) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* name;
  };
  for (const Case& c : {Case{2024, 3, 1, 9, 5, 7, "image_20240301_90507.png"},
                        Case{2024, 12, 31, 23, 59, 59, "image_20241231_235959.png"},
                        Case{2025, 1, 2, 0, 0, 0, "image_20250102_00000.png"}}) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    EXPECT_EQ(ShareImageName(t), c.name);
  }
}

TEST_F(ButtonSysTest, ShareCapturesAtOnceAndOpensTheSheetASecondLater) {
  const std::string previous = pel::DataDir();
  const std::string dir = ::testing::TempDir() + "gameui_share";
  pel::SetDataDir(dir);
  pel::ClearShareRequests();
  ButtonSys* share = Button(Canvas(), "Share");
  share->Share();
  EXPECT_TRUE(pel::CapturePending());
  Seconds(0.9f);
  EXPECT_FALSE(pel::LastShareRequest().has_value());
  Seconds(0.2f);
  auto request = pel::LastShareRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->text, "#Pelmora\n");
  EXPECT_EQ(request->link, StoreLink());
  EXPECT_EQ(request->imagePath.rfind(dir + "/image_", 0), 0u) << request->imagePath;
  EXPECT_EQ(request->imagePath.substr(request->imagePath.size() - 4), ".png");
  pel::DropCapture();
  pel::ClearShareRequests();
  pel::SetDataDir(previous);
}

}  // namespace
}  // namespace game::testing
