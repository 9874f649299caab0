/*
 * Checks world-space collider volumes: which pairs overlap, how far one is pushed along the ground
 * to part from another, and whether a volume updated in place equals one built from the new pose.
 * The overlap and push tests run tables of Placed descriptions through the fixture's Make. The
 * later tests keep a volume and its offset, change the pose, update the volume with PlaceLanes,
 * Place or SphereOf, and compare through SameVolume. That comparison is on bytes, so a result that
 * is merely close fails.
 */
#include "engine/physics/world_shape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/ground_push.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

// A collider with the pose of the object that will carry it, angles in degrees. The factories
// below fill it as an aggregate, so they depend on the order of these fields.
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
// Takes full edge lengths, not halves: a box of {2, 2, 2} has its faces 1 from its centre.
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
  // Adds a new root object to the fixture's scene on each call, so both shapes of a pair have a
  // transform of their own.
  WorldShape Make(const Placed& p) {
    GameObject* o = scene.CreateObject("o");
    o->transform.localPosition = p.position;
    o->transform.localRotation = Euler(p.euler);
    o->transform.localScale = p.scale;
    return WorldShape::Of(p.collider, o->transform);
  }
  Scene scene;
};

// The same volume, bit for bit.
bool SameVolume(const WorldShape& x, const WorldShape& y) {
  // Comparing bytes tells -0 from +0 and lets equal NaN patterns match, where == would do the
  // opposite. It is applied field by field, so a field added to WorldShape must be added below or
  // a difference in it goes unnoticed.
  auto bits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  return x.kind == y.kind && bits(x.center, y.center) && bits(x.axes, y.axes) && bits(x.half, y.half) &&
         bits(x.radius, y.radius) && bits(x.p0, y.p0) && bits(x.p1, y.p1) && bits(x.reach, y.reach) &&
         bits(x.bounds, y.bounds);
}

TEST_F(ShapeOverlap, PairsOfVolumes) {
  struct Case {
    const char* what;
    Placed a, b;
    bool overlap;
  };
  // Distances sit close to the limit on either side. The sphere at (1.4, 1.4) is 0.566 from the
  // box corner at (1, 1), more than its radius 0.5, though their bounds overlap. A unit box turned
  // 45 degrees reaches 0.707, so with the other's half edge of 0.5 it meets it at 1.15 but not at
  // 1.25. The crossing capsules have radii adding to 0.4: a height gap of 0.3 overlaps, 0.5 does
  // not.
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
    // The table holds all six pairings of sphere, box and capsule, and each must give the same
    // answer in either order.
    EXPECT_EQ(ShapesOverlap(b, a), c.overlap) << c.what << " (swapped)";
  }
}

TEST_F(ShapeOverlap, GroundSeparationLeavesTheOutlinesJustTouching) {
  struct Case {
    const char* what;
    Placed a, b;
    Vec2 push;
  };
  // The push moves the first shape, and its y is the world's z. The discs are 0.8 apart with radii
  // adding to 1, so the first goes 0.2 towards -z. The disc at x 0.8 inside the box needs 1 + 0.5
  // - 0.8 = 0.7 to clear the +x face, less than the 1.5 a z face would take.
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
  // Seen from above these two coincide, so only the height check can refuse the pair.
  EXPECT_FALSE(GroundSeparation(Make(Sphere(0.5f, {0, 5, 0})), Make(Sphere(0.5f, {})), &none))
      << "heights that do not meet";
}

