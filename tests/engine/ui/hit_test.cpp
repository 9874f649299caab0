#include <gtest/gtest.h>

#include "engine/loop/loop.h"

#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

// One screen with every kind of overlap; each case taps a point and names the
// button that must take it ("" for none).
class HitTest : public UiFixture {
 protected:
  HitTest() {
    Btn(canvas, "A", {100, 100, 200, 100});
    Btn(canvas, "B", {250, 100, 200, 100});  // later sibling: over A where they meet

    Btn(canvas, "Under", {500, 100, 200, 100});
    Btn(canvas, "Off", {500, 100, 200, 100}).button->enabled = false;  // over Under

    Btn(canvas, "Covered", {100, 300, 200, 100});
    Panel(canvas, "Cover", {150, 300, 100, 100});

    Btn(canvas, "Ghosted", {500, 300, 200, 100});
    Panel(canvas, "Ghost", {500, 300, 200, 100})->GetComponent<Image>()->raycastTarget = false;

    GameObject* locked = Box(canvas, "Locked", {100, 500, 200, 100});
    locked->AddComponent<CanvasGroup>()->interactable = false;
    Btn(locked, "InLocked", {0, 0, 200, 100});

    Btn(canvas, "Below", {500, 500, 200, 100});
    GameObject* glass = Box(canvas, "Glass", {500, 500, 200, 100});
    glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Panel(glass, "GlassPane", {0, 0, 200, 100});

    UiButton withIcon = Btn(canvas, "WithIcon", {750, 100, 200, 100});
    Panel(withIcon.object, "Icon", {10, 10, 50, 50});

    UiButton grey = Btn(canvas, "Greyed", {750, 300, 200, 100});
    grey.button->interactable = false;

    Btn(canvas, "Hidden", {750, 500, 200, 100}).object->SetActive(false);

    // A canvas made earlier would draw first; its sort order puts it on top.
    GameObject* top = CreateCanvas(scene, "Top");
    top->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    top->GetComponent<Canvas>()->sortOrder = 5;
    GameObject* back = CreateCanvas(scene, "Back");
    back->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    back->GetComponent<Canvas>()->sortOrder = -5;
    Btn(top, "OnTop", {100, 700, 200, 80});
    Btn(canvas, "Middle", {100, 700, 200, 80});
    Btn(back, "Bottom", {400, 700, 200, 80});
    Btn(canvas, "OverBottom", {400, 700, 200, 80});
  }
};

TEST_F(HitTest, TopmostTargetDecides) {
  struct Case {
    Vec2 at;
    const char* taken;
  } cases[] = {
      {{150, 150}, "A"},
      {{275, 150}, "B"},           // later sibling wins the overlap
      {{400, 150}, "B"},
      {{600, 150}, ""},            // disabled button swallows, Under stays untouched
      {{120, 350}, "Covered"},     // the part not under the cover
      {{200, 350}, ""},            // a covering image takes the tap
      {{600, 350}, "Ghosted"},     // an image that is no raycast target lets it through
      {{200, 550}, ""},            // a group that forbids taps
      {{600, 550}, "Below"},       // a group that lets taps through everything in it
      {{770, 120}, "WithIcon"},    // the icon is the button's own child
      {{850, 350}, ""},            // not interactable
      {{850, 550}, ""},            // inactive: nothing there at all
      {{150, 740}, "OnTop"},       // higher sort order over a later-made canvas
      {{450, 740}, "OverBottom"},  // lower sort order under it
      {{50, 50}, ""},              // empty screen
      {{300, 200}, "B"},           // a shared edge belongs to the topmost
  };
  for (const Case& c : cases) {
    taps.clear();
    Tap(c.at);
    std::string got = taps.empty() ? "" : taps[0];
    EXPECT_EQ(got, c.taken) << "at " << c.at.x << "," << c.at.y;
    EXPECT_LE(taps.size(), 1u);
    Button* reached = ui.ButtonAt(c.at);
    EXPECT_EQ(reached != nullptr, *c.taken != 0) << "at " << c.at.x << "," << c.at.y;
  }
}

TEST_F(UiFixture, TapNeedsPressAndReleaseOnTheSameEnabledButton) {
  UiButton a = Btn(canvas, "A", {100, 100, 200, 100});
  Btn(canvas, "B", {400, 100, 200, 100});

  ui.PointerDown({150, 150});
  ui.PointerUp({450, 150});  // released on B
  ui.DispatchPointerEvents();
  EXPECT_TRUE(taps.empty());

  ui.PointerDown({150, 150});
  ui.PointerMove({450, 150});  // wanders off and comes back: still a tap
  ui.PointerMove({160, 140});
  ui.PointerUp({160, 140});
  ui.DispatchPointerEvents();
  EXPECT_EQ(taps, (std::vector<std::string>{"A"}));

  taps.clear();
  ui.PointerDown({150, 150});
  ui.DispatchPointerEvents();
  a.button->enabled = false;  // disabled while held
  ui.PointerUp({150, 150});
  ui.DispatchPointerEvents();
  EXPECT_TRUE(taps.empty());

  ui.PointerDown({450, 150});
  ui.DispatchPointerEvents();
  a.button->enabled = true;
  RectOf(a.object)->anchoredPosition = {400, 100};  // slides under the pointer, over B
  a.object->transform.SetAsLastSibling();
  ui.PointerUp({450, 150});
  ui.DispatchPointerEvents();
  EXPECT_TRUE(taps.empty());
}

TEST_F(UiFixture, EventsWaitForTheFramesTapPhase) {
  Loop loop(scene);
  std::vector<std::string> phases;
  loop.dispatchTaps = [&] { phases.push_back("earlier taps"); };
  ui.AttachTo(loop);
  Btn(canvas, "A", {100, 100, 200, 100});
  ui.PointerDown({150, 150});
  ui.PointerUp({150, 150});
  EXPECT_TRUE(taps.empty());
  loop.Frame(1.0f / 60);
  EXPECT_EQ(taps.size(), 1u);
  EXPECT_EQ(phases.size(), 1u);  // what the phase did before still runs
}

TEST_F(UiFixture, RotatedAndScaledButtonsHitInTheirOwnShape) {
  UiButton b = Btn(canvas, "Spun", {0, 0, 200, 20});
  Place(RectOf(b.object), {0, 0}, {0.5f, 0.5f}, {500, 400}, {200, 20});
  b.object->transform.localRotation = Euler(0, 0, 90);  // now 20 wide, 200 tall
  EXPECT_NE(ui.ButtonAt({500, 480}), nullptr);
  EXPECT_EQ(ui.ButtonAt({580, 400}), nullptr);
  b.object->transform.localScale = {0, 0, 0};  // popped to nothing: no area, no tap
  EXPECT_EQ(ui.ButtonAt({500, 400}), nullptr);
}

}  // namespace
}  // namespace pel
