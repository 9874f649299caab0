/*
 * Checks the markers that follow things in the game: screen widgets over a world object or another
 * element, a world marker, and a line between hunter and prey. The clamp is tested first as plain
 * arithmetic on a projected point. The widget tests then set a target, run a frame and compare the
 * widget's pixel position with the camera's own projection. Most of them assume a 1000 x 800
 * screen, so the centre is at (500, 400).
 */
#include "engine/gfx/components/line_renderer.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/screen_clamp.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game::testing {
namespace {

// ------------------------------------------------------------ screen clamp --
TEST(ClampToScreenTest, OverThePointOrOnTheBorderTowardsIt) {
  // The result is an offset from the screen centre in pixels. At scale 1 the widget may go 500 -
  // 50 = 450 sideways and 400 - 25 = 375 up or down. The point (1500, 600) is offset by (1000,
  // 200) and shrinks by 0.45 to (450, 90); at scale 2 the limit is 400 and the result (400, 80).
  // Behind the camera, (300, 500) is offset by (-200, 100), mirrored to (200, -100) and stretched
  // by 2.25 to (450, -225).
  struct Case {
    const char* what;
    pel::Vec3 screen;
    float scale;
    pel::Vec2 expected;
  };
  // A 1000 x 800 screen and a 100 x 50 widget.
  const Case cases[] = {
      {"in view", {600, 500, 10}, 1, {100, 100}},
      {"beyond the right edge", {1500, 600, 10}, 1, {450, 90}},
      {"beyond the right edge, canvas scale 2", {1500, 600, 10}, 2, {400, 80}},
      {"behind, mirrored and pushed to the border", {300, 500, -5}, 1, {450, -225}},
      {"straight behind on the centre line: bottom border", {700, 400, -5}, 1, {-187.5f, -375}},
      {"straight behind at the centre", {500, 400, -5}, 1, {0, -375}},
  };
  for (const Case& c : cases) {
    pel::Vec2 d = ClampToScreen(c.screen, 1000, 800, c.scale, {100, 50});
    EXPECT_NEAR(d.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(d.y, c.expected.y, 1e-3f) << c.what;
  }
}

// Here half the screen minus half the widget is 0 in both directions, so a plain division by the
// room left would give infinity or NaN.
TEST(ClampToScreenTest, AWidgetAsLargeAsTheScreenStaysFinite) {
  pel::Vec2 d = ClampToScreen({900, 700, -1}, 1000, 800, 1, {1000, 800});
  EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y));
}

// ---------------------------------------------------------------- FollowUi --
class FollowUiTest : public GameUiFixture, public ::testing::WithParamInterface<float> {
 protected:
  pel::Vec3 Screen(pel::Vec3 world) { return camera.ThisCamera->WorldToScreenPoint(world); }
  // The widget's pivot in screen pixels.
  pel::Vec3 At(FollowUi* w) { return w->ThisRectTransform->position(); }
};

// The widget's size is in canvas units, so its inset in pixels grows with the scale: the right
// border lies at x = 950 for scale 1 and at 900 for scale 2. The slope check shows that the height
// is shortened in proportion and not cut off by itself.
TEST_P(FollowUiTest, OverTheProjectedPointWhateverTheCanvasScale) {
  Canvas(GetParam());
  ui.SetScreenSize({1000, 800});
  FollowUi* w = Widget("Gauge", {100, 50});
  GameObject* head = scene.CreateObject("Head");
  head->transform.localPosition = {1, 0.5f, 8};
  w->SlotTransformFollow = pel::RefOf(&head->transform);
  Frames(1);
  pel::Vec3 p = Screen(head->transform.position());
  EXPECT_NEAR(At(w).x, p.x, 1e-2f);
  EXPECT_NEAR(At(w).y, p.y, 1e-2f);

  // Far to the right: on the right border, inset by half the widget's width in pixels.
  head->transform.localPosition = {30, 0.5f, 8};
  Frames(1);
  const float s = GetParam();
  EXPECT_NEAR(At(w).x, 1000 - 50 * s, 1e-2f);
  p = Screen(head->transform.position());
  float slope = (p.y - 400) / (p.x - 500);
  EXPECT_NEAR(At(w).y - 400, slope * (At(w).x - 500), 1e-2f) << "on the line from the centre";
}

