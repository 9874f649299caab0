#include "engine/gfx/camera.h"

#include <cmath>

namespace pel {

float Camera::Aspect() const {
  return pixelHeight > 0 ? static_cast<float>(std::max(pixelWidth, 1)) / pixelHeight : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  // Inverse of a rigid transform: transposed rotation, then the position moved back.
  Vec3 r = Right(), u = Up(), f = Forward();
  Mat4 m;
  m.At(0, 0) = r.x; m.At(0, 1) = r.y; m.At(0, 2) = r.z; m.At(0, 3) = -Dot(r, position);
  m.At(1, 0) = u.x; m.At(1, 1) = u.y; m.At(1, 2) = u.z; m.At(1, 3) = -Dot(u, position);
  m.At(2, 0) = f.x; m.At(2, 1) = f.y; m.At(2, 2) = f.z; m.At(2, 3) = -Dot(f, position);
  return m;
}

Mat4 Camera::ProjectionMatrix() const { return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = ViewMatrix().MultiplyPoint3x4(world);
  float depth = v.z;
  // On the camera plane the projection is unbounded; keep the sign and stay finite.
  float w = std::fabs(depth) > 1e-6f ? depth : (depth < 0 ? -1e-6f : 1e-6f);
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = v.x / (w * t * Aspect()), ndcY = v.y / (w * t);
  return {(ndcX + 1.0f) * 0.5f * pixelWidth, (ndcY + 1.0f) * 0.5f * pixelHeight, depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  float ndcX = pixelWidth > 0 ? screen.x / pixelWidth * 2.0f - 1.0f : 0.0f;
  float ndcY = pixelHeight > 0 ? screen.y / pixelHeight * 2.0f - 1.0f : 0.0f;
  Vec3 view{ndcX * t * Aspect() * screen.z, ndcY * t * screen.z, screen.z};
  return position + rotation * view;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip});
  Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip + 1.0f});
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

bool Camera::SeesSphere(Vec3 centre, float radius) const {
  Vec3 v = ViewMatrix().MultiplyPoint3x4(centre);
  if (v.z + radius < nearClip || v.z - radius > farClip) return false;
  float ty = std::tan(fieldOfView * kDeg2Rad * 0.5f), tx = ty * Aspect();
  // Distance from the side planes through the eye: n = (1, 0, -t) / |..| for the right side.
  auto outside = [&](float coord, float t) {
    float len = std::sqrt(1.0f + t * t);
    return (std::fabs(coord) - t * v.z) / len > radius;
  };
  return !outside(v.x, tx) && !outside(v.y, ty);
}

Frustum Frustum::FromViewProjection(const Mat4& m) {
  // Each plane is the last row of the clip matrix plus or minus one of the first three.
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    int row = i / 2;
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    Vec3 n{m.At(3, 0) + sign * m.At(row, 0), m.At(3, 1) + sign * m.At(row, 1), m.At(3, 2) + sign * m.At(row, 2)};
    float d = m.At(3, 3) + sign * m.At(row, 3);
    float len = n.Magnitude();
    if (len > 1e-12f) {
      n = n * (1.0f / len);
      d /= len;
    }
    f.normal[i] = n;
    f.offset[i] = d;
  }
  return f;
}

bool Frustum::SeesSphere(Vec3 centre, float radius) const {
  for (int i = 0; i < 6; ++i)
    if (Dot(normal[i], centre) + offset[i] < -radius) return false;
  return true;
}

bool Frustum::SeesBox(Vec3 min, Vec3 max) const {
  for (int i = 0; i < 6; ++i) {
    const Vec3& n = normal[i];
    // The corner farthest along the plane's normal.
    Vec3 p{n.x >= 0 ? max.x : min.x, n.y >= 0 ? max.y : min.y, n.z >= 0 ? max.z : min.z};
    if (Dot(n, p) + offset[i] < 0) return false;
  }
  return true;
}

}  // namespace pel
