/*
 * Turns the component's settings and its object's world pose into a plain Camera. Lens() fills in
 * everything but the pose, ViewFrom() adds it, and Current() supplies the owner's transform.
 */
#include "engine/gfx/components/camera_component.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

namespace pel {

void CameraComponent::SetScreenSize(int width, int height) {
  // At least one pixel each way, so the division in Lens() never meets a zero height.
  pixelWidth_ = std::max(1, width);
  pixelHeight_ = std::max(1, height);
}

float CameraComponent::EffectiveFieldOfView(float aspect) const {
  if (minHorizontalFieldOfView <= 0 || aspect <= 0) return fieldOfView;
  float halfH = std::tan(std::min(minHorizontalFieldOfView, 170.0f) * kDeg2Rad * 0.5f);
  // With a 60 degree minimum and aspect 0.5, tan(30) / 0.5 = 1.155, which needs about 98 degrees
  // vertically.
  float needed = 2.0f * std::atan(halfH / aspect) * kRad2Deg;
  return std::min(std::max(fieldOfView, needed), 170.0f);
}

Camera CameraComponent::Lens() const {
  Camera c;
  c.pixelWidth = pixelWidth_;
  c.pixelHeight = pixelHeight_;
  c.fieldOfView = EffectiveFieldOfView(static_cast<float>(pixelWidth_) / pixelHeight_);
  c.nearClip = nearClip;
  c.farClip = farClip;
  c.depthTextureMode = depthTextureMode;
  return c;
}

Camera CameraComponent::ViewFrom(const Transform& transform) const {
  Camera c = Lens();
  c.position = transform.position();
  c.rotation = transform.rotation();
  return c;
}

Camera CameraComponent::Current() const {
  // Looked up until an owner is found, then kept.
  if (!owner_) owner_ = ObjectOf(this);
  return owner_ ? ViewFrom(owner_->transform) : Lens();
}

}  // namespace pel
