#include "scene/world/camera_rig.h"

#include "engine/gfx/components/camera_component.h"
#include "engine/scene/scene.h"

namespace scene {

namespace {
// Metres from the axis at zoom 1, behind it along its forward direction.
constexpr float kCameraDistance = 5.2f;
// Degrees of pitch on top of the axis's. On a wide screen the camera looks a
// little above the axis point, so what stands there sits below the middle of
// the frame with room above it for its widgets and a strip of sky at the top.
// On an upright phone the villager table fills the lower part of the screen,
// so the camera looks a little below the point and the village centre, with
// its villagers, stands above the table.
constexpr float kCameraLiftWide = -6;
constexpr float kCameraLiftUpright = 4;
constexpr float kFieldOfView = 46;            // vertical, on a landscape screen
constexpr float kMinHorizontalFieldOfView = 46;  // kept across on a portrait screen
constexpr float kNearClip = 0.3f, kFarClip = 420;
}  // namespace

CameraRig BuildCameraRig(pel::Scene& scene, pel::Vec3 centre) {
  CameraRig rig;
  rig.axis = scene.CreateObject("CameraAxis");
  rig.axis->transform.localPosition = centre;
  rig.axis->transform.SetLocalEulerAngles(kVillageView);
  rig.axis->transform.localScale = pel::Vec3::One() * kVillageZoom;
  pel::GameObject* cam = scene.CreateObject("Camera", rig.axis);
  cam->transform.localPosition = {0, 0, -kCameraDistance};
  cam->transform.SetLocalEulerAngles({kCameraLiftWide, 0, 0});
  rig.camera = cam->AddComponent<pel::CameraComponent>();
  rig.camera->fieldOfView = kFieldOfView;
  rig.camera->minHorizontalFieldOfView = kMinHorizontalFieldOfView;
  rig.camera->nearClip = kNearClip;
  rig.camera->farClip = kFarClip;
  return rig;
}

void FitCameraRig(pel::CameraComponent* camera, int width, int height) {
  pel::GameObject* cam = camera ? pel::ObjectOf(camera) : nullptr;
  if (!cam) return;
  cam->transform.SetLocalEulerAngles({height > width ? kCameraLiftUpright : kCameraLiftWide, 0, 0});
}

}  // namespace scene
