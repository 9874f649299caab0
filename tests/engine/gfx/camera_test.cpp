#include "engine/gfx/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pel {
namespace {

// 800x400 pixels, 90 degrees vertically: at distance d the view is 2d tall and 4d wide.
Camera WideCamera() {
  Camera c;
  c.position = {1, 2, 3};
  c.rotation = Quat::Identity();
  c.fieldOfView = 90;
  c.pixelWidth = 800;
  c.pixelHeight = 400;
  c.nearClip = 0.5f;
  c.farClip = 100;
  return c;
}

TEST(CameraTest, WorldToScreenPointCases) {
  struct Case {
    const char* name;
    Vec3 offset;  // from the camera, world axes (the camera looks along +z)
    Vec3 screen;
  };
  const Case cases[] = {
      {"centre", {0, 0, 10}, {400, 200, 10}},
      {"right edge", {20, 0, 10}, {800, 200, 10}},
      {"left edge", {-20, 0, 10}, {0, 200, 10}},
      {"top edge", {0, 10, 10}, {400, 400, 10}},
      {"bottom left corner", {-10, -5, 5}, {0, 0, 5}},
      {"off screen to the right", {40, 0, 10}, {1200, 200, 10}},
      // Behind the camera the depth is negative and the picture mirrors.
      {"behind", {0, 0, -4}, {400, 200, -4}},
      {"behind and right", {8, 0, -4}, {0, 200, -4}},
  };
  Camera cam = WideCamera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 s = cam.WorldToScreenPoint(cam.position + c.offset);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
  // On the camera plane itself the answer stays finite.
  Vec3 s = cam.WorldToScreenPoint(cam.position + Vec3{1, 0, 0});
  EXPECT_TRUE(std::isfinite(s.x));
  EXPECT_EQ(s.z, 0.0f);
}

TEST(CameraTest, RotatedCameraLooksWhereItsForwardPoints) {
  Camera cam = WideCamera();
  cam.rotation = Euler(30, -60, 0);
  Vec3 ahead = cam.position + cam.Forward() * 7.0f;
  Vec3 s = cam.WorldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.y, 200, 1e-2f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
  // Up in the camera's frame is up on screen, right is right.
  EXPECT_GT(cam.WorldToScreenPoint(ahead + cam.Up()).y, 200);
  EXPECT_GT(cam.WorldToScreenPoint(ahead + cam.Right()).x, 400);
  // The projection matrix agrees with the screen mapping.
  Vec3 p = ahead + cam.Right() * 2.0f + cam.Up() * 1.0f;
  Vec3 ndc = cam.ViewProjection().MultiplyPoint(p);
  Vec3 q = cam.WorldToScreenPoint(p);
  EXPECT_NEAR((ndc.x + 1) * 400, q.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 200, q.y, 1e-2f);
  EXPECT_GT(ndc.z, -1.0f);
  EXPECT_LT(ndc.z, 1.0f);
}

TEST(CameraTest, ScreenPointToRayPassesThroughTheProjectedPoint) {
  Camera cam = WideCamera();
  cam.rotation = Euler(45, 20, 0);
  const Vec3 targets[] = {{0, 0, 0}, {3, -1, 8}, {-6, 0.5f, 12}};
  for (Vec3 t : targets) {
    Vec3 s = cam.WorldToScreenPoint(t);
    Ray r = cam.ScreenPointToRay({s.x, s.y});
    EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f);
    // The ray starts on the near plane and reaches the target.
    EXPECT_NEAR(Dot(r.origin - cam.position, cam.Forward()), cam.nearClip, 1e-4f);
    float along = Dot(t - r.origin, r.direction);
    EXPECT_NEAR(Distance(r.GetPoint(along), t), 0.0f, 1e-3f);
    Vec3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(Distance(back, t), 0.0f, 1e-3f);
  }
}

TEST(CameraTest, SeesSphereAgainstTheViewVolume) {
  Camera cam = WideCamera();
  struct Case {
    Vec3 offset;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0.1f, true},   {{0, 0, -10}, 1.0f, false}, {{0, 0, -0.2f}, 1.0f, true},
      {{30, 0, 10}, 1.0f, false}, {{21, 0, 10}, 2.0f, true},  {{0, 0, 200}, 5.0f, false},
      {{0, 12, 10}, 1.0f, false}, {{0, 10.5f, 10}, 1.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cam.SeesSphere(cam.position + c.offset, c.radius), c.seen) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
}

}  // namespace
}  // namespace pel
