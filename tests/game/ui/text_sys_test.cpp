/*
 * Drives the text system through its visible results: the queued result banner, the per-character
 * jump, floating text, villager rows and line breaking. Most tests step the loop to just before
 * and just after an expected moment. The time scale is varied because the banner, the jump and the
 * height pop run on real time, while the life of floating text and the table scroll follow game
 * time. The jump also matters to its callers through its return value, the start time of the last
 * character.
 */
#include "game/ui/text_sys.h"

#include "tests/game/ui/game_ui_fixture.h"

namespace game::testing {
namespace {

using TextSysTest = GameUiFixture;

// --------------------------------------------------------- result banner --
TEST_F(TextSysTest, AMessageAlreadyQueuedIsDroppedUntilItHasClosed) {
  Sound();
  Banner();
  // The queue keeps the message on screen at its front until it has closed, so a repeat of either
  // the shown or a waiting text is dropped. Four calls leave two entries.
  text.SetTextResult("村へ帰還");
  text.SetTextResult("狩りを開始！");
  text.SetTextResult("村へ帰還");  // on screen
  text.SetTextResult("狩りを開始！");  // waiting
  EXPECT_EQ(text.ListStringResult, (std::vector<std::string>{"村へ帰還", "狩りを開始！"}));
  // Four characters hold for 3.5 + 0.05 * 3 = 3.65 s and closing takes 0.25 s, so the entry goes
  // at 3.90 s; the last 0.05 s is margin.
  Seconds(3.5f + 0.05f * 3 + 0.25f + 0.05f);  // the first one has closed
  ASSERT_EQ(text.ListStringResult, std::vector<std::string>{"狩りを開始！"});
  text.SetTextResult("村へ帰還");
  EXPECT_EQ(text.ListStringResult, (std::vector<std::string>{"狩りを開始！", "村へ帰還"}));
}

class BannerPaceTest : public GameUiFixture, public ::testing::WithParamInterface<float> {};

TEST_P(BannerPaceTest, ThreeMessagesOneAfterAnotherAtTheSameRealPace) {
  Sound();
  Banner();
  loop.clock.timeScale = GetParam();
  const std::vector<std::string> messages = {"abc", "de", "f"};
  for (const std::string& m : messages) text.SetTextResult(m);
  GameObject* panel = BannerPanel();
  pel::Label* label = text.TextResult;

  // No frame runs between two rounds, so the checks at the top also prove that the next message
  // opens in the very frame in which the previous one leaves the queue.
  for (size_t k = 0; k < messages.size(); ++k) {
    SCOPED_TRACE(messages[k]);
    // Opened from nothing, every character transparent.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->Text(), messages[k]);
    EXPECT_FLOAT_EQ(panel->transform.localScale.x, 0);
    EXPECT_FLOAT_EQ(label->CharAlpha(0), 0);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(panel->transform.localScale.x, 1);
    EXPECT_GT(label->CharAlpha(0), 0) << "the first character fades in from 0.5 s";
    // Characters start 0.05 s apart from 0.5 s on, so the third begins at 0.5 + 2 * 0.05 = 0.6 s
    // and is still transparent at 0.55 s.
    if (label->CharacterCount() == 3) {
      EXPECT_FLOAT_EQ(label->CharAlpha(2), 0) << "the third from 0.6 s";
    }

    const int n = label->CharacterCount();
    // Gives 3.6 s for "abc", 3.55 s for "de" and 3.5 s for "f".
    const float close = 3.5f + 0.05f * (n - 1);
    int frames = 0;
    // The queue shrinks when the banner has closed, not when closing starts. The cap of 600
    // frames, 10 s, ends the loop if that never happens.
    while (text.ListStringResult.size() == messages.size() - k && frames < 600) {
      Frames(1);
      ++frames;
    }
    const float closed = 0.55f + frames * kFrame;
    EXPECT_NEAR(closed, close + 0.25f, 1.5f * kFrame) << "closing starts after the hold and takes 0.25 s";
    // The clip starts with the closing, 0.25 s earlier, and lasts one second, so it still sounds
    // here. The one from the previous message ended long ago.
    EXPECT_EQ(Heard(), "ClipClose");
  }
  EXPECT_TRUE(text.ListStringResult.empty());
  EXPECT_FALSE(panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BannerPaceTest, ::testing::Values(1.0f, 0.0f, 10.0f),
                         [](const auto& info) { return "x" + std::to_string(static_cast<int>(info.param)); });

TEST_F(TextSysTest, AnEmptyMessageOpensAndStartsClosingThreeSecondsLater) {
  Sound();
  Banner();
  text.SetTextResult("");
  EXPECT_TRUE(BannerPanel()->activeSelf());
  // With no characters the closing starts at 3 s, not at the 3.45 s that 3.5 + 0.05 * (n - 1)
  // would give for n = 0. The two looks fall at 2.95 s and 3.05 s.
  Seconds(2.95f);
  EXPECT_EQ(Heard(), "");
  Seconds(0.1f);
  EXPECT_EQ(Heard(), "ClipClose");
  EXPECT_LT(BannerPanel()->transform.localScale.x, 1);
}

// ---------------------------------------------------------- character jump --
TEST_F(TextSysTest, DOJunptextReturnsTheStartOfTheLastCharacter) {
  struct Case {
    const char* text;
    float delay;
    float result;
  };
  GameObject* o = pel::CreateLabel(Canvas(), "Label", "", 30);
  pel::Label* label = o->GetComponent<pel::Label>();
  // The result is delay + 0.07 * (n - 1), so "abc" after 0.2 s gives 0.34. Empty text gives 0, not
  // the delay. Tags and the line break do not count as characters: the last case has three, hence
  // 0.14.
  for (const Case& c : {Case{"", 0.5f, 0}, Case{"a", 0.5f, 0.5f}, Case{"abc", 0.2f, 0.34f},
                        Case{"<size=75%>ab</size>\nc", 0, 0.14f}}) {
    SCOPED_TRACE(c.text);
    label->SetText(c.text);
    EXPECT_NEAR(text.DOJunptext(label, c.delay), c.result, 1e-6f);
  }
}

TEST_F(TextSysTest, EachCharacterJumpsFadesAndScalesInOnRealTime) {
  GameObject* o = pel::CreateLabel(Canvas(), "Label", "ab", 30);
  pel::Label* label = o->GetComponent<pel::Label>();
  label->SetCharOffsetY(1, 5);  // the jump is relative to where the character stands
  loop.clock.timeScale = 0;
  const float delay = 0.1f;
  text.DOJunptext(label, delay);
  EXPECT_FLOAT_EQ(label->CharAlpha(0), 0);
  EXPECT_FLOAT_EQ(label->CharScale(1), 0.7f);

  const double start = delay + 0.07;  // character 1
  bool overshoot = false;
  double elapsed = 0;
  // Forty frames are about 0.67 s, past the landing of character 1 at 0.17 + 0.4 = 0.57 s.
  for (int k = 1; k <= 40; ++k) {
    Frames(1);
    elapsed += kFrame;
    double t = elapsed - start;
    if (t < 0) {
      EXPECT_FLOAT_EQ(label->CharOffsetY(1), 5) << "frame " << k;
      EXPECT_FLOAT_EQ(label->CharAlpha(1), 0) << "frame " << k;
      continue;
    }
    // The jump is a parabola over 0.4 s: u runs from -1 at the start through 0 at 0.2 s, where the
    // height is 30, to 1 at the landing. Capping t at 0.4 keeps the expected offset at its resting
    // 5 afterwards.
    double u = (std::min(t, 0.4) - 0.2) / 0.2;
    EXPECT_NEAR(label->CharOffsetY(1), 5 + 30 * (1 - u * u), 1e-3) << "frame " << k;
    // The scale ends at exactly 1, so the overshoot has to be caught along the way.
    overshoot = overshoot || label->CharScale(1) > 1.0f;
  }
  EXPECT_TRUE(overshoot) << "out-back passes 1";
  EXPECT_FLOAT_EQ(label->CharOffsetY(1), 5);
  EXPECT_FLOAT_EQ(label->CharAlpha(1), 1);
  EXPECT_FLOAT_EQ(label->CharScale(1), 1);
  EXPECT_FLOAT_EQ(label->CharAlpha(0), 1);
}

TEST_F(TextSysTest, AJumpStopsWhenTheLabelShowsAnotherText) {
  GameObject* o = pel::CreateLabel(Canvas(), "Meat", "12", 30);
  pel::Label* label = o->GetComponent<pel::Label>();
  text.DOJunptext(label, 0);
  // After 0.05 s character 0 is in the air and character 1, due at 0.07 s, has not begun; the new
  // text must be spared by both.
  Frames(3);
  label->SetText("13");
  // The old jump would have ended at 0.07 + 0.4 = 0.47 s, so a late write to the new text would
  // have shown by now.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(label->CharAlpha(0), 1) << "the new text is left at rest";
  EXPECT_FLOAT_EQ(label->CharOffsetY(0), 0);
  EXPECT_FLOAT_EQ(label->CharScale(1), 1);
}

TEST_F(TextSysTest, DOScaleYPopsTheHeightOnRealTime) {
  GameObject* o = pel::CreateUiObject(Canvas(), "Panel");
  o->SetActive(false);
  loop.clock.timeScale = 0;
  text.DOScaleY(&o->transform, 0.25f);
  // The object is activated and flattened inside the call, before the delay, so it cannot flash at
  // full height.
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(o->transform.localScale, (pel::Vec3{1, 0, 1}));
  // Still inside the 0.25 s delay, so the height has not started to grow.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(o->transform.localScale.y, 0);
  Seconds(0.6f);
  EXPECT_EQ(o->transform.localScale, pel::Vec3::One());
}

// ---------------------------------------------------------- floating text --
class FollowTextTest : public GameUiFixture, public ::testing::WithParamInterface<float> {
 protected:
  FollowTextTest() {
    GameObject* tmpl = scene.CreateTemplate("FollowText", Canvas(), [this](GameObject* o) {
      o->AddComponent<pel::RectTransform>()->BindOwner(o);
      auto* w = o->AddComponent<FollowUi>();
      w->ThisRectTransform = pel::RectOf(o);
      w->ThisText = pel::CreateLabel(o, "Text", "", 30)->GetComponent<pel::Label>();
      w->Manager = &manager;
    });
    tmpl->SetActive(false);
    text.FollowText = tmpl->GetComponent<FollowUi>();
    // With the template and this sibling on the canvas, a copy simply appended would not get index
    // 0.
    pel::CreateUiObject(Canvas(), "Sibling");
  }
};

TEST_P(FollowTextTest, ItIsDestroyedAfterGameTime) {
  GameObject* animal = scene.CreateObject("Rabbit");
  animal->transform.localPosition = {0, 0, 10};
  FollowUi* w = text.SetFollowText(&animal->transform, "HIT!", 0);
  ASSERT_NE(w, nullptr);
  GameObject* o = pel::ObjectOf(w);
  // The reference turns false once the object is destroyed, so its life can be checked without
  // touching a dangling pointer.
  pel::Ref<GameObject> alive = pel::RefOf(o);
  EXPECT_EQ(o->parentObject(), Canvas());
  EXPECT_EQ(o->transform.GetSiblingIndex(), 0) << "drawn behind its siblings";
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(w->ThisText->Text(), "HIT!");
  EXPECT_EQ(w->SlotTransformFollow.Get(), &animal->transform);

  // 4 characters: the last starts at 0.21 s; destroyed 1.71 s of game time later.
  const float scale = GetParam();
  loop.clock.timeScale = scale;
  // Handled apart because the real wait below divides by the scale. After five real seconds
  // without effect, the full 1.71 s must still pass.
  if (scale == 0) {
    Seconds(5);
    EXPECT_TRUE(alive) << "no game time passes";
    loop.clock.timeScale = 1;
    Seconds(1.65f);
    EXPECT_TRUE(alive);
    Seconds(0.1f);
    EXPECT_FALSE(alive);
    return;
  }
  // At scale 10 the life is 0.171 s of real time. The looks fall at 7 and 11 whole frames, about
  // 0.117 s and 0.183 s.
  Seconds(1.71f / scale - 0.05f);
  EXPECT_TRUE(alive);
  Seconds(0.05f + kFrame);
  EXPECT_FALSE(alive);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FollowTextTest, ::testing::Values(1.0f, 10.0f, 0.0f),
                         [](const auto& info) { return "x" + std::to_string(static_cast<int>(info.param)); });

// ------------------------------------------------------------ villager rows --
TEST_F(TextSysTest, SetTableFillsTheRowFromTheVillager) {
  struct Case {
    int rank, evaluation;
    const char* num;
    const char* evaluationText;
  };
  // Rank 0 shows "New" before its first point and "-" after it; the higher ranks here show their
  // place in the village list, counted from 1. The top rank has no next goal, so its text carries
  // no count.
  const Case cases[] = {
      {0, 0, "New", "<size=75%>初狩り</size> 0<size=75%> / 1</size>"},
      {0, 1, "-", "<size=75%>初狩り</size> 1<size=75%> / 1</size>"},
      {1, 0, "3", "<size=75%>狩人</size> 0<size=75%> / 1</size>"},
      {2, 7, "4", "<size=75%>狩り成功</size> 7<size=75%> / 9</size>"},
      {4, 0, "5", "<size=75%>アップデートをお待ちください</size>"},
  };
  // The fixture gives ranks 1 to 3 the same text; a different one for rank 1 shows that the row
  // reads the entry of its own rank.
  csv.ArrayRank評価基準[1] = "狩人";
  Rows();
  std::vector<Unit*> units;
  // The whole list exists before the first row is made, so "3" must come from the villager's place
  // and not from the list's length, already 5.
  for (const Case& c : cases) units.push_back(Villager(c.rank, c.evaluation));
  for (size_t i = 0; i < units.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    Table* row = text.SetTable(units[i]);
    ASSERT_NE(row, nullptr);
    GameObject* o = pel::ObjectOf(row);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->parentObject(), pel::ObjectOf(village.TableUnit)->parentObject());
    EXPECT_EQ(village.ListTableUnit.back(), row);
    EXPECT_EQ(units[i]->SlotTable.Get(), row);
    EXPECT_EQ(row->SlotUnit.Get(), units[i]);
    EXPECT_FALSE(row->ThisRamp->enabled);
    // The template's notice reads "old", so the copy must have been cleared.
    EXPECT_EQ(row->ThisNotice->Text(), "");
    EXPECT_EQ(row->ThisNum->Text(), c.num);
    EXPECT_EQ(row->ThisName->Text(), csv.ArrayRankName[c.rank]);
    EXPECT_EQ(row->ThisEvaluation->Text(), c.evaluationText);
  }
}

TEST_F(TextSysTest, OutTableRemovesTheRowsAndKeepsTheLine) {
  Rows();
  for (int i = 0; i < 3; ++i) text.SetTable(Villager(1, 0));
  GameObject* line = &village.RectTableUnitLine->gameObject();
  GameObject* content = pel::ObjectOf(village.TableUnit)->parentObject();
  // A child is destroyed with its parent, so OutTable has to move the line out before it removes
  // this row.
  line->transform.SetParent(&pel::ObjectOf(village.ListTableUnit[1].Get())->transform);  // placed among the rows
  text.OutTable();
  Frames(1);
  EXPECT_TRUE(village.ListTableUnit.empty());
  EXPECT_EQ(content->children().size(), 1u) << "only the template";
  // The line ends beside the content, not in it, which is why the content holds a single child
  // above.
  EXPECT_EQ(line->parentObject(), content->parentObject());
  EXPECT_FALSE(line->destroyed());
  for (const auto& u : village.ListUnit) EXPECT_FALSE(u->SlotTable);
}

TEST_F(TextSysTest, SetNoticeJumpsTheNoticeAndScrollsOnGameTime) {
  Rows();
  for (int i = 0; i < 5; ++i) text.SetTable(Villager(1, 0));
  // Five rows of 100 units outgrow the 300-unit view; until the layout has measured them there is
  // no range for a scroll position to refer to.
  ui.Refresh();  // the content grows to hold its rows
  pel::ScrollRect* scroll = village.ScrollRectUnitTable;
  struct Case {
    int row;
    float to;
  };
  // The target is 1 - (row + 1) / 5: 0.8 for row 0, 0.4 for row 2 and 0 for the last row.
  for (Case c : {Case{4, 0.0f}, Case{0, 0.8f}, Case{2, 0.4f}}) {
    SCOPED_TRACE(c.row);
    // Starts at the end away from the target, so that the scroll has to move in all three cases.
    scroll->SetVerticalNormalizedPosition(c.row == 4 ? 1.0f : 0.0f);
    const float from = scroll->verticalNormalizedPosition();
    Table* row = village.ListTableUnit[c.row].Get();
    loop.clock.timeScale = 0;
    row->SetNotice("加入!");
    EXPECT_EQ(row->ThisNotice->Text(), "加入!");
    EXPECT_FLOAT_EQ(row->ThisNotice->CharAlpha(0), 0);
    Seconds(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), from) << "no game time, no scroll";
    EXPECT_GT(row->ThisNotice->CharAlpha(0), 0) << "the jump runs on real time from 0.75 s";
    loop.clock.timeScale = 1;
    Seconds(0.55f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.to, 1e-4f);
  }
}

// -------------------------------------------------------------- line breaks --
TEST(Change改行Test, BreaksAfterFullWidthMarksAndTrimsTheEnd) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A break follows the full-width marks but not the ASCII "!". Trailing white space goes last,
  // the full-width space included, so "。。" first gains two breaks and then loses the final one.
  for (const Case& c : {Case{"狩りだ。走れ！", "狩りだ。\n走れ！"}, Case{"a。b！c!d", "a。\nb！\nc!d"},
                        Case{"終わり。", "終わり。"}, Case{"no marks \t\n", "no marks"},
                        Case{"止まれ！\u3000", "止まれ！"}, Case{"。。", "。\n。"}, Case{"", ""}}) {
    EXPECT_EQ(TextSys::Change改行(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace game::testing
