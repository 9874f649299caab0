// FollowWorld: a marker in the world that stays on an object; its own
// rotation and scale are left alone.
#pragma once
#include "engine/core/ref.h"

namespace pel {
class Transform;
class SpriteRenderer;
}  // namespace pel

namespace game {

class Manager;

class FollowWorld {
 public:
  pel::Ref<pel::Transform> SlotTransformFollow;
  pel::SpriteRenderer* ThisSprite = nullptr;
  pel::Transform* ThisTransform = nullptr;
  game::Manager* Manager = nullptr;

  // Each frame after all updates.
  void LateUpdate();
};

}  // namespace game
