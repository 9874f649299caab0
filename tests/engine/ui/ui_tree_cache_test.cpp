// The tree kept between refreshes lays out exactly what a tree built from
// nothing lays out, whatever changed in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/text/label.h"
#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

bool SameRect(const UiRect& a, const UiRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Element by element: the same objects in the same order with the same place.
void ExpectSameTree(const UiTree& kept, const UiTree& fresh) {
  ASSERT_EQ(kept.elements().size(), fresh.elements().size());
  for (size_t i = 0; i < fresh.elements().size(); ++i) {
    const UiElement& a = kept.elements()[i];
    const UiElement& b = fresh.elements()[i];
    SCOPED_TRACE(b.object->name);
    EXPECT_EQ(a.object, b.object);
    EXPECT_EQ(a.parent, b.parent);
    EXPECT_TRUE(SameRect(a.local, b.local));
    EXPECT_TRUE(SameRect(a.bounds, b.bounds));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(a.world.m[k], b.world.m[k]);
    EXPECT_EQ(a.alpha, b.alpha);
    EXPECT_EQ(a.interactable, b.interactable);
    EXPECT_EQ(a.blocksRaycasts, b.blocksRaycasts);
    EXPECT_EQ(a.clipped, b.clipped);
    if (a.clipped && b.clipped) {
      EXPECT_TRUE(SameRect(a.clip, b.clip));
    }
    EXPECT_EQ(a.button, b.button);
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(a.label, b.label);
  }
}

struct Change {
  const char* what;
  std::function<void()> make;
};

class UiTreeCache : public UiFixture {
 protected:
  UiTreeCache() {
    panel = Panel(canvas, "Panel", {100, 100, 600, 500});
    group = panel->AddComponent<CanvasGroup>();
    ok = Btn(panel, "ButtonOk", {20, 20, 200, 80}, "OK");
    list = CreateScrollView(panel, "List");
    Place(RectOf(list.object), {0, 0}, {0, 0}, {250, 20}, {300, 300});
    for (int i = 0; i < 4; ++i) {
      rows[i] = Panel(&list.content->gameObject(), "Row" + std::to_string(i), {0, 0, 100, 60});
    }
    // An object with no rect transform between two that have one.
    plain = scene.CreateObject("Plain", panel);
    badge = Panel(plain, "Badge", {300, 20, 60, 60});
    second = CreateCanvas(scene, "Second", {1080, 1920}, 1);
    cover = Panel(second, "Cover", {0, 0, 50, 50});
  }

  std::vector<Change> EveryKindOfChange();

  GameObject* panel = nullptr;
  CanvasGroup* group = nullptr;
  UiButton ok;
  UiScrollView list;
  GameObject* rows[4] = {};
  GameObject* plain = nullptr;
  GameObject* badge = nullptr;
  GameObject* second = nullptr;
  GameObject* cover = nullptr;
};

// Each kind of change, in an order that keeps each one meaningful after the last.
std::vector<Change> UiTreeCache::EveryKindOfChange() {
  return {
      {"nothing", [] {}},
      {"anchored position", [&] { RectOf(ok.object)->anchoredPosition += Vec2{15, -5}; }},
      {"size", [&] { RectOf(panel)->sizeDelta = {640, 520}; }},
      {"anchors and pivot",
       [&] {
         RectOf(ok.object)->anchorMax = {1, 0};
         RectOf(ok.object)->pivot = {0.2f, 0.7f};
       }},
      {"a transform moved directly", [&] { ok.object->transform.localPosition.x += 30; }},
      {"a scale on a parent", [&] { panel->transform.localScale = {1.5f, 1.5f, 1}; }},
      {"a rotation", [&] { ok.object->transform.localRotation = Euler(0, 0, 20); }},
      {"a group's alpha and taps", [&] {
         group->alpha = 0.5f;
         group->interactable = false;
       }},
      {"a group that no longer takes its parents' settings", [&] { group->ignoreParentGroups = true; }},
      {"an object with no rect transform moved and turned",
       [&] {
         plain->transform.localPosition.y -= 40;
         plain->transform.localRotation = Euler(0, 0, -10);
       }},
      {"a mask turned off and on", [&] { list.viewport->gameObject().GetComponent<RectMask>()->enabled = false; }},
      {"a row grows: the rows under it move", [&] { RectOf(rows[1])->sizeDelta.y = 140; }},
      {"a row hidden", [&] { rows[2]->SetActive(false); }},
      {"a row moved first", [&] { rows[3]->transform.SetAsFirstSibling(); }},
      {"a row shown again", [&] { rows[2]->SetActive(true); }},
      {"an element re-parented", [&] { ok.object->transform.SetParent(&second->transform, false); }},
      {"an element added", [&] { Btn(panel, "ButtonNew", {10, 400, 80, 40}); }},
      {"a component added", [&] { rows[0]->AddComponent<Button>(); }},
      {"canvas order swapped", [&] { second->GetComponent<Canvas>()->sortOrder = -1; }},
      {"the screen turned", [&] { ui.SetScreenSize({800, 1000}); }},
      {"a canvas's scale setting", [&] { canvas->GetComponent<Canvas>()->scaleFactor = 1.25f; }},
      {"a canvas root's transform written", [&] {
         canvas->transform.localScale = {3, 3, 3};
         RectOf(canvas)->sizeDelta = {10, 10};
       }},
      {"an element destroyed", [&] {
         Destroy(rows[0]);
         scene.ProcessDestroys(0);
       }},
      {"a scroll", [&] { list.scroll->SetVerticalNormalizedPosition(0); }},
  };
}

TEST_F(UiTreeCache, EveryKindOfChangeIsLaidOutAsAFreshTreeWouldBe) {
  ui.Refresh();
  for (const Change& c : EveryKindOfChange()) {
    SCOPED_TRACE(c.what);
    c.make();
    const UiTree& kept = ui.Refresh();
    // Before a fresh build sets them again: a label spans its element.
    for (const UiElement& e : kept.elements()) {
      if (e.label && e.rect) {
        EXPECT_EQ(e.label->RectSize(), e.local.size()) << e.object->name;
      }
    }
    UiTree fresh;
    fresh.Build(scene, ui.screenSize());
    ExpectSameTree(kept, fresh);
    // And a second refresh with nothing new keeps it.
    ExpectSameTree(ui.Refresh(), fresh);
  }
}

// What follows a moved element down the tree is worked out when the tree is
// next read: builds that nobody reads in between, and settings written after
// the last build, leave the reader what a fresh tree built then and read at
// once shows.
TEST_F(UiTreeCache, PlacesLeftForTheNextReadAreAFreshTreesPlaces) {
  UiTree kept;
  kept.Build(scene, ui.screenSize());
  const std::vector<Change> changes = EveryKindOfChange();
  for (size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(changes[k].what);
    changes[k].make();
    // The panel moves in every build, so what it holds only follows it.
    for (float dx : {7.0f, -3.0f}) {
      panel->transform.localPosition.x += dx;
      kept.Build(scene, ui.screenSize());
    }
    if (k % 2 == 0) continue;  // this change and the next meet the reader together
    UiTree fresh;
    fresh.Build(scene, ui.screenSize());
    fresh.elements();  // its places worked out now
    RectMask* mask = list.viewport->gameObject().GetComponent<RectMask>();
    const float alpha = group->alpha;
    const bool masked = mask->enabled;
    group->alpha = alpha * 0.5f;
    mask->enabled = !masked;
    ExpectSameTree(kept, fresh);
    group->alpha = alpha;
    mask->enabled = masked;
  }
}

TEST_F(UiTreeCache, TapsFollowAButtonThatMovedSinceTheLastRefresh) {
  ui.Refresh();
  UiRect before = ui.Refresh().elements()[ui.Refresh().IndexOf(ok.object)].bounds;
  RectOf(ok.object)->anchoredPosition = {20, 300};
  Tap(before.center());
  EXPECT_TRUE(taps.empty()) << "the button left that place";
  const UiTree& tree = ui.Refresh();
  Tap(tree.elements()[tree.IndexOf(ok.object)].bounds.center());
  EXPECT_EQ(taps, (std::vector<std::string>{"ButtonOk"}));
}

}  // namespace
}  // namespace pel
