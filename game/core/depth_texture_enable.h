// Makes the camera it sits on render a depth texture, each time it is enabled.
#pragma once

namespace pel {
class CameraComponent;
}

namespace game {

class DepthTextureEnable {
 public:
  pel::CameraComponent* mainCam = nullptr;

  // The engine's enable hook.
  void OnEnable();
};

}  // namespace game
