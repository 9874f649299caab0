/*
 * Turns on depth rendering for one camera: the one already set, else the one on its own object,
 * else the scene's first enabled camera. A mode other than None is kept, and with no camera
 * nothing happens.
 */
#include "game/core/depth_texture_enable.h"

#include "engine/gfx/components/camera_component.h"
#include "engine/scene/scene.h"

namespace game {

void DepthTextureEnable::OnEnable() {
  if (!mainCam) {
    if (pel::GameObject* self = pel::ObjectOf(this)) mainCam = self->GetComponent<pel::CameraComponent>();
  }
  if (!mainCam && pel::Scene::HasCurrent()) {
    // The scene's main camera: its first enabled camera.
    for (pel::CameraComponent* c : pel::Scene::Current().All<pel::CameraComponent>())
      if (c->enabled) {
        mainCam = c;
        break;
      }
  }
  if (!mainCam) return;
  if (mainCam->depthTextureMode == pel::DepthTextureMode::None) mainCam->depthTextureMode = pel::DepthTextureMode::Depth;
}

}  // namespace game
