/*
 * Checks that enabling the component switches a camera to depth output, preferring the camera on
 * its own object and otherwise taking the one in the scene.
 */
#include "game/core/depth_texture_enable.h"

#include <gtest/gtest.h>

#include "engine/gfx/components/camera_component.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace game {
namespace {

struct DepthFixture : ::testing::Test {
  DepthFixture() {
    scene.MakeCurrent();
    // Registered here, before a test adds the component, so that enabling it reaches OnEnable.
    scene.OnEnable<DepthTextureEnable>(&DepthTextureEnable::OnEnable);
  }
  pel::Scene scene;
  pel::Loop loop{scene};
};

TEST_F(DepthFixture, SwitchesTheCameraOnItsObjectToDepthEachTimeItIsEnabled) {
  pel::GameObject* cam = scene.CreateObject("Camera");
  auto* camera = cam->AddComponent<pel::CameraComponent>();
  auto* d = cam->AddComponent<DepthTextureEnable>();
  loop.Frame(0.02f);
  EXPECT_EQ(d->mainCam, camera);
  EXPECT_EQ(camera->depthTextureMode, pel::DepthTextureMode::Depth);

  // The mode is cleared by hand first, so Depth after switching off and on can only come from a
  // second OnEnable.
  camera->depthTextureMode = pel::DepthTextureMode::None;
  cam->SetActive(false);
  cam->SetActive(true);
  EXPECT_EQ(camera->depthTextureMode, pel::DepthTextureMode::Depth);
}

TEST_F(DepthFixture, FallsBackToTheScenesCameraAndChangesNothingWithoutOne) {
  pel::GameObject* lone = scene.CreateObject("Lone");
  auto* d = lone->AddComponent<DepthTextureEnable>();
  loop.Frame(0.02f);
  EXPECT_EQ(d->mainCam, nullptr);

  auto* camera = scene.CreateObject("Main")->AddComponent<pel::CameraComponent>();
  pel::GameObject* other = scene.CreateObject("Other");
  // A second component is used because the first was enabled while no camera existed.
  auto* d2 = other->AddComponent<DepthTextureEnable>();
  loop.Frame(0.02f);
  EXPECT_EQ(d2->mainCam, camera);
  EXPECT_EQ(camera->depthTextureMode, pel::DepthTextureMode::Depth);
}

}  // namespace
}  // namespace game
