// Camera: a perspective view of the world as a plain value.
// Screen points are pixels from the bottom left of the viewport; their z is the
// distance along the camera's forward axis, negative behind the camera.
#pragma once
#include "engine/core/math.h"

namespace pel {

enum class DepthTextureMode {
  None,
  Depth,  // the renderer keeps the scene's depth as a texture (soft particles read it)
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The view volume as six planes facing inwards (left, right, bottom, top,
// near, far): plane (n, d) holds the points p with Dot(n, p) + d >= 0.
struct Frustum {
  Vec3 normal[6];
  float offset[6] = {};

  static Frustum FromViewProjection(const Mat4& viewProjection);
  bool SeesSphere(Vec3 centre, float radius) const;
  bool SeesBox(Vec3 min, Vec3 max) const;
};

struct Camera {
  Vec3 position;
  Quat rotation;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int pixelWidth = 1280;
  int pixelHeight = 720;
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  float Aspect() const;
  Vec3 Forward() const { return rotation * Vec3::Forward(); }
  Vec3 Right() const { return rotation * Vec3::Right(); }
  Vec3 Up() const { return rotation * Vec3::Up(); }

  Mat4 ViewMatrix() const;        // world to camera space (+z forward)
  Mat4 ProjectionMatrix() const;  // camera space to GL clip space
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point at screen (x, y) pixels and distance z along the forward axis.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(Vec2 screen) const;
  // Whether a sphere touches the view volume.
  bool SeesSphere(Vec3 centre, float radius) const;
  Frustum GetFrustum() const { return Frustum::FromViewProjection(ViewProjection()); }
};

}  // namespace pel
