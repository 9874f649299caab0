/*
 * Copies the target's world position onto the marker each frame.
 */
#include "game/ui/follow_world.h"

#include "engine/scene/scene.h"

namespace game {

void FollowWorld::LateUpdate() {
  if (!ThisTransform) return;
  // With no target left, the marker stays at its last position.
  if (pel::Transform* target = SlotTransformFollow.Get()) ThisTransform->SetPosition(target->position());
}

}  // namespace game
