// PLACEHOLDER: empty bodies until the class is written.
#include "game/hunt/hunt_mode.h"

namespace game {
void HuntMode::SetHuntArea(EnumAnimal) {  }
Animal* HuntMode::PutAnimal(EnumAnimal) { return nullptr; }
void HuntMode::MeatGet() {  }
std::vector<pel::Ref<Unit>> HuntMode::ListUnitHunter() const { return {}; }
std::vector<pel::Ref<Animal>> HuntMode::ListAnimal狩り対象() const { return {}; }
void HuntMode::CheckFooterHunt() {  }
void HuntMode::SetTableAnimal() {  }
void HuntMode::CheckTableAnimal(EnumAnimal) {  }
void HuntMode::CheckTableButtonAnimal() {  }

}  // namespace game
