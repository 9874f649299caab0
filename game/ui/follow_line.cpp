#include "game/ui/follow_line.h"

#include "engine/gfx/components/line_renderer.h"
#include "engine/scene/scene.h"
#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {
constexpr float kLineWidth = 0.025f;  // world units, both ends
}

void FollowLine::Set設定() {
  if (!ThisLineRenderer) return;
  ThisLineRenderer->startWidth = kLineWidth;
  ThisLineRenderer->endWidth = kLineWidth;
}

void FollowLine::LateUpdate() {
  pel::Transform* target = SlotTransformFollow.Get();
  if (!target || !ThisLineRenderer) return;
  // The near end is the selected hunter; without one there is nothing to join.
  Unit* hunter = Manager && Manager->HuntMode ? Manager->HuntMode->SlotUnitSelect.Get() : nullptr;
  if (!hunter || !hunter->ThisTransform) return;
  ThisLineRenderer->SetPositionCount(2);
  ThisLineRenderer->SetPosition(0, hunter->ThisTransform->position());
  ThisLineRenderer->SetPosition(1, target->position());
}

}  // namespace game
