/*
 * Taps named buttons and checks what each one sets off: its sound, its shrinking pop, the time
 * scale and the change in the game. A tap reaches TapThis() through the button's listener, and the
 * action then depends on the object's name, the row it sits in and whether a hunt is on. The
 * table-driven cases and the longer scenarios run in a village world, while the tests of single
 * methods use a lighter fixture with hand-made objects. The time scale, the sound record and the
 * stored preferences are shared state, so the tests set or drain them before they look.
 */
#include "game/ui/button_sys.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/share_capture.h"
#include "engine/store/data_dir.h"
#include "game/ui/store_link.h"
#include "tests/game/ui/game_ui_fixture.h"
#include "tests/game/village/village_world.h"

namespace game::testing {
namespace {

using ButtonSysTest = GameUiFixture;

// Each state is applied twice in a row to show that the name is logged even when nothing changes.
// DrainLog() empties the log, so every step sees just its own line.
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

// One row of the dispatch table: where the button sits and in which mode it is tapped, then what
// the tap must do. The same name may appear in several rows, because the place and the mode can
// change the outcome.
struct TapCase {
  const char* name;
  enum Parent { Screen, VillagerRow, OtherRow } parent;
  bool hunting;      // the game in hunt mode
  const char* clip;  // the tap's clip by name, "" for none
  bool pop;
  float timeScale;  // after the tap from 0; -1 where the action's own system decides
};

// The test framework needs names that are unique and made of letters, digits and underscores. A
// stop button tapped in a hunt becomes "ButtonStopHuntInHunt". The array is indexed by Parent, so
// its entries must keep the order of that enum.
std::string TapCaseName(const ::testing::TestParamInfo<TapCase>& info) {
  static const char* const where[] = {"", "InVillagerRow", "InOtherRow"};
  return std::string(info.param.name) + where[info.param.parent] + (info.param.hunting ? "InHunt" : "");
}

// The dispatch in the running game: a button of the given name on the village
// screen, in a villager's row or in a row of another table.
class TapThisTest : public VillageWorld, public ::testing::WithParamInterface<TapCase> {
 protected:
  using GameObject = pel::GameObject;
  // The object's name is what the dispatch goes by. The references that TapThis() works with are
  // filled in by hand, and the listener makes a tap take the same way as in the game, through the
  // UiButton.
  ButtonSys* MakeButton(GameObject* parent, const std::string& name) {
    pel::UiButton b = pel::CreateButton(parent, name, pel::Color::Rgb(0xe0a040), "", 30);
    pel::Place(pel::RectOf(b.object), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    auto* bs = b.object->AddComponent<ButtonSys>();
    bs->ThisButton = b.button;
    bs->ThisCanvasGroup = b.group;
    bs->ThisText = b.label;
    bs->ThisRectTransform = pel::RectOf(b.object);
    bs->Manager = &M();
    b.button->AddListener([bs] { bs->TapThis(); });
    return bs;
  }
  // The clips of taps heard since the last look.
  std::vector<std::string> TapClips() {
    // Clips outside this list are left out, so a sound that the world makes by itself cannot upset
    // the comparison with the one expected clip.
    static const std::vector<std::string> taps = {"Tap", "SwichMode", "AddUnit", "Training", "Close", "Fast", "Build"};
    std::vector<std::string> out;
    for (const std::string& s : Sounds())
      if (Has(taps, s)) out.push_back(s);
    return out;
  }
};

// The case is set up first, then time is stopped and the sound record emptied, and only then comes
// the tap. The pop is checked at three moments: straight after the tap, shortly before it starts
// to grow back, and after it has ended.
TEST_P(TapThisTest, ClipPopAndTimeScale) {
  const TapCase& c = GetParam();
  GameObject* parent = Village().CanvasVillage;
  if (c.parent == TapCase::VillagerRow) {
    Villager(1);
    RebuildTable();
    parent = pel::ObjectOf(Village().ListTableUnit.front().Get());
  } else if (c.parent == TapCase::OtherRow) {
    // This row has a Table like a villager's row but is not put in ListTableUnit, so
    // "ButtonTraining" in it must not open the training.
    parent = pel::CreateUiObject(Village().CanvasVillage, "CommonRow");
    parent->AddComponent<Table>();
  }
  if (c.hunting) M().CameraSys->SlotEnumMode = EnumMode::Hunt;
  ButtonSys* b = MakeButton(parent, c.name);
  pel::Transform& t = pel::ObjectOf(b)->transform;
  // Starting a hunt takes the villager rows, and a button in one, away.
  const pel::Ref<pel::Transform> alive = pel::RefOf(&t);
  pel::Time::SetTimeScale(0);  // the pop runs on real time
  // The result is thrown away on purpose: it clears the clips that the set-up caused, so that
  // TapClips() reports the tap alone.
  Sounds();

  Tap(b);
  EXPECT_EQ(t.localScale, c.pop ? pel::Vec3{} : pel::Vec3::One()) << "the pop shrinks at once";
  // A negative value means that the row makes no claim about the time scale.
  if (c.timeScale >= 0) {
    EXPECT_FLOAT_EQ(pel::Time::timeScale(), c.timeScale);
  }
  Frames(1);
  EXPECT_EQ(TapClips(), *c.clip ? std::vector<std::string>{c.clip} : std::vector<std::string>{});

  // The tap may have set the scale to 1 or 10. Stopping time again proves that the pop needs no
  // game time: 0.45 s is still inside its 0.5 s wait, and 0.6 s more takes it past the full
  // second.
  pel::Time::SetTimeScale(0);
  Seconds(0.45f);
  // From the first frame on, the button may have been destroyed together with its row, and t would
  // then refer to an object that is gone. Each later look at t therefore needs this check.
  if (alive) {
    EXPECT_EQ(t.localScale, c.pop ? pel::Vec3{} : pel::Vec3::One()) << "waits 0.5 s";
  }
  Seconds(0.6f);
  if (alive) {
    EXPECT_EQ(t.localScale, pel::Vec3::One()) << "back to full size after 1 s of real time";
  }
}

// Rows in the order of the dispatch, tapped at time scale 0.
INSTANTIATE_TEST_SUITE_P(Dispatch, TapThisTest,
                         ::testing::Values(TapCase{"ButtonSwichSelect", TapCase::Screen, true, "Tap", true, -1},
                                           // A hunt button while no hunt runs does nothing at all.
                                           TapCase{"ButtonSwichSelect", TapCase::Screen, false, "", false, 0},
                                           TapCase{"ButtonStopHunt", TapCase::Screen, true, "SwichMode", true, 1},
                                           TapCase{"ButtonStopHunt", TapCase::Screen, false, "", false, 0},
                                           TapCase{"ButtonAddUnit", TapCase::Screen, false, "AddUnit", true, 0},
                                           TapCase{"ButtonBuild", TapCase::Screen, false, "Training", true, 0},
                                           TapCase{"ButtonHunt", TapCase::Screen, false, "Training", false, 0},
                                           // Closing the common table resumes the game.
                                           TapCase{"ButtonCloseTableCommon", TapCase::Screen, false, "Close", true, 1},
                                           TapCase{"ButtonSelectUnit", TapCase::Screen, true, "Fast", true, 10},
                                           TapCase{"ButtonSelectUnit", TapCase::Screen, false, "", false, 0},
                                           TapCase{"ButtonOutAnimal", TapCase::Screen, true, "Tap", true, 0},
                                           TapCase{"ButtonTutorial", TapCase::Screen, false, "Tap", true, 0},
                                           TapCase{"FirePlace", TapCase::Screen, false, "Build", false, 0},
                                           // The building names come before the villager rows and the animal names.
                                           TapCase{"Tower", TapCase::VillagerRow, false, "Build", false, 0},
                                           // Nothing names no building and no ground.
                                           TapCase{"Nothing", TapCase::Screen, false, "", true, 0},
                                           // A hunt needs a villager: without one the ground's button closes the table.
                                           TapCase{"Rabbit", TapCase::Screen, false, "Close", true, 1},
                                           TapCase{"AncientBison", TapCase::VillagerRow, false, "SwichMode", true, 1},
                                           TapCase{"ButtonTraining", TapCase::VillagerRow, false, "Training", true, 0},
                                           // The test button comes last of all, after the villager rows.
                                           TapCase{"ButtonTest", TapCase::VillagerRow, false, "Training", true, 0},
                                           TapCase{"ButtonTest", TapCase::Screen, false, "", true, 5},
                                           TapCase{"ButtonTraining", TapCase::OtherRow, false, "", true, 0},
                                           TapCase{"buttonhunt", TapCase::Screen, false, "", true, 0},
                                           TapCase{"Share", TapCase::Screen, false, "", true, 0}),
                         TapCaseName);

using DispatchTest = VillageWorld;

// One villager, a meeting place at level 1 and exactly one meat are set before
// CheckFooterVillage() brings the footer up to date. The single tap then spends the last meat, so
// the same button must end up disabled.
TEST_F(DispatchTest, ARecruitCostsOneMeatJoinsAtTheBottomWalksInAndIsSaved) {
  Villager(1);
  RebuildTable();
  SetLevel(EnumBuild::MeetingPlace, 1);
  SetMeat(1);
  Village().CheckFooterVillage();
  Tap(Village().ButtonAddUnit);
  ASSERT_EQ(Village().ListUnit.size(), 2u);
  Unit* u = Village().ListUnit[1].Get();
  EXPECT_EQ(M().intMeat, 0);
  EXPECT_EQ(Notice(u), "加入!");
  EXPECT_EQ(Number(u), "New");
  EXPECT_EQ(Village().ListTableUnit.back().Get(), u->SlotTable.Get());
  EXPECT_EQ(u->ThisEnumMove, EnumMove::Tween) << "walking in";
  EXPECT_FALSE(Enabled(Village().ButtonAddUnit)) << "no meat left";
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(pel::Prefs().GetInt("intMeat", -1), 0);
  EXPECT_TRUE(pel::Prefs().HasKey("ARRAYPARAMETER"));
  Seconds(1.2f);
  const pel::Vec3 at = pel::ObjectOf(u)->transform.position();
  const pel::Vec3 walkTo = Village().PosVillage - pel::Vec3{0, 0, 5};
  EXPECT_LT((at - walkTo).Magnitude(), 1.5f) << "it walked to the front of the village";
}

// Two taps in sequence: the hunt button stops time and lists the grounds, and the ground's button
// starts the hunt. The second tap must also undo the first, with time running, the rows gone and
// the panel hidden.
TEST_F(DispatchTest, AGroundsButtonStartsTheHuntAndCloseOnlyResumes) {
  Villager(1);
  RebuildTable();
  Village().CheckFooterVillage();
  Tap(Village().ButtonHunt);
  EXPECT_EQ(pel::Time::timeScale(), 0);
  ASSERT_NE(RowButton("DwarfPronghorn"), nullptr);
  Seconds(0.5f);
  Tap(RowButton("DwarfPronghorn"));
  EXPECT_EQ(pel::Time::timeScale(), 1);
  EXPECT_TRUE(Text().ListTableCommon.empty());
  EXPECT_FALSE(Build().TransBoxBuild->activeSelf());
  EXPECT_EQ(M().CameraSys->SlotEnumMode, EnumMode::Hunt);
  EXPECT_EQ(M().HuntMode->ListAnimal.size(), 10u);
  EXPECT_TRUE(pel::Prefs().HasKey("intMeat")) << "saved";
}

// The selected hunter's prey, live or felled, hunted or already excluded.
struct DropCase {
  const char* what;
  bool felled, excluded;
  bool dropped;
};

// The three cases share one world, so the exclusion list is cleared and a new hunter and prey are
// linked each time. Only the live prey is let go. A felled one stays the target and is not
// excluded, and one already on the list is not entered a second time.
TEST_F(DispatchTest, DroppingTheTargetActsOnlyOnALiveHuntedPrey) {
  for (DropCase c : {DropCase{"live", false, false, true}, DropCase{"felled", true, false, false},
                     DropCase{"already excluded", false, true, false}}) {
    Unit* hunter = Villager(1);
    HuntMode& hunt = *M().HuntMode;
    M().CameraSys->SlotEnumMode = EnumMode::Hunt;
    Animal* prey = hunt.PutAnimal(EnumAnimal::Rabbit);
    prey->ThisEnumMove = c.felled ? EnumMove::Death : EnumMove::Nothing;
    hunt.ListAnimalIgnore.clear();
    if (c.excluded) hunt.ListAnimalIgnore.push_back(pel::RefOf(prey));
    hunt.SlotUnitSelect = pel::RefOf(hunter);
    hunter->SlotAnimal = pel::RefOf(prey);
    hunter->LockAnimal();
    // Marks from an earlier case may still be in the list, so the check below counts from here and
    // not from zero.
    const size_t feet = hunt.ListAnimalFoot.size();

    Tap(SceneButton("ButtonOutAnimal"));
    EXPECT_EQ(hunter->SlotAnimal.Get() == nullptr, c.dropped) << c.what;
    EXPECT_EQ(hunt.ListAnimalIgnore.size(), c.excluded || c.dropped ? 1u : 0u) << c.what;
    EXPECT_EQ(hunt.ListAnimalFoot.size(), feet + (c.dropped ? 1 : 0)) << c.what;
    EXPECT_EQ(Shown(hunt.FollowLockAnimal), !c.dropped) << c.what << ": the prey markers go with the prey";
    if (c.dropped) {
      EXPECT_TRUE(Shown(hunt.ListAnimalFoot.back().Get())) << "the exclusion mark shows";
      EXPECT_EQ(hunt.ListAnimalFoot.back()->SlotTransformFollow.Get(), prey->ThisTransform);
      Frames(1);
      EXPECT_EQ(FloatingTexts(), 1);
    }
    Seconds(2);  // the button pops back; the floating text is gone
  }
}

// Hunt mode is set because this button does nothing outside a hunt, and the test would then pass
// for the wrong reason. The tap on screen and the direct call are both tried, since each could get
// past a check made only in the other.
TEST_F(ButtonSysTest, ADisabledButtonNeitherActsNorSoundsNorPops) {
  Sound();
  camera.SlotEnumMode = EnumMode::Hunt;  // fast-forward is a hunt button
  ButtonSys* b = Button(Canvas(), "ButtonSelectUnit");
  b->Active(false);
  ui.TapByName("ButtonSelectUnit");  // found on screen, takes no tap
  Frames(1);
  b->TapThis();  // nor when called directly
  Frames(1);
  EXPECT_EQ(Heard(), "");
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  EXPECT_EQ(pel::ObjectOf(b)->transform.localScale, pel::Vec3::One());

  // The same button acts once it is enabled, which shows that the silence before came from
  // Active(false) and not from the set-up.
  b->Active(true);
  EXPECT_TRUE(ui.TapByName("ButtonSelectUnit"));
  Frames(1);
  EXPECT_EQ(Heard(), "ClipFast");
  EXPECT_FLOAT_EQ(TimeScale(), 10);
}

// One of the three rows is destroyed beforehand, so CloseTableCommon() meets a reference whose
// object is gone and must still empty the whole list. The template is a child of the same panel
// but not in the list, and has to survive.
TEST_F(ButtonSysTest, CloseTableCommonResumesRemovesTheRowsAndHidesThePanel) {
  GameObject* panel = pel::CreateUiObject(Canvas(), "BoxBuild");
  build.TransBoxBuild = panel;
  GameObject* rowTemplate = scene.CreateTemplate("RowCommon", panel, [](GameObject* o) { o->AddComponent<Table>(); });
  for (int i = 0; i < 3; ++i)
    text.ListTableCommon.push_back(pel::RefOf(pel::Clone(rowTemplate->GetComponent<Table>(), panel)));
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

// The hour has no leading zero while minutes and seconds do: 9:05:07 gives "90507" and midnight
// gives "00000". The time part is therefore five or six digits long.
TEST(ShareImageNameTest, LocalDateAndTimeWithTheHourUnpadded) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* name;
  };
  for (const Case& c : {Case{2024, 3, 1, 9, 5, 7, "image_20240301_90507.png"},
                        Case{2024, 12, 31, 23, 59, 59, "image_20241231_235959.png"},
                        Case{2025, 1, 2, 0, 0, 0, "image_20250102_00000.png"}}) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    t.tm_sec = c.second;
    EXPECT_EQ(ShareImageName(t), c.name);
  }
}

// The looks at 0.9 s and 1.1 s enclose the one-second delay of the sheet, while the capture is
// already pending when Share() returns. The image path must lie in the data directory set here.
TEST_F(ButtonSysTest, ShareCapturesAtOnceAndOpensTheSheetASecondLater) {
  // The data directory and the share requests outlive this test, so the old directory is kept for
  // the end and earlier requests are cleared.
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