// Placing works three values at a time: it must give the sums, minima and
// maxima taken one float at a time (std::min and std::max), bit for bit,
// signed zeros, infinities and NaN included, and leave every other part of
// the volume as it was.
TEST_F(ShapeOverlap, PlacingGivesTheSumsOfOneFloatAtATime) {
  auto bits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // The expected result, worked out on a copy. The offset already includes turn and scale, so only
  // the translation in m[12] to m[14] is added.
  auto byHand = [](WorldShape s, Vec3 offset, const Mat4& map) {
    const float* m = map.m;
    const Vec3 c{offset.x + m[12], offset.y + m[13], offset.z + m[14]};
    s.center = c;
    Vec3 lo = c, hi = c, e{s.radius, s.radius, s.radius};
    if (s.kind == ColliderShape::Capsule) {
      s.p0 = {c.x - s.reach.x, c.y - s.reach.y, c.z - s.reach.z};
      s.p1 = {c.x + s.reach.x, c.y + s.reach.y, c.z + s.reach.z};
      // The order of the arguments matters: when the two are equal or one is NaN, std::min and
      // std::max return the first, so zero signs and NaN come from p0.
      lo = {std::min(s.p0.x, s.p1.x), std::min(s.p0.y, s.p1.y), std::min(s.p0.z, s.p1.z)};
      hi = {std::max(s.p0.x, s.p1.x), std::max(s.p0.y, s.p1.y), std::max(s.p0.z, s.p1.z)};
    } else {
      s.p0 = s.p1 = c;
      if (s.kind == ColliderShape::Box) e = BoxExtent(s);
    }
    s.bounds.min = {lo.x - e.x, lo.y - e.y, lo.z - e.z};
    s.bounds.max = {hi.x + e.x, hi.y + e.y, hi.z + e.z};
    return s;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    ColliderShape kind;
    float radius;  // 0 keeps the signs of the ends' zeros in the bounds
    Vec3 reach, offset, place;
  };
  // The far sphere sums 3e38 + 3e38, which overflows to infinity. In the last case p0.x is inf -
  // inf, a NaN, while p1.x is inf; since p0 comes first, both bounds must be NaN on x.
  const Case cases[] = {
      {"sphere", ColliderShape::Sphere, 0.35f, {}, {0.1f, -0.0f, 2}, {3, 0, -0.0f}},
      {"sphere far out", ColliderShape::Sphere, 0.35f, {}, {1e-40f, 3e38f, -1}, {-0.0f, 3e38f, inf}},
      {"point of signed zeros", ColliderShape::Sphere, 0, {}, {-0.0f, 0, -0.0f}, {-0.0f, -0.0f, 0}},
      {"box", ColliderShape::Box, 0, {}, {0.2f, 0.2f, -0.7f}, {5.1f, -0.0f, 1.7f}},
      {"upright capsule", ColliderShape::Capsule, 0.35f, {0, 0.6f, 0}, {-0.0f, 0.8f, 0}, {-0.0f, 1, 0}},
      {"segment of signed zeros", ColliderShape::Capsule, 0, {0, 0.6f, -0.0f}, {-0.0f, 0.8f, 0}, {-0.0f, 1, -0.0f}},
      {"turned capsule", ColliderShape::Capsule, 0.35f, {-0.4f, 0.1f, 0.3f}, {0.1f, 0.8f, 0.5f}, {-3.3f, 0.2f, 0.9f}},
      {"capsule with a NaN", ColliderShape::Capsule, 0.35f, {nan, 0.5f, 0}, {1, nan, 0}, {2, 0, -inf}},
      {"segment with one end NaN", ColliderShape::Capsule, 0, {inf, 0.5f, -inf}, {inf, 0, 1}, {0, 0, -inf}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldShape s;
    s.kind = c.kind;
    s.axes[0] = {0.6f, 0, -0.8f};
    s.axes[2] = {0.8f, 0, 0.6f};
    // Set for spheres and capsules too, so that SameVolume also shows that placing leaves it
    // alone.
    s.half = {0.65f, 0.2f, 1.1f};
    s.radius = c.radius;
    s.reach = c.reach;
    // The turn of 37 degrees is there to be ignored: it does not match the axes above, so a
    // placement that used more than the translation would differ.
    Mat4 map = Mat4::TRS({}, Euler(0, 37, 0), Vec3::One());
    map.m[12] = c.place.x;
    map.m[13] = c.place.y;
    map.m[14] = c.place.z;
    // Taken first, because PlaceLanes changes s itself besides returning the bounds.
    const WorldShape want = byHand(s, c.offset, map);
    const shape_lanes::Bounds lanes = s.PlaceLanes(c.offset, map);
    EXPECT_TRUE(SameVolume(s, want));
    Aabb given;
    shape_lanes::Store(&given.min, lanes.min);
    shape_lanes::Store(&given.max, lanes.max);
    EXPECT_TRUE(bits(given, want.bounds));
  }
}

// A volume whose object (or whose object's parent) only moved is placed
// anew from the kept parts: bit for bit the volume made from the new pose.
TEST_F(ShapeOverlap, PlacingAMovedVolumeGivesTheVolumeMadeAnew) {
  struct Case {
    const char* what;
    Placed p;
    Vec3 centre;
  };
  const Case cases[] = {
      {"sphere", Sphere(0.7f, {0.3f, 0.1f, -2.9f}, {1.3f, 0.7f, 1}), {0.1f, 0.9f, 0.3f}},
      {"turned box", Box({1.3f, 0.4f, 2.2f}, {5.1f, 0, 1.7f}, {10, 33, 5}), {0.2f, 0.2f, -0.7f}},
      {"turned capsule", Capsule(0.35f, 1.7f, 2, {-3.3f, 0.2f, 0.9f}, {0, 71, 0}), {0, 0.8f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Collider collider = c.p.collider;
    collider.center = c.centre;
    GameObject* parent = scene.CreateObject("parent");
    parent->transform.localPosition = {1.1f, 0, 2.3f};
    parent->transform.localRotation = Euler(0, 17, 0);
    GameObject* o = scene.CreateObject("o", parent);
    o->transform.localPosition = c.p.position;
    o->transform.localRotation = Euler(c.p.euler);
    o->transform.localScale = c.p.scale;
    // The object moves first, then its parent; the second round starts from the pose the first one
    // left.
    for (Transform* moved : {&o->transform, &parent->transform}) {
      const Transform::WorldPose& before = o->transform.PoseAt(Transform::NewPoseStamp());
      WorldShape kept;
      Vec3 offset;
      WorldShape::Of(collider, before.localToWorld, before.rotation, before.lossyScale, &kept, &offset);
      const uint64_t turn = o->transform.poseLinearVersion();
      moved->localPosition += Vec3{0.37f, -0.05f, 11.9f};
      const Transform::WorldPose& after = o->transform.PoseAt(Transform::NewPoseStamp());
      // Place gets no rotation or scale, so the kept axes, reach and offset serve only while this
      // version stays the same.
      EXPECT_EQ(o->transform.poseLinearVersion(), turn) << "a move keeps the turn";
      kept.Place(offset, after.localToWorld);
      EXPECT_TRUE(SameVolume(kept, WorldShape::Of(collider, after.localToWorld, after.rotation, after.lossyScale)));
    }
    const uint64_t turn = o->transform.poseLinearVersion();
    parent->transform.localRotation = Euler(0, 18, 0);
    // Called for its effect: the pose is worked out again under a new stamp before the version is
    // read.
    o->transform.PoseAt(Transform::NewPoseStamp());
    EXPECT_NE(o->transform.poseLinearVersion(), turn) << "a turn above is a new turn";
  }
}

// A sphere whose object turned or was scaled (through a parent or its own
// values) is made again from the new pose alone: bit for bit the volume
// made anew, kept parts and all.
TEST_F(ShapeOverlap, ASphereTurnedOrScaledIsTheSphereMadeAnew) {
  struct Case {
    const char* what;
    Vec3 centre;
    std::function<void(Transform& parent, Transform& own)> change;
  };
  const Case cases[] = {
      {"the parent turns", {0.1f, 0.9f, 0.3f}, [](Transform& p, Transform&) { p.localRotation = Euler(3, 58, -7); }},
      {"the parent turns and moves",
       {0, 0.8f, 0.5f},
       [](Transform& p, Transform&) {
         p.localRotation = Euler(0, -121, 0);
         p.localPosition += Vec3{-4.1f, 0.3f, 0.77f};
       }},
      {"the parent grows unevenly",
       {0.2f, 0.6f, 0},
       [](Transform& p, Transform&) {
         p.localScale = {1.7f, 0.4f, 2.9f};
       }},
      {"its own scale is mirrored",
       {-0.3f, 0.2f, 0.9f},
       [](Transform&, Transform& o) {
         o.localScale = {-1.2f, 1, 0.8f};
       }},
      {"it turns itself", {0.4f, -0.1f, 0.2f}, [](Transform&, Transform& o) { o.localRotation = Euler(40, 10, 95); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Collider collider;
    collider.SetSphere(0.45f, c.centre);
    GameObject* parent = scene.CreateObject("parent");
    parent->transform.localPosition = {1.1f, 0, 2.3f};
    parent->transform.localRotation = Euler(0, 17, 0);
    GameObject* o = scene.CreateObject("o", parent);
    o->transform.localPosition = {0.3f, 0.1f, -2.9f};
    const Transform::WorldPose& before = o->transform.PoseAt(Transform::NewPoseStamp());
    WorldShape kept;
    Vec3 offset;
    WorldShape::Of(collider, before.localToWorld, before.rotation, before.lossyScale, &kept, &offset);
    // Leaves the kept position out of step with the object, so SphereOf has to set the centre
    // afresh rather than adjust the old one.
    kept.Translate({0.25f, 0, -0.1f});  // pushed since
    c.change(parent->transform, o->transform);
    const Transform::WorldPose& after = o->transform.PoseAt(Transform::NewPoseStamp());
    // Unlike Of, this takes no rotation, yet the axes must still match those of the fresh volume,
    // since SameVolume compares them.
    kept.SphereOf(collider, after.localToWorld, after.lossyScale, &offset);
    WorldShape fresh;
    Vec3 freshOffset;
    WorldShape::Of(collider, after.localToWorld, after.rotation, after.lossyScale, &fresh, &freshOffset);
    EXPECT_TRUE(SameVolume(kept, fresh));
    // The offset must match as well, because a later Place would build the centre from it.
    EXPECT_EQ(std::memcmp(&offset, &freshOffset, sizeof offset), 0);
  }
}

}  // namespace
}  // namespace pel
