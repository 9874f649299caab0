// A collider's volume in world space, and the overlap tests between volumes.
// Boxes are oriented; capsules are a segment with a radius; sizes follow the
// object's world scale (a sphere takes the largest axis).
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace pel {

class Collider;
class Transform;

enum class ColliderShape { Sphere, Box, Capsule };

struct Aabb {
  Vec3 min, max;
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
};

struct WorldShape {
  ColliderShape kind = ColliderShape::Sphere;
  Vec3 center;
  Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};  // box axes, unit length (a capsule sets its own only)
  Vec3 half;                                                    // box half edges along its axes
  float radius = 0;                                             // sphere, capsule
  Vec3 p0, p1;                                                  // capsule segment ends (equal for a sphere)
  Vec3 reach;                                                   // capsule: from the centre to p1 (p0 as far back)
  Aabb bounds;

  static WorldShape Of(const Collider& c, const Transform& t);
  // From a world pose worked out already (Transform::PoseAt); the same result.
  static WorldShape Of(const Collider& c, const Mat4& localToWorld, Quat rotation, Vec3 lossyScale);
  // The same, written over *out; *offset (when given) is the centre before
  // the map's place is added, for Place.
  static void Of(const Collider& c, const Mat4& localToWorld, Quat rotation, Vec3 lossyScale, WorldShape* out,
                 Vec3* offset = nullptr);
  // The same volume with its centre at offset + the map's place, for a map
  // that moved without turning or scaling since Of: bit for bit what Of
  // gives for the new map.
  void Place(const Vec3& offset, const Mat4& localToWorld);
  // For a sphere made by Of from the same collider fields: bit for bit what
  // Of gives for the new map and scale (a sphere has no turn of its own).
  void SphereOf(const Collider& c, const Mat4& localToWorld, Vec3 lossyScale, Vec3* offset);
  void Translate(Vec3 d);
};

// Extent of a box along each world axis: its half edges projected on it.
inline Vec3 BoxExtent(const WorldShape& s) {
  Vec3 e;
  const Vec3* ax = s.axes;
  e.x = std::fabs(ax[0].x) * s.half.x + std::fabs(ax[1].x) * s.half.y + std::fabs(ax[2].x) * s.half.z;
  e.y = std::fabs(ax[0].y) * s.half.x + std::fabs(ax[1].y) * s.half.y + std::fabs(ax[2].y) * s.half.z;
  e.z = std::fabs(ax[0].z) * s.half.x + std::fabs(ax[1].z) * s.half.y + std::fabs(ax[2].z) * s.half.z;
  return e;
}

[[gnu::always_inline]] inline void WorldShape::Place(const Vec3& offset, const Mat4& localToWorld) {
  // Worked out in scalars and stored once: values written in pieces and read
  // back whole stall the store buffer.
  const float* m = localToWorld.m;
  const float cx = offset.x + m[12], cy = offset.y + m[13], cz = offset.z + m[14];
  center.x = cx;
  center.y = cy;
  center.z = cz;
  float lx = cx, ly = cy, lz = cz, hx = cx, hy = cy, hz = cz;  // the segment's ends, low and high
  float ex = radius, ey = radius, ez = radius;                 // reach of the volume past them
  if (kind == ColliderShape::Capsule) {
    const float ax = cx - reach.x, ay = cy - reach.y, az = cz - reach.z;
    const float bx = cx + reach.x, by = cy + reach.y, bz = cz + reach.z;
    p0.x = ax;
    p0.y = ay;
    p0.z = az;
    p1.x = bx;
    p1.y = by;
    p1.z = bz;
    lx = std::min(ax, bx);
    ly = std::min(ay, by);
    lz = std::min(az, bz);
    hx = std::max(ax, bx);
    hy = std::max(ay, by);
    hz = std::max(az, bz);
  } else {
    // From the scalars, not read back from center (just stored in pieces).
    p0.x = p1.x = cx;
    p0.y = p1.y = cy;
    p0.z = p1.z = cz;
    if (kind == ColliderShape::Box) {
      const Vec3 e = BoxExtent(*this);
      ex = e.x;
      ey = e.y;
      ez = e.z;
    }
  }
  bounds.min.x = lx - ex;
  bounds.min.y = ly - ey;
  bounds.min.z = lz - ez;
  bounds.max.x = hx + ex;
  bounds.max.y = hy + ey;
  bounds.max.z = hz + ez;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
bool ShapeOverlapsSphere(const WorldShape& s, Vec3 center, float radius);

// Geometry shared with the ground-plane pushes.
Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);
// Closest points c1 on [p1, q1] and c2 on [p2, q2]. Inlined where it is
// called, so that the segments' ends are not packed into arguments and out
// again.
[[gnu::always_inline]] inline void ClosestPointsOfSegments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3* c1, Vec3* c2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Dot(d2, r);
  float s = 0, t = 0;
  constexpr float kEps = 1e-12f;
  if (a <= kEps && e <= kEps) {
    s = t = 0;
  } else if (a <= kEps) {
    t = Clamp01(f / e);
  } else {
    float c = Dot(d1, r);
    if (e <= kEps) {
      s = Clamp01(-c / a);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > kEps ? Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  *c1 = p1 + d1 * s;
  *c2 = p2 + d2 * t;
}

}  // namespace pel
