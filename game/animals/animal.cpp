// PLACEHOLDER: empty bodies until the class is written.
#include "game/animals/animal.h"

namespace game {
void Animal::FixedUpdate() {  }
void Animal::SetCaution(Unit*) {  }
void Animal::RotateEscape(pel::Vec3) {  }
void Animal::MoveForward(float) {  }
void Animal::AnimatorInitialize() {  }
void Animal::CheckGaugeIcon(EnumParameter) {  }
void Animal::SetFoot() {  }
float Animal::FloatSpeedEscape() const { return 0; }
pel::Vec3 Animal::Pos生息範囲(int) { return {}; }

}  // namespace game
