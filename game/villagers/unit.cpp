// PLACEHOLDER: empty bodies until the class is written.
#include "game/villagers/unit.h"

namespace game {
void Unit::ChangeEnumMove(EnumMove) {  }
void Unit::Move強制移動(pel::Vec3, EnumMove) {  }
void Unit::AnimatorInitialize() {  }
float Unit::floatStaminaLimit() const { return 5.5f; }
pel::Vec3 Unit::CheckPos居場所() const { return {}; }
void Unit::CheckGaugeLimit(bool, float) {  }
void Unit::FixedUpdate() {  }
void Unit::MoveForward(float) {  }
void Unit::DownStamina() {  }
void Unit::CheckGauge(float) {  }
void Unit::LockAnimal() {  }
void Unit::OutLockAnimal() {  }
void Unit::SetItem(pel::Transform*) {  }
void Unit::RemoveItem() {  }
void Unit::CheckMaterial() {  }
void Unit::CheckMaterialShirt() {  }

}  // namespace game
