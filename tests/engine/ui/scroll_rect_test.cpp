#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

// A 300-unit-tall view at y 100..400 over ten 100-unit rows: 700 units hidden.
class ScrollTest : public UiFixture {
 protected:
  ScrollTest() {
    view = CreateScrollView(canvas, "Table", Color::Rgb(0x222222));
    Place(RectOf(view.object), {0, 0}, {0, 0}, {100, 100}, {400, 300});
    for (int i = 0; i < 10; ++i) {
      UiButton row = Btn(&view.content->gameObject(), "Row" + std::to_string(i), {0, 0, 400, 100});
      rows.push_back(row.object);
    }
    ui.Refresh();
  }
  float Pos() { return view.scroll->verticalNormalizedPosition(); }
  float ContentY() { return view.content->anchoredPosition.y; }
  // A drag from (250, fromY) to (250, toY) in steps, one frame each.
  void Drag(float fromY, float toY, int frames) {
    ui.PointerDown({250, fromY});
    ui.DispatchPointerEvents();
    for (int i = 1; i <= frames; ++i) {
      ui.PointerMove({250, fromY + (toY - fromY) * i / frames});
      ui.DispatchPointerEvents();
      ui.Update(1.0f / 60);
    }
    ui.PointerUp({250, toY});
    ui.DispatchPointerEvents();
  }

  UiScrollView view;
  std::vector<GameObject*> rows;
};

TEST_F(ScrollTest, StartsAtTheTopAndDragsByThePointer) {
  EXPECT_FLOAT_EQ(Pos(), 1);
  EXPECT_FLOAT_EQ(view.content->rect().height, 1000);
  // One long move in one frame: no speed measured, so no glide afterwards.
  ui.PointerDown({250, 150});
  ui.PointerMove({250, 500});
  ui.PointerUp({250, 500});
  ui.DispatchPointerEvents();
  EXPECT_FLOAT_EQ(ContentY(), 350);
  EXPECT_FLOAT_EQ(Pos(), 0.5f);
  Run(2);
  EXPECT_FLOAT_EQ(Pos(), 0.5f);
  EXPECT_TRUE(taps.empty());  // the press on a row became a drag
}

TEST_F(ScrollTest, AFlingGlidesThenStopsWithinTheEnds) {
  Drag(120, 320, 4);  // 200 units in four frames: fast
  EXPECT_GT(view.scroll->velocity, 0);
  float released = ContentY();
  ui.Update(1.0f / 60);
  EXPECT_GT(ContentY(), released);  // keeps going
  Run(5);
  EXPECT_EQ(view.scroll->velocity, 0);
  float p = Pos();
  EXPECT_GE(p, 0);
  EXPECT_LE(p, 1);
  EXPECT_LT(p, 1 - 200.0f / 700);  // further than the drag itself
  float settled = ContentY();
  Run(1);
  EXPECT_EQ(ContentY(), settled);
}

TEST_F(ScrollTest, PastAnEndTheContentSpringsBack) {
  // Past the bottom: a huge upward drag only gives part of itself.
  view.scroll->SetVerticalNormalizedPosition(0);
  ASSERT_FLOAT_EQ(ContentY(), 700);
  ui.PointerDown({250, 110});
  ui.PointerMove({250, 390});
  ui.DispatchPointerEvents();
  EXPECT_GT(ContentY(), 700);
  EXPECT_LT(ContentY(), 700 + 280);
  EXPECT_FLOAT_EQ(Pos(), 0);  // reads clamped while stretched
  ui.PointerUp({250, 390});
  ui.DispatchPointerEvents();
  Run(3);
  EXPECT_NEAR(ContentY(), 700, 1e-3f);
  EXPECT_EQ(view.scroll->velocity, 0);

  // Past the top, with a fling: it comes back to the top and rests.
  view.scroll->SetVerticalNormalizedPosition(1);
  Drag(390, 110, 3);
  EXPECT_LT(ContentY(), 0);
  Run(3);
  EXPECT_NEAR(ContentY(), 0, 1e-3f);
  EXPECT_FLOAT_EQ(Pos(), 1);
}

TEST_F(ScrollTest, WheelStepsAndStopsAtTheEnds) {
  ui.PointerMove({250, 250});
  ui.Wheel(-2);  // towards the bottom
  ui.DispatchPointerEvents();
  EXPECT_FLOAT_EQ(ContentY(), 2 * view.scroll->scrollSensitivity);
  ui.Wheel(5);
  ui.DispatchPointerEvents();
  EXPECT_FLOAT_EQ(Pos(), 1);
  ui.Wheel(-100);
  ui.DispatchPointerEvents();
  EXPECT_FLOAT_EQ(Pos(), 0);
  // Away from the view the wheel does nothing.
  ui.PointerMove({800, 250});
  ui.Wheel(3);
  ui.DispatchPointerEvents();
  EXPECT_FLOAT_EQ(Pos(), 0);
}

TEST_F(ScrollTest, NormalizedPositionIsClampedAndStopsAGlide) {
  view.scroll->velocity = 500;
  view.scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(ContentY(), 525);
  EXPECT_EQ(view.scroll->velocity, 0);
  view.scroll->SetVerticalNormalizedPosition(1.3f);
  EXPECT_FLOAT_EQ(Pos(), 1);
  view.scroll->SetVerticalNormalizedPosition(-0.2f);
  EXPECT_FLOAT_EQ(Pos(), 0);
  // A short table fits: it stays at the top and reads 1.
  for (size_t i = 2; i < rows.size(); ++i) rows[i]->SetActive(false);
  ui.Refresh();
  EXPECT_FLOAT_EQ(Pos(), 1);
  view.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(ContentY(), 0);
}

TEST_F(ScrollTest, RowsOutsideTheViewAreClippedAndAStillPressTaps) {
  Tap({250, 350});  // the first row's place
  EXPECT_EQ(taps, (std::vector<std::string>{"Row0"}));
  EXPECT_FALSE(ui.TapByName("Row5"));  // below the view
  Tap({250, 50});  // where Row5 would be, outside the view
  EXPECT_EQ(taps.size(), 1u);
  view.scroll->SetVerticalNormalizedPosition(0);
  EXPECT_TRUE(ui.TapByName("Row9"));
  EXPECT_EQ(taps.back(), "Row9");
  // A small wobble under the threshold is still a tap.
  ui.PointerDown({250, 150});
  ui.PointerMove({254, 155});
  ui.PointerUp({254, 155});
  ui.DispatchPointerEvents();
  EXPECT_EQ(taps.back(), "Row9");
  EXPECT_EQ(taps.size(), 3u);
}

TEST_F(ScrollTest, APressCatchesAGlide) {
  Drag(120, 320, 4);
  Run(0.05f);
  ASSERT_NE(view.scroll->velocity, 0);
  ui.PointerDown({250, 250});
  ui.DispatchPointerEvents();
  EXPECT_EQ(view.scroll->velocity, 0);
  float held = ContentY();
  Run(0.5f);
  EXPECT_EQ(ContentY(), held);
}

}  // namespace
}  // namespace pel
