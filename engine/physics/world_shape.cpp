/*
 * Turns a collider and its object's pose into a world-space volume and tests volumes against each
 * other. Of works out the sizes and directions the kind needs, then Place adds the position and
 * derives the segment ends and the bounds. ShapesOverlap first rejects on those bounds, then picks
 * a test by kind: separating axes for two boxes, a distance search for a round shape and a box,
 * closest points for two round ones. Volumes that just touch count as overlapping.
 */
#include "engine/physics/world_shape.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The point of the box nearest to p (p itself when inside).
Vec3 ClosestPointOnBox(Vec3 p, const WorldShape& box) {
  Vec3 d = p - box.center;
  Vec3 q = box.center;
  const float h[3] = {box.half.x, box.half.y, box.half.z};
  // Each offset along a unit axis is cut to the half edge: 3 along an axis of half 1 becomes 1,
  // while offsets within range rebuild p itself.
  for (int i = 0; i < 3; ++i) q += box.axes[i] * Clamp(Dot(d, box.axes[i]), -h[i], h[i]);
  return q;
}

float SqrDistanceToBox(Vec3 p, const WorldShape& box) { return (p - ClosestPointOnBox(p, box)).SqrMagnitude(); }

// The squared distance from a segment to a box. The distance to a convex set
// is convex along a line, so a golden-section search finds its minimum.
float SqrDistanceSegmentToBox(Vec3 a, Vec3 b, const WorldShape& box) {
  auto f = [&](float t) { return SqrDistanceToBox(a + (b - a) * t, box); };
  // A sphere, or a capsule with no straight part, is a single point and needs no search.
  if ((b - a).SqrMagnitude() < 1e-12f) return f(0);
  constexpr float kInvPhi = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  // Each round keeps 0.618 of the range and reuses one of the two samples, so it costs one new
  // distance; about 24 rounds reach the 1e-5 limit.
  for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kInvPhi * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kInvPhi * (hi - lo);
      f2 = f(x2);
    }
  }
  // The search only closes in on the ends without sampling them, so they are tested here for a
  // minimum that lies at one.
  return std::min({f(0), f(1), f1, f2});
}

// Separating-axis test of two oriented boxes (the 15 axes).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const float ea[3] = {a.half.x, a.half.y, a.half.z};
  const float eb[3] = {b.half.x, b.half.y, b.half.z};
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot(a.axes[i], b.axes[j]);
      ar[i][j] = std::fabs(r[i][j]) + 1e-6f;  // guards parallel edges
    }
  Vec3 d = b.center - a.center;
  // Everything from here on is expressed in a's frame, so a's own half edges can be used directly
  // on its face axes.
  float t[3] = {Dot(d, a.axes[0]), Dot(d, a.axes[1]), Dot(d, a.axes[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + eb[j]) return false;
  }
  // The remaining nine axes are cross products of one edge from each box. They are not normalised,
  // which is harmless because both sides of the comparison scale alike.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      float tv = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tv) > ra + rb) return false;
    }
  }
  return true;
}

bool RoundOverlapsBox(const WorldShape& round, const WorldShape& box) {
  float r2 = round.radius * round.radius;
  return SqrDistanceSegmentToBox(round.p0, round.p1, box) <= r2;
}

}  // namespace

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = ab.SqrMagnitude();
  // Avoids dividing by a length of nearly zero.
  if (len2 < 1e-12f) return a;
  return a + ab * Clamp01(Dot(p - a, ab) / len2);
}


WorldShape WorldShape::Of(const Collider& c, const Transform& t) {
  const Transform::WorldPose& pose = t.PoseAt(Transform::NewPoseStamp());
  return Of(c, pose.localToWorld, pose.rotation, pose.lossyScale);
}

WorldShape WorldShape::Of(const Collider& c, const Mat4& localToWorld, Quat rot, Vec3 sc) {
  WorldShape s;
  Of(c, localToWorld, rot, sc, &s);
  return s;
}

namespace {
// The collider's centre turned and scaled by the map, before its place is added.
inline Vec3 TurnedCentre(const Collider& c, const Mat4& localToWorld) {
  const float* m = localToWorld.m;  // column-major, last row 0 0 0 1
  const Vec3 p = c.center;
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z, m[1] * p.x + m[5] * p.y + m[9] * p.z,
          m[2] * p.x + m[6] * p.y + m[10] * p.z};
}
inline float SphereRadius(const Collider& c, Vec3 sc) {
  // The largest scale keeps it a sphere: radius 0.5 under scale (1, 3, 2) gives 1.5.
  return std::fabs(c.radius) * std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
}
}  // namespace

