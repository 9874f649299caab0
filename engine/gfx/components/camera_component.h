// CameraComponent: the game camera as a scene component. Its view comes from
// its object's world position and rotation and from the screen size the
// front-end reports; Current() gives the plain Camera value the renderer and
// the follow widgets use.
#pragma once
#include "engine/gfx/camera.h"

namespace pel {

class GameObject;
class Transform;

class CameraComponent {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // When above zero, a tall screen widens the vertical angle until the view
  // is at least this many degrees across, so a portrait phone keeps the sides.
  float minHorizontalFieldOfView = 0.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  DepthTextureMode depthTextureMode = DepthTextureMode::None;  // toggled by game components
  bool enabled = true;

  void SetScreenSize(int width, int height);
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

  // The view from `transform`'s world pose.
  Camera ViewFrom(const Transform& transform) const;
  // The view from this component's own object (a default camera if it has none).
  Camera Current() const;

  Vec3 WorldToScreenPoint(Vec3 world) const { return Current().WorldToScreenPoint(world); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return Current().ScreenToWorldPoint(screen); }
  Ray ScreenPointToRay(Vec2 screen) const { return Current().ScreenPointToRay(screen); }

  // The vertical angle actually used for a screen of this shape.
  float EffectiveFieldOfView(float aspect) const;

 private:
  Camera Lens() const;  // everything but the pose
  int pixelWidth_ = 1280, pixelHeight_ = 720;
  mutable GameObject* owner_ = nullptr;
};

}  // namespace pel
