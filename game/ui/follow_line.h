// FollowLine: the thin line in the world from the selected hunter to the
// object it follows.
#pragma once
#include "engine/core/ref.h"

namespace pel {
class Transform;
class LineRenderer;
}  // namespace pel

namespace game {

class Manager;

class FollowLine {
 public:
  pel::Ref<pel::Transform> SlotTransformFollow;
  pel::LineRenderer* ThisLineRenderer = nullptr;
  game::Manager* Manager = nullptr;

  // Once at start-up: the line's width, world units.
  void Set設定();
  // Each frame after all updates.
  void LateUpdate();
};

}  // namespace game
