// FollowUi: a screen widget that stays over a world object (clamped to the
// screen border when the object is off screen or behind the camera), or that
// sits on the centre of another overlay element. The scene runs LateUpdate
// after every other update of the frame.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace pel {
class Image;
class Label;
class Transform;
class RectTransform;
class CameraComponent;
}  // namespace pel

namespace game {

class Manager;

class FollowUi {
 public:
  pel::Image* ThisBack = nullptr;
  pel::Image* ThisBackSub = nullptr;
  pel::Image* ThisIcon = nullptr;
  pel::Image* ThisBadge = nullptr;
  pel::Label* ThisText = nullptr;
  std::vector<pel::Image*> ArrayIconA;  // the prey's hits
  std::vector<pel::Image*> ArrayIconB;  // the prey's escapes
  pel::Image* GaugeLimit = nullptr;
  pel::Image* Gauge = nullptr;
  pel::Ref<pel::Transform> SlotTransformFollow;          // takes precedence
  pel::Ref<pel::RectTransform> SlotRectTransformFollow;  // when no world object is set
  pel::RectTransform* ThisRectTransform = nullptr;
  game::Manager* Manager = nullptr;

  // Each frame after all updates.
  void LateUpdate();
  // Once: over the followed object raised by 1, with the main camera.
  void Set初期位置();
  // Like the frame update with the main camera, 50 pixels lower.
  void Arrow画面外();

 private:
  // Offset from the screen centre in pixels for the followed object.
  pel::Vec2 ClampedOffset(const pel::CameraComponent& camera);
  float CanvasScale();
  pel::Vec2 ScreenSize(const pel::CameraComponent& camera) const;
};

}  // namespace game
