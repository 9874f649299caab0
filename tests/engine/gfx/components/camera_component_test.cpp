// The game camera seen through its object's transform.
#include "engine/gfx/components/camera_component.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"

namespace pel {
namespace {

// Tests a camera that hangs below an axis object, so that its pose comes out of the hierarchy
// instead of being set directly. SetUp puts the camera six units behind the axis in local space
// with a 1280x720 screen. The tests then turn, scale or move the axis, or change the camera's own
// settings, and look at projected points or at the plain Camera that Current() returns.
class CameraComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.MakeCurrent();
    axis = scene.CreateObject("CameraAxis");
    GameObject* cam = scene.CreateObject("Camera", axis);
    cam->transform.localPosition = {0, 0, -6};
    camera = cam->AddComponent<CameraComponent>();
    camera->SetScreenSize(1280, 720);
  }
  Scene scene;
  GameObject* axis = nullptr;
  CameraComponent* camera = nullptr;
};

TEST_F(CameraComponentTest, AxisPointSitsInTheMiddleWhateverTheTurnAndZoom) {
  struct Case {
    Vec3 euler;
    float zoom;
  };
  const Case cases[] = {{{20, 180, 0}, 3}, {{20, 1, 0}, 1.5f}, {{20, 1, 0}, 5}, {{0, 0, 0}, 1}};
  for (const Case& k : cases) {
    axis->transform.localPosition = {0, 0, -10};
    axis->transform.SetLocalEulerAngles(k.euler);
    axis->transform.localScale = Vec3::One() * k.zoom;
    Vec3 s = camera->WorldToScreenPoint({0, 0, -10});
    EXPECT_NEAR(s.x, 640, 0.5f);
    EXPECT_NEAR(s.y, 360, 0.5f);
    // The axis scale multiplies the child's local offset: at zoom 1.5 the 6 units become 9 in the
    // world, and the turn leaves that distance alone.
    EXPECT_NEAR(s.z, 6 * k.zoom, 1e-3f) << "the zoom moves the camera out along the axis";
  }
}

TEST_F(CameraComponentTest, VillageViewLooksSouthAndHuntViewNorth) {
  axis->transform.localPosition = {0, 0, 0};
  axis->transform.SetLocalEulerAngles({20, 180, 0});
  Camera village = camera->Current();
  EXPECT_LT(village.Forward().z, -0.9f);
  EXPECT_GT(village.position.z, 0.0f);
  // The 20 degree pitch lifts the camera: 6 * sin(20) is about 2.05 above the axis.
  EXPECT_GT(village.position.y, 0.0f);
  // A point east of the village shows on the left of a camera that looks south.
  EXPECT_LT(camera->WorldToScreenPoint({2, 0, 0}).x, 640);
  axis->transform.SetLocalEulerAngles({20, 1, 0});
  EXPECT_GT(camera->Current().Forward().z, 0.9f);
  EXPECT_GT(camera->WorldToScreenPoint({2, 0, 0}).x, 640);
  // Behind the camera: negative depth.
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0);
}

TEST_F(CameraComponentTest, TallScreenKeepsTheSidesInView) {
  camera->fieldOfView = 40;
  camera->minHorizontalFieldOfView = 50;
  camera->SetScreenSize(1280, 720);
  EXPECT_FLOAT_EQ(camera->Current().fieldOfView, 40) << "wide enough already";
  camera->SetScreenSize(720, 1280);
  Camera tall = camera->Current();
  // Turns the vertical angle back into a horizontal one. At aspect 0.5625 a width of 50 degrees
  // needs about 79.3 degrees vertically, so the 40 set above must have been raised.
  float across = 2 * std::atan(std::tan(tall.fieldOfView * kDeg2Rad / 2) * tall.Aspect()) * kRad2Deg;
  EXPECT_NEAR(across, 50, 0.01f);
  camera->depthTextureMode = DepthTextureMode::Depth;
  EXPECT_EQ(camera->Current().depthTextureMode, DepthTextureMode::Depth);
}

}  // namespace
}  // namespace pel
