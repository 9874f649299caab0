/*
 * Checks how a canvas turns the screen size into a scale, and how its root rectangle, transform
 * and children follow. The parameterised test sets the mode fields, then calls SetScreenSize and
 * reads back the scale, the root and a corner child. A separate test resizes the screen under two
 * canvases with different settings.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

// One screen and the scale expected from it. The match value matters in the MatchWidthOrHeight
// rows; the others leave it at 0.
struct ScaleCase {
  const char* what;
  ScreenMatchMode mode;
  float match;
  Vec2 screen;
  float scale;
};

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, RootScaleFollowsTheScreen) {
  const ScaleCase& c = GetParam();
  Canvas* cv = canvas->GetComponent<Canvas>();
  cv->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  cv->referenceResolution = {1080, 1920};
  cv->screenMatchMode = c.mode;
  cv->matchWidthOrHeight = c.match;
  ui.SetScreenSize(c.screen);

  // The tolerance is relative because expected scales go down to 1/1920, where a fixed one suited
  // to 1.0 would hide real errors.
  EXPECT_NEAR(cv->scale(), c.scale, c.scale * 1e-4f);
  // All three axes: screen widgets read the z component.
  Vec3 s = canvas->transform.localScale;
  EXPECT_FLOAT_EQ(s.x, cv->scale());
  EXPECT_FLOAT_EQ(s.y, cv->scale());
  EXPECT_FLOAT_EQ(s.z, cv->scale());
  // The root covers the screen exactly, and its pivot is the screen's centre.
  UiRect r = RectOf(canvas)->rect();
  EXPECT_NEAR(r.width * cv->scale(), c.screen.x, 1e-2f);
  EXPECT_NEAR(r.height * cv->scale(), c.screen.y, 1e-2f);
  Vec3 p = RectOf(canvas)->position();
  EXPECT_NEAR(p.x, c.screen.x / 2, 1e-3f);
  EXPECT_NEAR(p.y, c.screen.y / 2, 1e-3f);

  // A corner element stays in its corner, the same distance in canvas units
  // from the edges whatever the orientation.
  GameObject* badge = CreateUiObject(canvas, "Badge");
  // Anchor and pivot are both the upper-right corner, so position() is the badge's own corner. On
  // 1280 x 720 at scale 0.375 it lies at 1280 - 7.5 = 1272.5 across.
  Place(RectOf(badge), {1, 1}, {1, 1}, {-20, -30}, {100, 50});
  Vec3 corner = RectOf(badge)->position();
  EXPECT_NEAR(corner.x, c.screen.x - 20 * cv->scale(), 1e-2f);
  EXPECT_NEAR(corner.y, c.screen.y - 30 * cv->scale(), 1e-2f);
}

// On 1280 x 720 the ratios to the reference are 1.185 and 0.375: Expand takes the smaller, Shrink
// the larger. A screen of 0 x 0 gives the scale of a one-pixel screen. Tests are named by index
// because gtest names cannot hold the spaces and colons in what.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(ScaleCase{"phone at reference", ScreenMatchMode::Expand, 0, {1080, 1920}, 1.0f},
                      ScaleCase{"narrow phone: width decides", ScreenMatchMode::Expand, 0, {1080, 2400}, 1.0f},
                      ScaleCase{"landscape desktop: height decides", ScreenMatchMode::Expand, 0, {1280, 720}, 0.375f},
                      ScaleCase{"tiny window", ScreenMatchMode::Expand, 0, {96, 64}, 64.0f / 1920},
                      ScaleCase{"no pixels at all stays finite", ScreenMatchMode::Expand, 0, {0, 0}, 1.0f / 1920},
                      ScaleCase{"shrink covers the screen", ScreenMatchMode::Shrink, 0, {1280, 720}, 1280.0f / 1080},
                      ScaleCase{"match width", ScreenMatchMode::MatchWidthOrHeight, 0, {1280, 720}, 1280.0f / 1080},
                      ScaleCase{"match height", ScreenMatchMode::MatchWidthOrHeight, 1, {1280, 720}, 0.375f},
                      // Halfway in log space: the geometric mean of the two ratios.
                      ScaleCase{"match both", ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1280, 720}, 0.6666667f}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(UiFixture, ConstantPixelSizeAndEveryCanvasFollowsTheScreen) {
  GameObject* second = CreateCanvas(scene, "Second", {720, 1280});
  ui.SetScreenSize({720, 1280});
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scale(), 1.0f);
  EXPECT_FLOAT_EQ(second->GetComponent<Canvas>()->scale(), 1.0f);
  // Twice the second canvas's reference on both axes, so its scale doubles while the first stays
  // at 1.
  ui.SetScreenSize({1440, 2560});
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scale(), 1.0f);
  EXPECT_FLOAT_EQ(second->transform.localScale.z, 2.0f);
}

}  // namespace
}  // namespace pel
