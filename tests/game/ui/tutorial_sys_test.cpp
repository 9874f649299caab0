/*
 * Drives the tutorial panel through its queue: a requested step opens at once or waits behind the
 * open one, and each tap on the page's button moves on until the last one closes the panel. The
 * flags in csv record which steps have been shown, and a step already flagged is not opened again.
 * While a page is open the clock stands at 0 and both sound loops are muted; the closing tap
 * brings them back. The mask is tested apart from the queue, by calling CheckMask対象 for the steps
 * with and without a selected hunter and his prey.
 */
#include "game/ui/tutorial_sys.h"

#include "game/animals/animal.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game::testing {
namespace {

class TutorialSysTest : public GameUiFixture {
 protected:
  TutorialSysTest() { Tutorial(); }
  // A tap on the page's button, once its pop from the last tap is over.
  void TapTutorial() {
    Seconds(1.05f);
    ASSERT_TRUE(ui.TapByName("ButtonTutorial"));
    Frames(1);
  }
  bool Open() const { return tutorial.CanvasTutorial->activeSelf(); }
  // Both loops have to be silent; one of them alone does not count as muted.
  bool Muted() const { return sound->ArrayLoop[0]->mute && sound->ArrayLoop[1]->mute; }
  int Flag(EnumTutorial t) const { return csv.ArrayTutorialFlag[ToInt(t)]; }
};

TEST_F(TutorialSysTest, AStepIsShownOnceAndLaterRequestsWaitInTurn) {
  csv.ArrayTutorialFlag[ToInt(EnumTutorial::Build)] = 1;  // shown in an earlier game
  tutorial.SetTutorial(EnumTutorial::Start);
  EXPECT_TRUE(Open());
  EXPECT_FLOAT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Muted());
  EXPECT_EQ(tutorial.NameTutorial->Text(), "Start");
  EXPECT_EQ(tutorial.DisTutorial->Text(), "説明です。\n次へ！");
  EXPECT_EQ(Flag(EnumTutorial::Start), 1);
  EXPECT_FALSE(pel::ObjectOf(tutorial.FollowMask)->activeSelf()) << "Start has no mask";
  Frames(1);
  EXPECT_EQ(Heard(), "ClipTutorialNew");
  EXPECT_FLOAT_EQ(tutorial.NameTutorial->CharAlpha(0), 0);
  // The time scale is 0 here, so an animation on the game clock would still be at its start after
  // this wait.
  Seconds(0.6f);
  EXPECT_GT(tutorial.NameTutorial->CharAlpha(0), 0) << "the title jumps in on real time";

  // Of the five requests only the first AddUnit is queued: Start is the open page, the second
  // AddUnit already waits, Nothing is no step and Build is flagged as shown. The open page stays
  // at the front of the list until it is tapped away.
  for (EnumTutorial t : {EnumTutorial::AddUnit, EnumTutorial::Start, EnumTutorial::AddUnit, EnumTutorial::Nothing,
                         EnumTutorial::Build})
    tutorial.SetTutorial(t);
  EXPECT_EQ(tutorial.ListEnumTutorial, (std::vector<EnumTutorial>{EnumTutorial::Start, EnumTutorial::AddUnit}));
  EXPECT_EQ(Flag(EnumTutorial::AddUnit), 0) << "waiting is not shown";
  EXPECT_EQ(tutorial.NameTutorial->Text(), "Start");

  // The flag of a waiting step turns to 1 only when its page opens. This tap takes Start off the
  // front and shows AddUnit, and the next one empties the list and closes the panel.
  TapTutorial();
  EXPECT_EQ(tutorial.NameTutorial->Text(), "AddUnit");
  EXPECT_EQ(Flag(EnumTutorial::AddUnit), 1);
  TapTutorial();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(tutorial.ListEnumTutorial.empty());
  EXPECT_FLOAT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Muted());
  tutorial.SetTutorial(EnumTutorial::AddUnit);
  EXPECT_FALSE(Open()) << "shown once per game";
}

TEST_F(TutorialSysTest, EveryStepPausesAgainAndOnlyTheLastTapResumesAtOne) {
  // One open page and three waiting ones: three taps bring up the next page and a fourth closes.
  tutorial.SetTutorial(EnumTutorial::Conversation);
  const EnumTutorial asked[] = {EnumTutorial::Exile, EnumTutorial::DownHierarchy, EnumTutorial::Hit};
  for (EnumTutorial t : asked) tutorial.SetTutorial(t);
  for (EnumTutorial t : asked) {
    // Clock and loops are set running before each tap, so the pause and the silence checked below
    // must come from the new page and cannot be left over from the one before.
    loop.clock.timeScale = 10;  // fast-forward from beneath
    sound->Loop一時停止(false);
    TapTutorial();
    EXPECT_TRUE(Open());
    EXPECT_EQ(tutorial.ListEnumTutorial.front(), t);
    EXPECT_EQ(tutorial.NameTutorial->Text(), EnumName(t));
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_TRUE(Muted());
  }
  loop.clock.timeScale = 10;
  TapTutorial();
  EXPECT_FALSE(Open()) << "the fourth tap closes";
  EXPECT_FLOAT_EQ(TimeScale(), 1) << "not the 10 it was before";
  EXPECT_FALSE(Muted());
  // A closed panel must let go of both targets, so the mask holds on to nothing in the scene.
  EXPECT_FALSE(tutorial.FollowMask->SlotTransformFollow);
  EXPECT_FALSE(tutorial.FollowMask->SlotRectTransformFollow);
}

