// What the screens promise the game, without drawing: every dispatched button
// by its member's name with a complete ButtonSys, what starts hidden, which
// canvas takes a tap over which, the follow widgets' anchoring and the row
// templates' copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/table.h"
#include "scene/screens/screens.h"
#include "tests/engine/text/text_test_font.h"

namespace scene {
namespace {

using pel::GameObject;

// Build() makes the screens in the fixture's scene and sizes them; Reaches() and Bounds() then ask
// the interface system where things lie and what a tap would hit. Tests that compare several
// builds or count buttons make a fresh scene of their own instead.
class ScreensLayout : public ::testing::Test {
 protected:
  // The village screen is fitted last, since it needs both the finished screens and the size they
  // are shown at.
  void Build(bool dev, pel::Vec2 screen = {720, 1280}) {
    scene.MakeCurrent();
    s = BuildScreens(scene, &manager, dev);
    ui.SetScreenSize(screen);
    FitVillageScreen(s.village, screen);  // as the game does for its screen
  }
  std::vector<std::string> Visible() {
    std::vector<std::string> names;
    for (const auto& b : ui.VisibleButtons()) names.push_back(b.name);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Whether a tap at the centre of the named button would reach it.
  bool Reaches(const std::string& name) {
    // A missing or hidden object counts as out of reach. The name must belong to an object with a
    // Button, because the comparison is between button pointers and a spot without a button yields
    // null. The refresh comes before the centre is read, so that the point belongs to the current
    // layout.
    GameObject* o = scene.FindObject(name);
    if (!o || !o->activeInHierarchy()) return false;
    ui.Refresh();
    pel::Vec3 c = pel::RectOf(o)->Center();
    return ui.ButtonAt({c.x, c.y}) == o->GetComponent<pel::Button>();
  }

  // A function that returns a value cannot use ASSERT, so an unknown name records a failure and
  // yields an empty rectangle, and the caller's checks still run.
  pel::UiRect Bounds(const std::string& name) {
    const pel::UiTree& tree = ui.Refresh();
    int i = tree.IndexOf(scene.FindObject(name));
    EXPECT_GE(i, 0) << name;
    return i >= 0 ? tree.elements()[i].bounds : pel::UiRect{};
  }

  pel::Scene scene;
  pel::UiSystem ui{scene};
  game::Manager manager;
  Screens s;
};

TEST_F(ScreensLayout, EveryDispatchedButtonCarriesItsMembersNameAndAWholeButtonSys) {
  // The dev build is needed, as ButtonTest exists only there.
  Build(true);
  // Starts at 1: the enum's value 0 gets no button.
  for (int v = 1; v < game::EnumCount<game::EnumButton>(); ++v) {
    std::string name(game::EnumName(static_cast<game::EnumButton>(v)));
    int found = 0;
    scene.ForEachObject([&](GameObject& o) {
      if (o.name != name) return;
      // Counted before the checks, because a failing ASSERT leaves only this lambda; the count
      // below stays right.
      ++found;
      auto* b = o.GetComponent<game::ButtonSys>();
      ASSERT_NE(b, nullptr) << name;
      EXPECT_EQ(b->ThisButton, o.GetComponent<pel::Button>()) << name;
      EXPECT_EQ(b->ThisCanvasGroup, o.GetComponent<pel::CanvasGroup>()) << name;
      EXPECT_EQ(b->ThisRectTransform, pel::RectOf(&o)) << name;
      ASSERT_NE(b->ThisText, nullptr) << name;
      // The label lies exactly two levels below its button, so a label borrowed from another
      // button fails here.
      EXPECT_EQ(pel::ObjectOf(b->ThisText)->parentObject()->parentObject(), &o) << name << ": its label is its own";
      EXPECT_EQ(b->Manager, &manager) << name;
    });
    // One object per name: zero means a forgotten button, two would make a lookup by name
    // ambiguous.
    EXPECT_EQ(found, 1) << name;
  }
}

TEST_F(ScreensLayout, AtStartOnlyTheVillageFooterAndTheBarTakeTaps) {
  struct Case {
    bool dev;
    std::vector<std::string> visible;
  } cases[] = {
      {false, {"ButtonAddUnit", "ButtonBuild", "ButtonHunt", "ButtonShare", "ButtonTransfer"}},
      {true, {"ButtonAddUnit", "ButtonBuild", "ButtonHunt", "ButtonShare", "ButtonTest", "ButtonTransfer"}},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so that the buttons of the first build are not counted in the
    // second.
    pel::Scene fresh;
    pel::UiSystem freshUi(fresh);
    fresh.MakeCurrent();
    Screens built = BuildScreens(fresh, &manager, c.dev);
    freshUi.SetScreenSize({720, 1280});
    std::vector<std::string> names;
    for (const auto& b : freshUi.VisibleButtons()) names.push_back(b.name);
    // The expected lists are in alphabetical order, so the order in which the buttons are reported
    // plays no part.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.visible) << "dev " << c.dev;
    EXPECT_FALSE(built.tutorial.canvas->activeSelf());
    EXPECT_FALSE(built.hunt.canvas->activeSelf());
    EXPECT_FALSE(built.table.transBoxBuild->activeSelf());
    EXPECT_FALSE(built.result.panel->activeSelf());
    // activeSelf() reads the object's own flag, not its parents'. The widgets and the switch
    // button must therefore be off themselves and stay hidden when the hunt canvas opens.
    EXPECT_FALSE(pel::ObjectOf(built.hunt.followParameter)->activeSelf());
    EXPECT_FALSE(pel::ObjectOf(built.hunt.followParaAnimal)->activeSelf());
    EXPECT_FALSE(built.hunt.buttonSwichSelect.object->activeSelf());
  }
}

TEST_F(ScreensLayout, AnOpenTutorialPageTakesEveryTapButItsOwn) {
  for (pel::Vec2 screen : {pel::Vec2{720, 1280}, pel::Vec2{1280, 720}}) {
    pel::Scene fresh;
    pel::UiSystem freshUi(fresh);
    fresh.MakeCurrent();
    Screens built = BuildScreens(fresh, &manager, true);
    freshUi.SetScreenSize(screen);
    built.hunt.canvas->SetActive(true);  // every screen at once, so that every button is under the page
    built.table.transBoxBuild->SetActive(true);
    built.tutorial.canvas->SetActive(true);
    freshUi.Refresh();
    int covered = 0;
    fresh.ForEachObject([&](GameObject& o) {
      auto* b = o.GetComponent<pel::Button>();
      // Row templates are skipped along with hidden buttons: they are patterns for copies, not
      // buttons a player sees.
      if (!b || !o.activeInHierarchy() || o.isTemplate()) return;
      pel::Vec3 c = pel::RectOf(&o)->Center();
      // Only the page's own button may answer. For every other one the result must be null, not
      // merely some different button.
      if (o.name == "ButtonTutorial")
        EXPECT_EQ(freshUi.ButtonAt({c.x, c.y}), b);
      else
        EXPECT_EQ(freshUi.ButtonAt({c.x, c.y}), nullptr) << o.name << " at " << screen.x << "x" << screen.y;
      ++covered;
    });
    // Guards against an empty pass: with no buttons found, the checks in the lambda would never
    // run.
    EXPECT_GE(covered, 8);
    bool tapped = false;
    built.village.buttonAddUnit.sys->ThisButton->AddListener([&tapped] { tapped = true; });
    freshUi.TapByName("ButtonAddUnit");
    EXPECT_FALSE(tapped) << "the runner's tap lands on the page as well";
  }
}

// Opens the layers one after another, from the village footer through the common table to the
// tutorial page, and asks at each stage which button still gets its tap.
TEST_F(ScreensLayout, TheOpenCommonTableShadesTheScreensButNotTheBannerOrThePage) {
  Build(false);
  s.table.transBoxBuild->SetActive(true);
  EXPECT_TRUE(Reaches("ButtonCloseTableCommon"));
  for (const char* under : {"ButtonAddUnit", "ButtonBuild", "ButtonHunt", "ButtonShare"})
    EXPECT_FALSE(Reaches(under)) << under;
  s.tutorial.canvas->SetActive(true);
  EXPECT_TRUE(Reaches("ButtonTutorial"));
  // The same button answered a few lines earlier; only the page opened since then can have covered
  // it.
  EXPECT_FALSE(Reaches("ButtonCloseTableCommon"));
  // The banner only shows; it never takes a tap from what it covers.
  s.tutorial.canvas->SetActive(false);
  // The page had to close first: lying over the banner, it would be the topmost object and the
  // check would pass without testing the banner.
  s.result.panel->SetActive(true);
  ui.Refresh();
  pel::Vec3 c = pel::RectOf(s.result.panel)->Center();
  // TopmostAt() is asked and not ButtonAt(), because the panel is no button and could block a tap
  // without ever being named by ButtonAt().
  EXPECT_NE(ui.TopmostAt({c.x, c.y}), s.result.panel);
}

TEST_F(ScreensLayout, FollowWidgetsSitAtTheScreenCentreOfAUniformlyScaledRoot) {
  for (pel::Vec2 screen : {pel::Vec2{720, 1280}, pel::Vec2{1280, 720}, pel::Vec2{1080, 2400}}) {
    Build(false, screen);
    s.hunt.canvas->SetActive(true);
    s.tutorial.canvas->SetActive(true);
    game::FollowUi* widgets[] = {s.hunt.followParameter, s.hunt.followParaAnimal, s.hunt.followText,
                                 s.tutorial.followMask};
    for (game::FollowUi* w : widgets) {
      GameObject* o = pel::ObjectOf(w);
      o->SetActive(true);
      ASSERT_EQ(w->ThisRectTransform, pel::RectOf(o));
      EXPECT_EQ(w->Manager, &manager);
      // With a zero offset the widget shows where its anchor lies, which must be the screen's
      // centre: (360, 640) on 720 x 1280.
      w->ThisRectTransform->anchoredPosition = {0, 0};
      ui.Refresh();
      pel::Vec3 p = w->ThisRectTransform->position();
      EXPECT_NEAR(p.x, screen.x * 0.5f, 0.01f) << o->name;
      EXPECT_NEAR(p.y, screen.y * 0.5f, 0.01f) << o->name;
      // Climbs to the outermost parent. Its x and y scales are both compared with z, so all three
      // are equal and an offset in canvas units covers as many pixels across as up.
      const GameObject* root = o;
      while (root->parentObject()) root = root->parentObject();
      pel::Vec3 k = root->transform.localScale;
      EXPECT_FLOAT_EQ(k.x, k.z);
      EXPECT_FLOAT_EQ(k.y, k.z);
      for (pel::Image* img : o->GetComponentsInChildren<pel::Image>(true))
        EXPECT_FALSE(img->raycastTarget) << o->name << ": a widget never takes a tap";
    }
    // Nine icons in each row, since the hunt widget's icons are addressed by the indexes 0 to 8.
    EXPECT_EQ(s.hunt.followParaAnimal->ArrayIconA.size(), 9u);
    EXPECT_EQ(s.hunt.followParaAnimal->ArrayIconB.size(), 9u);
    ASSERT_NE(s.hunt.followParameter->Gauge, nullptr);
    ASSERT_NE(s.hunt.followParameter->GaugeLimit, nullptr);
    // Filled horizontally, a fillAmount of 0.3 covers 30 % of the gauge's width.
    EXPECT_EQ(s.hunt.followParameter->Gauge->fillMethod, pel::Image::FillMethod::Horizontal);
  }
}

// A copied row must point at its own parts. A reference still leading to the template would change
// the hidden pattern, and the visible row would stay as it was.
TEST_F(ScreensLayout, RowCopiesHaveEveryPartOfTheirOwnAndTheirButtonAsADirectChild) {
  Build(false);
  struct Case {
    game::Table* tmpl;
    const char* name;
  } cases[] = {{s.village.tableUnit, "TableUnit"}, {s.table.tableCommon, "TableCommon"}};
  for (const Case& c : cases) {
    GameObject* t = pel::ObjectOf(c.tmpl);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_TRUE(t->isTemplate());
    EXPECT_FALSE(t->activeSelf()) << c.name << " starts hidden";
    // The copy goes under the template's own parent, so the two are siblings and neither lies
    // inside the other.
    game::Table* row = pel::Clone(c.tmpl, t->parentObject());
    ASSERT_NE(row, nullptr);
    GameObject* o = pel::ObjectOf(row);
    EXPECT_EQ(o->name, c.name);
    EXPECT_EQ(row->Manager, &manager);
    EXPECT_EQ(row->ThisRectTransform, pel::RectOf(o));
    // The parts have different types; as const void* they fit in one list, and ObjectOf() finds
    // the object of each.
    for (const void* part : {static_cast<const void*>(row->ThisBack), static_cast<const void*>(row->ThisRamp),
                             static_cast<const void*>(row->ThisNum), static_cast<const void*>(row->ThisName),
                             static_cast<const void*>(row->ThisEvaluation), static_cast<const void*>(row->ThisNotice),
                             static_cast<const void*>(row->ThisButton)}) {
      ASSERT_NE(part, nullptr) << c.name;
      // Climbs until it meets the copy or runs out of parents. A part of the template passes the
      // shared container and ends at null, which fails the comparison.
      const GameObject* owner = pel::ObjectOf(part);
      while (owner && owner != o) owner = owner->parentObject();
      EXPECT_EQ(owner, o) << c.name << ": a part of the copy, not of the template";
    }
    GameObject* button = pel::ObjectOf(row->ThisButton);
    EXPECT_EQ(button->parentObject(), o) << c.name << ": the dispatch finds the row as the button's parent";
    // The references inside the button's ButtonSys must have moved to the copy as well, not only
    // those of the row.
    EXPECT_EQ(row->ThisButton->ThisRectTransform, pel::RectOf(button));
  }
  // The separator line waits beside the rows' container, under the scroll view.
  GameObject* container = pel::ObjectOf(s.village.tableUnit)->parentObject();
  // Line and container share one parent, so the line is not itself a child among the rows.
  EXPECT_EQ(pel::ObjectOf(s.village.rectTableUnitLine)->parentObject(), container->parentObject());
  EXPECT_EQ(pel::ObjectOf(s.village.scrollRectUnitTable)->Find("Content"), container);
}

TEST_F(ScreensLayout, FootersKeepToTheBottomAndPanelsToTheMiddleInBothOrientations) {
  for (pel::Vec2 screen : {pel::Vec2{720, 1280}, pel::Vec2{1280, 720}}) {
    Build(false, screen);
    // Table and page start hidden; they are opened so that their panels take part in the layout
    // that Bounds() reads.
    s.table.transBoxBuild->SetActive(true);
    s.tutorial.canvas->SetActive(true);
    ui.Refresh();
    for (const char* name : {"ButtonAddUnit", "ButtonBuild", "ButtonHunt"}) {
      pel::UiRect r = Bounds(name);
      EXPECT_GT(r.y, 0) << name;
      // Heights count from the bottom edge, so yMax() is the button's top: it must stay below 320
      // on the upright screen and below 180 on the wide one.
      EXPECT_LT(r.yMax(), screen.y * 0.25f) << name << " in the bottom quarter";
    }
    for (const char* name : {"Box", "PanelTutorial", "TableUnitBox"}) {
      pel::UiRect r = Bounds(name);
      // The villager table is exempt from centring, as it sits beside the middle on a wide screen;
      // the limits below hold for it too.
      if (std::string(name) != "TableUnitBox") {
        EXPECT_NEAR(r.center().x, screen.x * 0.5f, 1) << name;
      }
      EXPECT_GE(r.x, 0) << name << " inside the screen";
      EXPECT_LE(r.xMax(), screen.x) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.yMax(), screen.y) << name;
    }
    // The villager table leaves the middle of the screen, where the village
    // centre and its villagers show, free: below it on an upright phone, beside
    // it on a wide screen.
    pel::UiRect table = Bounds("TableUnitBox");
    const pel::Vec2 middle{screen.x * 0.5f, screen.y * 0.5f};
    // The middle is covered only if it lies within the table's span both across and up. A table
    // whose top is at 600 on 720 x 1280 leaves (360, 640) free, however wide it is.
    const bool coversMiddle = table.x <= middle.x && middle.x <= table.xMax() && table.y <= middle.y && middle.y <= table.yMax();
    EXPECT_FALSE(coversMiddle) << (screen.x < screen.y ? "portrait" : "landscape");
  }
}

TEST_F(ScreensLayout, TheBannerHoldsTheLongestResultOnOneLine) {
  // The longest message the game writes: the longest building name before
  // "がアップグレードしました！".
  const std::string longest = "見張り台がアップグレードしました！";
  for (pel::Vec2 screen : {pel::Vec2{720, 1280}, pel::Vec2{1280, 720}}) {
    SCOPED_TRACE(screen.x);
    Build(false, screen);
    // Where a line breaks depends on the widths of the glyphs, so the text is measured with the
    // test's font.
    pel::Label::SetDefaultFont(&pel::TestFont());
    s.result.panel->SetActive(true);
    s.result.textResult->SetText(longest);
    ui.Refresh();
    // A label without width would say nothing about wrapping, so the layout must have given it one
    // before the lines are counted.
    ASSERT_GT(s.result.textResult->RectSize().x, 0.0f);
    EXPECT_EQ(s.result.textResult->Layout().Lines().size(), 1u);
  }
}

TEST_F(ScreensLayout, TextsReadAtTwentyPixelsOnAPhone) {
  // The canvas scale of a 720-wide portrait phone; a label whose text shrinks to
  // 75 % must still be 20 px there.
  Build(true, {720, 1280});
  // 720 / 1080 is two thirds, so 20 px on the phone ask for a font size of at least 30 canvas
  // units.
  const float scale = 720.0f / 1080.0f;
  // Objects on hidden screens are visited as well, so the texts of closed pages and tables must
  // meet the limit too.
  scene.ForEachObject([&](GameObject& o) {
    const pel::Label* label = o.GetComponent<pel::Label>();
    if (!label) return;
    EXPECT_GE(label->FontSize() * scale, 20.0f) << o.name;
  });
  for (const char* shrinking : {"Evaluation", "ButtonTraining", "ButtonRow"}) {
    GameObject* o = scene.FindObject(shrinking);
    ASSERT_NE(o, nullptr) << shrinking;
    // The name may stand for the label itself or for a button that holds one, so the object's own
    // label is tried first and then its children's.
    const pel::Label* label = o->GetComponent<pel::Label>() ? o->GetComponent<pel::Label>()
                                                            : o->GetComponentInChildren<pel::Label>(true);
    ASSERT_NE(label, nullptr) << shrinking;
    // At 75 % the same 20 px need a font size of 40 canvas units: 40 x 0.75 x 2/3 = 20.
    EXPECT_GE(label->FontSize() * 0.75f * scale, 20.0f) << shrinking;
  }
}

}  // namespace
}  // namespace scene
