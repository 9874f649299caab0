// The camera on its axis. The axis is the point the camera looks at; its
// rotation is the viewing angle and its uniform scale the zoom: the camera
// sits on the axis at an offset, so a larger scale carries it farther out.
// (20°, 180°, 0°) looks south over the village, (20°, 1°, 0°) north over the
// hunting ground.
#pragma once
#include "engine/core/math.h"

namespace pel {
class CameraComponent;
class GameObject;
class Scene;
}  // namespace pel

namespace scene {

inline constexpr pel::Vec3 kVillageView{20, 180, 0};
inline constexpr pel::Vec3 kHuntView{20, 1, 0};
inline constexpr float kVillageZoom = 3;

struct CameraRig {
  pel::GameObject* axis = nullptr;
  pel::CameraComponent* camera = nullptr;
};

// "CameraAxis" at `centre` looking at the village, with "Camera" on it.
CameraRig BuildCameraRig(pel::Scene& scene, pel::Vec3 centre);
// Tilts the camera on its axis for a screen of this size in pixels.
void FitCameraRig(pel::CameraComponent* camera, int width, int height);

}  // namespace scene
