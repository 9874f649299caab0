#include "scene/world/camera_rig.h"

#include "engine/gfx/components/camera_component.h"
#include "engine/scene/scene.h"

namespace scene {

namespace {
// Metres from the axis at zoom 1, behind it along its forward direction.
constexpr float kCameraDistance = 5.2f;
// The camera looks a little above the axis point, so what stands on the point
// sits below the middle of the frame with room above it for its widgets.
constexpr float kCameraLift = -6;  // degrees of pitch on top of the axis's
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
  cam->transform.SetLocalEulerAngles({kCameraLift, 0, 0});
  rig.camera = cam->AddComponent<pel::CameraComponent>();
  rig.camera->fieldOfView = kFieldOfView;
  rig.camera->minHorizontalFieldOfView = kMinHorizontalFieldOfView;
  rig.camera->nearClip = kNearClip;
  rig.camera->farClip = kFarClip;
  return rig;
}

}  // namespace scene
