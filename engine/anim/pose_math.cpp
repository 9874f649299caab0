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
// Compared bit for bit, so that -0 and 0 (or two NaNs) are never taken for each other.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

void PosedRotation::Half::Take(float d) {
  const uint32_t bits = Bits(d);
  if (known && bits == degrees) return;
  known = true;
  degrees = bits;
  // As Euler() works out each axis.
  HalfAngleSinCos(d, s, c);
}

void PosedRotation::Write(const Vec3& e, const Quat& rest, Quat& out) {
  const uint32_t k0 = Bits(e.x), k1 = Bits(e.y), k2 = Bits(e.z);
  const uint32_t k3 = Bits(rest.x), k4 = Bits(rest.y), k5 = Bits(rest.z), k6 = Bits(rest.w);
  if (known_ && k0 == key_[0] && k1 == key_[1] && k2 == key_[2] && k3 == key_[3] && k4 == key_[4] && k5 == key_[5] &&
      k6 == key_[6]) {
    out = rotation_;
    return;
  }
  known_ = true;
  key_[0] = k0, key_[1] = k1, key_[2] = k2, key_[3] = k3, key_[4] = k4, key_[5] = k5, key_[6] = k6;
  axes_[0].Take(e.x);
  axes_[1].Take(e.y);
  axes_[2].Take(e.z);
  const float sx = axes_[0].s, cx = axes_[0].c, sy = axes_[1].s, cy = axes_[1].c, sz = axes_[2].s, cz = axes_[2].c;
  // Euler()'s product qy * qx * qz, term for term.
  float ax = cy * sx, ay = sy * cx, az = -(sy * sx), aw = cy * cx;
  Quat euler{ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz, aw * cz - az * sz};
  // Most bones rest unturned; the product with an identity rest would give
  // the same rotation but for the sign of a zero component.
  const bool unturned = k3 == 0 && k4 == 0 && k5 == 0 && k6 == 0x3f800000u;
  Quat q = unturned ? euler : euler * rest;
  rotation_ = q;
  out = q;
}

}  // namespace pel
