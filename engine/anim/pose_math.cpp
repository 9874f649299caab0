#include "engine/anim/pose_math.h"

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

}  // namespace pel