void WorldShape::Of(const Collider& c, const Mat4& localToWorld, Quat rot, Vec3 sc, WorldShape* out, Vec3* offset) {
  WorldShape& s = *out;
  // Clears what an earlier collider of another kind may have left in a reused *out.
  s = WorldShape();
  s.kind = c.shape;
  const Vec3 turned = TurnedCentre(c, localToWorld);
  if (offset) *offset = turned;
  // Only boxes use all three axes and a capsule its own; a sphere none. The
  // centre, the segment's ends and the bounds are the placing's.
  switch (c.shape) {
    case ColliderShape::Sphere:
      s.radius = SphereRadius(c, sc);
      break;
    case ColliderShape::Box:
      sc = {std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)};
      s.axes[0] = rot * Vec3::Right();
      s.axes[1] = rot * Vec3::Up();
      s.axes[2] = rot * Vec3::Forward();
      s.half = Scale(Vec3{std::fabs(c.size.x), std::fabs(c.size.y), std::fabs(c.size.z)}, sc) * 0.5f;
      break;
    case ColliderShape::Capsule: {
      sc = {std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)};
      int d = std::clamp(c.direction, 0, 2);
      static const Vec3 kAxes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
      s.axes[d] = rot * kAxes[d];
      const float scales[3] = {sc.x, sc.y, sc.z};
      // The radius follows the larger scale across the axis: for direction 1 (y) that is z or x.
      s.radius = std::fabs(c.radius) * MaxAbs(scales[(d + 1) % 3], scales[(d + 2) % 3]);
      // The height includes both round caps. Height 2 with radius 0.5 leaves 0.5 each side of the
      // centre; height 0.8 would give -0.1, so it becomes 0 and the capsule acts as a sphere.
      float halfLine = std::max(0.0f, std::fabs(c.height) * scales[d] * 0.5f - s.radius);
      s.reach = s.axes[d] * halfLine;
      break;
    }
  }
  // Has to come last, since the bounds are built from the kind, radius, half edges, axes and reach
  // set above.
  s.Place(turned, localToWorld);
}

// Leaves the kind as it is, so the shape must already be a sphere; the radius is set before Place,
// which needs it for the bounds.
void WorldShape::SphereOf(const Collider& c, const Mat4& localToWorld, Vec3 lossyScale, Vec3* offset) {
  *offset = TurnedCentre(c, localToWorld);
  radius = SphereRadius(c, lossyScale);
  Place(*offset, localToWorld);
}

// Half, axes and reach are relative to the centre and stay valid under a move.
void WorldShape::Translate(Vec3 d) {
  center += d;
  p0 += d;
  p1 += d;
  bounds.min += d;
  bounds.max += d;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  // Relies on bounds that match the volume, so whatever moves a shape must move them too.
  if (!a.bounds.Overlaps(b.bounds)) return false;
  bool aBox = a.kind == ColliderShape::Box, bBox = b.kind == ColliderShape::Box;
  if (aBox && bBox) return BoxesOverlap(a, b);
  if (aBox) return RoundOverlapsBox(b, a);
  if (bBox) return RoundOverlapsBox(a, b);
  // Spheres and capsules are both a segment (a point for a sphere) with a radius.
  Vec3 c1, c2;
  ClosestPointsOfSegments(a.p0, a.p1, b.p0, b.p1, &c1, &c2);
  float r = a.radius + b.radius;
  return (c1 - c2).SqrMagnitude() <= r * r;
}

bool ShapeOverlapsSphere(const WorldShape& s, Vec3 center, float radius) {
  WorldShape probe;
  probe.kind = ColliderShape::Sphere;
  probe.center = probe.p0 = probe.p1 = center;
  probe.radius = radius;
  // Filled in by hand because the probe never goes through Place, and ShapesOverlap looks at the
  // bounds first.
  probe.bounds = {center - Vec3{radius, radius, radius}, center + Vec3{radius, radius, radius}};
  return ShapesOverlap(s, probe);
}

}  // namespace pel
