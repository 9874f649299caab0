// PLACEHOLDER: empty bodies until the class is written.
#include "game/modes/camera_sys.h"

namespace game {
void CameraSys::LateUpdate() {  }
void CameraSys::Zoom() {  }
void CameraSys::SetSelectUnit(Unit*) {  }
void CameraSys::ChageSelectUnit(const std::string&) {  }
void CameraSys::SetHuntMode() {  }
void CameraSys::SetVillageMode() {  }

}  // namespace game