TEST_F(TutorialSysTest, TheMaskPointsAtEachStepsTarget) {
  village.ButtonAddUnit = Button(Canvas(), "ButtonAddUnit");
  village.ButtonHunt = Button(Canvas(), "ButtonHunt");
  village.ButtonBuild = Button(Canvas(), "ButtonBuild");
  hunt.FollowParameter = Widget("FollowParameter", {100, 40});
  hunt.FollowParaAnimal = Widget("FollowParaAnimal", {100, 40});
  Unit* hunter = Villager(0, 0);
  GameObject* rabbit = scene.CreateObject("Rabbit");
  auto* prey = rabbit->AddComponent<Animal>();
  // Set by hand; the cases expect the mask to follow this very transform.
  prey->ThisTransform = &rabbit->transform;

  // The pointers are only compared, so one untyped field serves both kinds of target, and `world`
  // tells which of the mask's two slots should hold it.
  struct Case {
    EnumTutorial step;
    const void* target;  // a RectTransform or a Transform; null: mask hidden
    bool world;
  };
  const Case cases[] = {
      {EnumTutorial::Start, nullptr, false},
      {EnumTutorial::AddUnit, village.ButtonAddUnit->ThisRectTransform, false},
      {EnumTutorial::HuntMode, village.ButtonHunt->ThisRectTransform, false},
      {EnumTutorial::Build, village.ButtonBuild->ThisRectTransform, false},
      {EnumTutorial::ParameterDiscernment, hunt.FollowParameter->ThisRectTransform, false},
      {EnumTutorial::ParameterStamina, hunt.FollowParameter->ThisRectTransform, false},
      {EnumTutorial::Caution, &rabbit->transform, true},
      {EnumTutorial::ParameterStaminaAnimal, hunt.FollowParaAnimal->ThisRectTransform, false},
      {EnumTutorial::Fatigue, &rabbit->transform, true},
      {EnumTutorial::LockAnimal, &rabbit->transform, true},
      {EnumTutorial::Hit, hunter->ThisTransform, true},
      {EnumTutorial::Get, hunter->ThisTransform, true},
      {EnumTutorial::Conversation, nullptr, false},
      {EnumTutorial::Exile, nullptr, false},
      {EnumTutorial::DownHierarchy, nullptr, false},
  };
  FollowUi* mask = tutorial.FollowMask;
  auto check = [&](const Case& c, bool hunterSelected, bool hunterHasPrey) {
    SCOPED_TRACE(std::string(EnumName(c.step)) + (hunterSelected ? " hunter" : "") + (hunterHasPrey ? " prey" : ""));
    hunt.SlotUnitSelect = hunterSelected ? pel::RefOf(hunter) : pel::Ref<Unit>();
    hunter->SlotAnimal = hunterHasPrey ? pel::RefOf(prey) : pel::Ref<Animal>();
    const void* target = c.target;
    // Targets in the world hang on the selection. Without a hunter there is none, and the rabbit
    // also needs to be the hunter's prey: with a hunter but no prey, Caution hides the mask while
    // Hit still points at the hunter.
    if (c.world && !hunterSelected) target = nullptr;
    if (target == &rabbit->transform && !hunterHasPrey) target = nullptr;
    pel::ObjectOf(mask)->SetActive(!target);  // the opposite of what is expected
    tutorial.CheckMask対象(c.step);
    EXPECT_EQ(pel::ObjectOf(mask)->activeSelf(), target != nullptr);
    // One of the two slots must be empty in every case. The same mask is used throughout, so a
    // target left from an earlier check would be caught here.
    EXPECT_EQ(mask->SlotTransformFollow.Get(), c.world ? target : nullptr);
    EXPECT_EQ(mask->SlotRectTransformFollow.Get(), c.world ? nullptr : target);
  };
  // The steps that point at a widget or at nothing must give the same result in all three states.
  for (const Case& c : cases) {
    check(c, true, true);
    check(c, true, false);
    check(c, false, false);
  }
}

}  // namespace
}  // namespace game::testing
