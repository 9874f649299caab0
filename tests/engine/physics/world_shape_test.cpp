#include "engine/physics/world_shape.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/ground_push.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

struct Placed {
  Collider collider;
  Vec3 position;
  Vec3 euler;
  Vec3 scale = Vec3::One();
};

Placed Sphere(float r, Vec3 p, Vec3 scale = Vec3::One()) {
  Placed s{{}, p, {}, scale};
  s.collider.SetSphere(r);
  return s;
}
Placed Box(Vec3 edges, Vec3 p, Vec3 euler = {}) {
  Placed s{{}, p, euler};
  s.collider.SetBox(edges);
  return s;
}
Placed Capsule(float r, float h, int axis, Vec3 p, Vec3 euler = {}) {
  Placed s{{}, p, euler};
  s.collider.SetCapsule(r, h, {}, axis);
  return s;
}

class ShapeOverlap : public ::testing::Test {
 protected:
  WorldShape Make(const Placed& p) {
    GameObject* o = scene.CreateObject("o");
    o->transform.localPosition = p.position;
    o->transform.localRotation = Euler(p.euler);
    o->transform.localScale = p.scale;
    return WorldShape::Of(p.collider, o->transform);
  }
  Scene scene;
};

TEST_F(ShapeOverlap, PairsOfVolumes) {
  struct Case {
    const char* what;
    Placed a, b;
    bool overlap;
  };
  const Case cases[] = {
      {"spheres apart", Sphere(0.5f, {}), Sphere(0.5f, {1.01f, 0, 0}), false},
      {"spheres touching", Sphere(0.5f, {}), Sphere(0.5f, {0.99f, 0, 0}), true},
      {"sphere scaled by its object", Sphere(0.5f, {}, {2, 1, 1}), Sphere(0.5f, {1.4f, 0, 0}), true},
      {"sphere near a box corner, outside", Sphere(0.5f, {1.4f, 1.4f, 0}), Box({2, 2, 2}, {}), false},
      {"sphere near a box face", Sphere(0.5f, {1.4f, 0, 0}), Box({2, 2, 2}, {}), true},
      {"sphere inside a box", Sphere(0.1f, {}), Box({2, 2, 2}, {}), true},
      {"box turned 45 reaches the sphere", Sphere(0.5f, {1.8f, 0, 0}), Box({2, 2, 2}, {}, {0, 45, 0}), true},
      {"boxes apart", Box({1, 1, 1}, {}), Box({1, 1, 1}, {1.05f, 0, 0}), false},
      {"turned box corner into a box", Box({1, 1, 1}, {}), Box({1, 1, 1}, {1.15f, 0, 0}, {0, 45, 0}), true},
      {"turned box corner short of a box", Box({1, 1, 1}, {}), Box({1, 1, 1}, {1.25f, 0, 0}, {0, 45, 0}), false},
      {"upright capsule top and a sphere", Capsule(0.5f, 3, 1, {}), Sphere(0.5f, {0, 1.9f, 0}), true},
      {"upright capsule side and a sphere", Capsule(0.5f, 3, 1, {}), Sphere(0.5f, {1.1f, 1, 0}), false},
      {"lying capsules crossing", Capsule(0.2f, 4, 0, {}), Capsule(0.2f, 4, 2, {1, 0.3f, 1}), true},
      {"lying capsules one above", Capsule(0.2f, 4, 0, {}), Capsule(0.2f, 4, 2, {1, 0.5f, 1}), false},
      {"capsule end into a box", Capsule(0.3f, 4, 0, {}), Box({1, 1, 1}, {2.4f, 0, 0}), true},
      {"capsule past a box corner", Capsule(0.3f, 4, 0, {}), Box({1, 1, 1}, {2, 0, 1.4f}, {0, 45, 0}), false},
  };
  for (const Case& c : cases) {
    WorldShape a = Make(c.a), b = Make(c.b);
    EXPECT_EQ(ShapesOverlap(a, b), c.overlap) << c.what;
    EXPECT_EQ(ShapesOverlap(b, a), c.overlap) << c.what << " (swapped)";
  }
}

TEST_F(ShapeOverlap, GroundSeparationLeavesTheOutlinesJustTouching) {
  struct Case {
    const char* what;
    Placed a, b;
    Vec2 push;
  };
  const Case cases[] = {
      {"discs", Sphere(0.5f, {0, 0, 0}), Sphere(0.5f, {0, 0, 0.8f}), {0, -0.2f}},
      {"upright capsule and disc", Capsule(0.5f, 2, 1, {0.9f, 0.5f, 0}), Sphere(0.5f, {}), {0.1f, 0}},
      {"disc and box face", Sphere(0.5f, {0, 0, 1.2f}), Box({2, 2, 2}, {}), {0, 0.3f}},
      {"disc deep inside a box leaves by the nearest face", Sphere(0.5f, {0.8f, 0, 0}), Box({2, 2, 2}, {}), {0.7f, 0}},
      {"box and box", Box({2, 2, 2}, {1.5f, 0, 0}), Box({2, 2, 2}, {}), {0.5f, 0}},
  };
  for (const Case& c : cases) {
    Vec2 push;
    ASSERT_TRUE(GroundSeparation(Make(c.a), Make(c.b), &push)) << c.what;
    EXPECT_NEAR(push.x, c.push.x, 1e-3f) << c.what;
    EXPECT_NEAR(push.y, c.push.y, 1e-3f) << c.what;
  }
  Vec2 none;
  EXPECT_FALSE(GroundSeparation(Make(Sphere(0.5f, {0, 5, 0})), Make(Sphere(0.5f, {})), &none))
      << "heights that do not meet";
}

}  // namespace
}  // namespace pel
