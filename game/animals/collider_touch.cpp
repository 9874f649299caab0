// PLACEHOLDER: empty bodies until the class is written.
#include "game/animals/collider_touch.h"

namespace game {
void ColliderTouch::Start() {  }
void ColliderTouch::OnTriggerEnter(pel::Collider&) {  }
void ColliderTouch::MoveReflect対象(pel::Collider&) {  }
void ColliderTouch::MoveReflect(pel::Collider&) {  }

}  // namespace game
