// CameraSys: the camera on its axis, the current mode, the switches between
// the village and a hunt, and the selected hunter.
//
// Sections of camera_sys.cpp: axis and zoom · selection · the switch to a
// hunt · the return to the village.
#pragma once
#include <string>

#include "game/core/enums.h"

namespace pel {
class CameraComponent;
class Transform;
}  // namespace pel

namespace game {

class Unit;
class Manager;

class CameraSys {
 public:
  float floatZoom = 3;  // target scale of the axis, all three dimensions
  EnumMode SlotEnumMode = EnumMode::Hunt;
  pel::Transform* AxisTransform = nullptr;
  pel::CameraComponent* ThisCamera = nullptr;
  game::Manager* Manager = nullptr;

  // The late hook: the axis glides to its aim and its zoom.
  void LateUpdate();
  // The zoom from the selected hunter's distance to its prey.
  void Zoom();
  void SetSelectUnit(Unit* UNIT対象);
  // The previous hunter still hunting, for the switch button's name.
  void ChageSelectUnit(const std::string& CASE);
  // Every villager out to the hunting ground.
  void SetHuntMode();
  // Everyone home: meat paid out, hunters judged, the ground cleared.
  void SetVillageMode();
};

}  // namespace game
