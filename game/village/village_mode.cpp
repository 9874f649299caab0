// PLACEHOLDER: empty bodies until the class is written.
#include "game/village/village_mode.h"

namespace game {
Unit* VillageMode::SetUnitNew() { return nullptr; }
Unit* VillageMode::PutUnit(Unit*) { return nullptr; }
void VillageMode::SetUnitCommon(Unit*) {  }
void VillageMode::RemoveUnit(Unit*) {  }
int VillageMode::IndexOf(const Unit*) const { return -1; }
void VillageMode::CheckFooterVillage() {  }
std::vector<pel::Ref<Unit>> VillageMode::ListUnitNotNewFace() const { return {}; }
int VillageMode::int同格Limit() const { return 1; }
int VillageMode::CountUnitRank(int) const { return 0; }
bool VillageMode::CheckConversation(Unit*, Unit*) const { return false; }
void VillageMode::Check敵対行動(Unit*) {  }
void VillageMode::DownHierarchy(Unit*) {  }
void VillageMode::UseMeat(int) {  }
void VillageMode::SetUnitTable() {  }
void VillageMode::CheckTableButtonUnit() {  }
void VillageMode::CheckTableUnitLine() {  }
int VillageMode::IntParameterPotential(Unit*) const { return 0; }
void VillageMode::Training(Unit*) {  }
void VillageMode::SwichVillageMode() {  }

}  // namespace game
