#include "game/ui/follow_ui.h"

#include "engine/gfx/components/camera_component.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/core/manager.h"
#include "game/modes/camera_sys.h"
#include "game/ui/screen_clamp.h"

namespace game {

namespace {

// The game camera; the engine has no other notion of a main camera.
const pel::CameraComponent* GameCamera(const Manager* manager) {
  return manager && manager->CameraSys ? manager->CameraSys->ThisCamera : nullptr;
}

constexpr float kArrowDrop = 50;  // pixels below the clamped place

}  // namespace

float FollowUi::CanvasScale() {
  // The root object's local z scale is the canvas scale.
  const pel::GameObject* o = &ThisRectTransform->gameObject();
  while (o->parentObject()) o = o->parentObject();
  float s = o->transform.localScale.z;
  return s != 0 ? s : 1.0f;
}

pel::Vec2 FollowUi::ScreenSize(const pel::CameraComponent& camera) const {
  // The projection's own screen, so that the centre is where it puts it.
  return {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())};
}

pel::Vec2 FollowUi::ClampedOffset(const pel::CameraComponent& camera) {
  pel::Vec3 screen = camera.WorldToScreenPoint(SlotTransformFollow->position());
  pel::Vec2 size = ScreenSize(camera);
  return ClampToScreen(screen, size.x, size.y, CanvasScale(), ThisRectTransform->sizeDelta);
}

void FollowUi::LateUpdate() {
  if (!ThisRectTransform) return;
  if (SlotTransformFollow) {
    const pel::CameraComponent* camera = GameCamera(Manager);
    if (!camera) return;
    float s = CanvasScale();
    pel::Vec2 d = ClampedOffset(*camera);
    ThisRectTransform->anchoredPosition = {d.x / s, d.y / s};
    return;
  }
  if (pel::RectTransform* target = SlotRectTransformFollow.Get()) {
    pel::Vec3 q = target->position();
    pel::Vec2 pivot = target->pivot;
    pel::Vec2 centred{0.5f, 0.5f};
    if ((pivot - centred).SqrMagnitude() >= 1e-10f) {
      // From the pivot to the rectangle's centre, in world units.
      float px = pel::Clamp01(pivot.x), py = pel::Clamp01(pivot.y);
      pel::Vec3 scale = target->lossyScale();
      pel::UiRect r = target->rect();
      float ax = scale.x * r.width * 0.5f, ay = scale.y * r.height * 0.5f;
      q.x += ax * (1 - 2 * px);
      q.y += ay * (1 - 2 * py);
    }
    ThisRectTransform->SetPosition({q.x, q.y, 0});
  }
}

void FollowUi::Arrow画面外() {
  if (!ThisRectTransform || !SlotTransformFollow) return;
  const pel::CameraComponent* camera = GameCamera(Manager);
  if (!camera) return;
  float s = CanvasScale();
  pel::Vec2 d = ClampedOffset(*camera);
  ThisRectTransform->anchoredPosition = {d.x / s, (d.y - kArrowDrop) / s};
}

void FollowUi::Set初期位置() {
  if (!ThisRectTransform || !SlotTransformFollow) return;
  const pel::CameraComponent* camera = GameCamera(Manager);
  if (!camera) return;
  pel::Vec3 p = SlotTransformFollow->position();
  pel::Vec3 screen = camera->WorldToScreenPoint({p.x, p.y + 1, p.z});
  ThisRectTransform->SetPosition({screen.x, screen.y, 0});
}

}  // namespace game