INSTANTIATE_TEST_SUITE_P(CanvasScales, FollowUiTest, ::testing::Values(1.0f, 2.0f),
                         [](const auto& info) { return "x" + std::to_string(static_cast<int>(info.param)); });

using FollowUiSceneTest = FollowUiTest;

// A point behind the camera goes to the border even when its projection is on the screen. This is
// a TEST_F on a parameterized fixture, so GetParam() must not be called here.
TEST_F(FollowUiSceneTest, BehindTheCameraItIsAlwaysOnTheMirroredBorder) {
  Canvas();
  FollowUi* w = Widget("Gauge", {100, 50});
  GameObject* head = scene.CreateObject("Head");
  w->SlotTransformFollow = pel::RefOf(&head->transform);
  // Behind, a little left of and above the eye: the projection lands right of
  // and below the centre; the widget goes to the mirrored side, the left border.
  head->transform.localPosition = {-0.2f, 0.1f, -5};
  Frames(1);
  pel::Vec3 p = Screen(head->transform.position());
  ASSERT_LT(p.z, 0);
  ASSERT_GT(p.x, 500);
  float dx = -(p.x - 500), dy = -(p.y - 400);
  // r is how many times the mirrored offset goes past the nearer limit; dividing by it puts the
  // point on the border. The same ratio, taken from the widget's position further down, must be
  // exactly 1.
  float r = std::max(std::fabs(dx / 450), std::fabs(dy / 375));
  EXPECT_NEAR(At(w).x, 50, 1e-2f);
  EXPECT_NEAR(At(w).y, 400 + dy / r, 1e-2f);
  EXPECT_GT(At(w).y, 400);
  // Close behind, even when the projection is near the centre, it is on the border.
  head->transform.localPosition = {0.01f, 0.01f, -5};
  Frames(1);
  EXPECT_NEAR(std::max(std::fabs(At(w).x - 500) / 450, std::fabs(At(w).y - 400) / 375), 1, 1e-4f);
  // Straight behind on the centre line: the bottom border.
  head->transform.localPosition = {0, 0, -5};
  Frames(1);
  EXPECT_NEAR(At(w).x, 500, 1e-2f);
  EXPECT_NEAR(At(w).y, 25, 1e-2f);
}

// The button's pivot is its lower-left corner at (100, 60) and its scale is 1.5, so the centre of
// its 200 x 80 area is at (250, 120). Following the pivot alone would miss it.
TEST_F(FollowUiSceneTest, OnAnOverlayElementItSitsOnTheElementsCentre) {
  Canvas();
  FollowUi* mask = Widget("Mask", {200, 200});
  GameObject* button = pel::CreateUiObject(Canvas(), "ButtonHunt");
  pel::Place(pel::RectOf(button), {0, 0}, {0, 0}, {100, 60}, {200, 80});  // pivot in the lower-left corner
  button->transform.localScale = {1.5f, 1.5f, 1};
  mask->SlotRectTransformFollow = pel::RefOf(pel::RectOf(button));
  Frames(1);
  EXPECT_NEAR(At(mask).x, 100 + 1.5f * 100, 1e-2f);
  EXPECT_NEAR(At(mask).y, 60 + 1.5f * 40, 1e-2f);

  // With a world object set too, the world object wins.
  GameObject* unit = scene.CreateObject("Unit1");
  unit->transform.localPosition = {0, 0, 10};
  mask->SlotTransformFollow = pel::RefOf(&unit->transform);
  Frames(1);
  EXPECT_NEAR(At(mask).x, 500, 1e-2f);
  EXPECT_NEAR(At(mask).y, 400, 1e-2f);

  // A target that is gone is no target: the widget stays where it is.
  pel::Destroy(unit);
  pel::Destroy(button);
  Frames(2);
  EXPECT_NEAR(At(mask).x, 500, 1e-2f);
}

