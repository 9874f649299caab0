// PLACEHOLDER: empty bodies until the class is written.
#include "game/villagers/ik_controller.h"

namespace game {
void IKController::OnAnimatorIK() {  }

}  // namespace game
