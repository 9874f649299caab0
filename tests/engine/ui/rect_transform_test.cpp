#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace pel {
namespace {

struct PlaceCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Vec2 size, pivotAt, centerAt;  // expected, in screen pixels (canvas scale 2)
};

class RectPlaceTest : public UiFixture, public ::testing::WithParamInterface<PlaceCase> {};

// Parent: a 400 x 300 panel whose lower-left corner is at (50, 40) canvas
// units on a canvas of scale 2 (a 1000 x 800 screen: 500 x 400 units).
TEST_P(RectPlaceTest, PivotAndCentreOnScreen) {
  const PlaceCase& c = GetParam();
  canvas->GetComponent<Canvas>()->scaleFactor = 2;
  ui.SetScreenSize({1000, 800});
  GameObject* parent = Box(canvas, "Parent", {50, 40, 400, 300});
  GameObject* child = CreateUiObject(parent, "Child");
  RectTransform* rt = RectOf(child);
  rt->anchorMin = c.anchorMin;
  rt->anchorMax = c.anchorMax;
  rt->pivot = c.pivot;
  rt->anchoredPosition = c.anchored;
  rt->sizeDelta = c.sizeDelta;

  UiRect r = rt->rect();
  EXPECT_FLOAT_EQ(r.width, c.size.x);
  EXPECT_FLOAT_EQ(r.height, c.size.y);
  Vec3 p = rt->position();
  EXPECT_NEAR(p.x, c.pivotAt.x, 1e-3f);
  EXPECT_NEAR(p.y, c.pivotAt.y, 1e-3f);
  Vec3 m = rt->Center();
  EXPECT_NEAR(m.x, c.centerAt.x, 1e-3f);
  EXPECT_NEAR(m.y, c.centerAt.y, 1e-3f);

  // The same numbers come out of the tree pass the system runs every frame.
  const UiTree& tree = ui.Refresh();
  const UiElement& e = tree.elements()[tree.IndexOf(child)];
  EXPECT_NEAR(e.bounds.center().x, c.centerAt.x, 1e-3f);
  EXPECT_NEAR(e.bounds.center().y, c.centerAt.y, 1e-3f);
  EXPECT_NEAR(e.bounds.width, c.size.x * 2, 1e-3f);
}

// Parent in pixels: x 100..900, y 80..680; its centre (500, 380).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlaceTest,
    ::testing::Values(
        PlaceCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {100, 50}, {500, 380}, {500, 380}},
        PlaceCase{"offset from the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -20}, {100, 50}, {100, 50},
                  {520, 340}, {520, 340}},
        PlaceCase{"lower-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {120, 120},
                  {220, 170}},
        PlaceCase{"upper-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {100, 50}, {880, 640},
                  {780, 590}},
        PlaceCase{"corner pivot on a centre anchor", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {200, 100}, {200, 100},
                  {500, 380}, {700, 280}},
        PlaceCase{"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {360, 260}, {500, 380},
                  {500, 380}},
        PlaceCase{"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 100}, {400, 100}, {500, 660}, {500, 560}},
        PlaceCase{"stretched, pivot in a corner", {0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 0}, {400, 300}, {900, 80},
                  {500, 380}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(UiFixture, WorldMovesAndAnchoredPositionStayInStep) {
  GameObject* parent = Box(canvas, "Parent", {100, 100, 400, 400});
  GameObject* w = CreateUiObject(parent, "Widget");
  RectTransform* rt = RectOf(w);

  // A world placement reads back as an anchored position.
  rt->SetPosition({150, 250, 0});
  EXPECT_EQ(rt->anchoredPosition, (Vec2{-150, -50}));
  EXPECT_NEAR(rt->position().x, 150, 1e-4f);

  // So does a direct move of the Transform, at the next sync.
  w->transform.localPosition = {10, 20, 0};
  ui.Refresh();
  EXPECT_EQ(rt->anchoredPosition, (Vec2{-190, -180}));

  // An anchored position set afterwards wins over the Transform.
  rt->anchoredPosition = {5, 5};
  EXPECT_NEAR(rt->position().x, 305, 1e-4f);
  EXPECT_NEAR(rt->position().y, 305, 1e-4f);

  // The anchored position survives a change of the parent's size.
  RectOf(parent)->sizeDelta = {200, 200};
  EXPECT_NEAR(rt->position().x, 205, 1e-4f);
  EXPECT_EQ(rt->anchoredPosition, (Vec2{5, 5}));
}

TEST_F(UiFixture, ARectFollowsItsParentThroughHierarchyChanges) {
  GameObject* big = Box(canvas, "Big", {0, 0, 400, 300});
  GameObject* small = Box(canvas, "Small", {0, 0, 120, 50});
  GameObject* child = CreateUiObject(big, "Child");
  RectTransform* rt = RectOf(child);
  rt->Stretch();
  EXPECT_EQ(rt->rect().size(), (Vec2{400, 300}));

  child->transform.SetParent(&small->transform, false);
  EXPECT_EQ(rt->rect().size(), (Vec2{120, 50})) << "re-parented";

  GameObject* plain = scene.CreateObject("Plain", small);
  child->transform.SetParent(&plain->transform, false);
  EXPECT_EQ(rt->parentRect(), nullptr);
  EXPECT_EQ(rt->rect().size(), (Vec2{0, 0})) << "under an object with no rectangle";

  RectTransform* gained = plain->AddComponent<RectTransform>();
  gained->sizeDelta = {70, 30};
  EXPECT_EQ(rt->parentRect(), gained);
  EXPECT_EQ(rt->rect().size(), (Vec2{70, 30})) << "the parent gained a rectangle";
}

TEST_F(UiFixture, ScaledParentsCarryIntoScreenPixels) {
  GameObject* parent = Box(canvas, "Parent", {100, 100, 200, 200});
  parent->transform.localScale = {2, 2, 1};
  GameObject* child = Box(parent, "Child", {10, 10, 50, 20});
  // The parent's pivot (its lower-left) stays at (100, 100); the child's
  // lower-left lands 20 pixels in, its rectangle twice its size.
  EXPECT_NEAR(RectOf(child)->position().x, 120, 1e-4f);
  EXPECT_NEAR(RectOf(child)->Center().x, 170, 1e-4f);
  EXPECT_NEAR(RectOf(child)->Center().y, 140, 1e-4f);
  EXPECT_FLOAT_EQ(RectOf(child)->lossyScale().x, 2);
}

TEST_F(UiFixture, OffsetsDescribeStretchedEdges) {
  GameObject* o = CreateUiObject(canvas, "Edges");
  RectTransform* rt = RectOf(o);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.25f, 0.75f};
  rt->SetOffsets({10, 20}, {-30, -40});
  EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));
  UiRect r = rt->rect();
  EXPECT_FLOAT_EQ(r.width, 1000 - 40);
  EXPECT_FLOAT_EQ(r.height, 800 - 60);
  Vec3 c = rt->Center();
  EXPECT_NEAR(c.x, (10 + 970) / 2.0f, 1e-3f);
  EXPECT_NEAR(c.y, (20 + 760) / 2.0f, 1e-3f);
}

}  // namespace
}  // namespace pel
