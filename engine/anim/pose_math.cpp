#include "engine/anim/pose_math.h"

#include <cstring>

namespace pel {

Quat FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized();
  Vec3 b = to.Normalized();
  if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return Quat::Identity();
  float d = Dot(a, b);
  if (d > 0.999999f) return Quat::Identity();
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Cross(a, b);
  return Normalize(Quat{c.x, c.y, c.z, 1.0f + d});
}

float SmoothStep01(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

float Wave(float cycles) { return std::sin(cycles * 2.0f * kPi); }

float HalfWave(float cycles) { return std::max(0.0f, Wave(cycles)); }

namespace {
// Bit for bit, so that -0 and 0 (or two NaNs) are never taken for each other.
template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void PosedRotation::Half::Take(float d) {
  if (known && SameBits(d, degrees)) return;
  known = true;
  degrees = d;
  // As Euler() works out each axis: no sine for an angle of zero.
  float h = d * kDeg2Rad * 0.5f;
  if (h == 0) {
    s = h;
    c = 1;
  } else {
    s = std::sin(h);
    c = std::cos(h);
  }
}

Quat PosedRotation::Of(Vec3 e, Quat rest) {
  if (known_ && SameBits(e.x, offset_.x) && SameBits(e.y, offset_.y) && SameBits(e.z, offset_.z) && SameBits(rest, rest_))
    return rotation_;
  axes_[0].Take(e.x);
  axes_[1].Take(e.y);
  axes_[2].Take(e.z);
  const float sx = axes_[0].s, cx = axes_[0].c, sy = axes_[1].s, cy = axes_[1].c, sz = axes_[2].s, cz = axes_[2].c;
  // Euler()'s product qy * qx * qz, term for term.
  float ax = cy * sx, ay = sy * cx, az = -(sy * sx), aw = cy * cx;
  Quat euler{ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
  known_ = true;
  offset_ = e;
  rest_ = rest;
  rotation_ = euler * rest;
  return rotation_;
}

}  // namespace pel
