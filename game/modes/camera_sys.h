// CameraSys: the game camera on its axis and the current mode.
#pragma once
#include "game/core/enums.h"

namespace pel {
class CameraComponent;
class Transform;
}  // namespace pel

namespace game {

class Manager;

class CameraSys {
 public:
  pel::CameraComponent* ThisCamera = nullptr;
  pel::Transform* AxisTransform = nullptr;
  EnumMode SlotEnumMode = EnumMode::Hunt;
  game::Manager* Manager = nullptr;
};

}  // namespace game