// Both methods place the widget at once, with no frame run in between. The clamp gives pixels, and
// the canvas scale of 2 halves them into anchored units; the arrow sits 50 pixels lower than the
// clamped point. The initial placement aims at a point one unit above the animal.
TEST_F(FollowUiSceneTest, ArrowAndInitialPlacementUseTheGameCamera) {
  Canvas(2);
  FollowUi* w = Widget("Arrow", {100, 50});
  GameObject* animal = scene.CreateObject("Rabbit");
  animal->transform.localPosition = {30, 0, 8};
  w->SlotTransformFollow = pel::RefOf(&animal->transform);
  w->Arrow画面外();
  pel::Vec2 d = ClampToScreen(Screen(animal->transform.position()), 1000, 800, 2, {100, 50});
  EXPECT_NEAR(w->ThisRectTransform->anchoredPosition.x, d.x / 2, 1e-3f);
  EXPECT_NEAR(w->ThisRectTransform->anchoredPosition.y, (d.y - 50) / 2, 1e-3f);

  animal->transform.localPosition = {1, 0, 8};
  w->Set初期位置();
  pel::Vec3 above = Screen({1, 1, 8});
  EXPECT_NEAR(At(w).x, above.x, 1e-2f);
  EXPECT_NEAR(At(w).y, above.y, 1e-2f);
}

// ------------------------------------------------------ FollowWorld, Line --
TEST_F(FollowUiSceneTest, AWorldMarkerFollowsThePositionAndKeepsItsOwnRotation) {
  GameObject* marker = scene.CreateObject("FollowSelectUnit");
  auto* f = marker->AddComponent<FollowWorld>();
  f->ThisTransform = &marker->transform;
  marker->transform.SetLocalEulerAngles({90, 0, 0});
  marker->transform.localScale = {2, 2, 2};
  const pel::Quat rotation = marker->transform.rotation();
  GameObject* hunter = scene.CreateObject("Unit1");
  f->SlotTransformFollow = pel::RefOf(&hunter->transform);
  for (float yaw : {0.0f, 45.0f, 170.0f}) {
    hunter->transform.localPosition = {yaw / 10, 0, 3};
    hunter->transform.SetLocalEulerAngles({0, yaw, 0});
    Frames(1);
    EXPECT_NEAR((marker->transform.position() - hunter->transform.position()).Magnitude(), 0, 1e-5f);
    EXPECT_NEAR(pel::Dot(marker->transform.rotation(), rotation), 1, 1e-5f) << yaw;
    EXPECT_EQ(marker->transform.localScale, (pel::Vec3{2, 2, 2}));
  }
}

// The line needs both ends. While no hunter is selected the first point stays at the origin,
// although the prey is already set; after the selection one frame fills in both points.
TEST_F(FollowUiSceneTest, TheLineRunsFromTheSelectedHunterToItsTarget) {
  GameObject* o = scene.CreateObject("FollowLine");
  auto* line = o->AddComponent<FollowLine>();
  line->ThisLineRenderer = o->AddComponent<pel::LineRenderer>();
  line->Manager = &manager;
  line->Set設定();
  EXPECT_FLOAT_EQ(line->ThisLineRenderer->startWidth, 0.025f);
  EXPECT_FLOAT_EQ(line->ThisLineRenderer->endWidth, 0.025f);

  Unit* hunter = Villager(0, 0);
  pel::ObjectOf(hunter)->transform.localPosition = {1, 0, 2};
  GameObject* prey = scene.CreateObject("Rabbit");
  prey->transform.localPosition = {4, 0, 6};
  line->SlotTransformFollow = pel::RefOf(&prey->transform);
  Frames(1);
  EXPECT_EQ(line->ThisLineRenderer->positions[0], (pel::Vec3{}));  // no hunter selected yet
  hunt.SlotUnitSelect = pel::RefOf(hunter);
  Frames(1);
  ASSERT_EQ(line->ThisLineRenderer->positionCount(), 2);
  EXPECT_EQ(line->ThisLineRenderer->positions[0], (pel::Vec3{1, 0, 2}));
  EXPECT_EQ(line->ThisLineRenderer->positions[1], (pel::Vec3{4, 0, 6}));
}

}  // namespace
}  // namespace game::testing
