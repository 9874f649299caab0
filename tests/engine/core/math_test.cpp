/*
 * Pins down the conventions of the vector, quaternion and matrix code: the order of Euler turns,
 * the signs of rotations, which way is forward, and the depth range of a projection. Many
 * rotations are checked by turning a known axis and comparing where it lands.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
  // z 90 takes x to y; then x 90 takes y to z; then y 90 takes z to x.
  ExpectNear(Euler(90, 90, 90) * Vec3{1, 0, 0}, Vec3{1, 0, 0});
  ExpectNear(Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  // A positive turn about x tips forward downwards.
  ExpectNear(Euler(90, 0, 0) * Vec3::Forward(), Vec3{0, -1, 0});
  ExpectNear(Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
}

TEST(Math, EulerIsTheProductOfItsThreeTurns) {
  // Zero angles take the shortcut without a sine; the rest must match the
  // three rotations multiplied out, to the last bit.
  const Vec3 cases[] = {{0, 0, 0},     {30, 0, 0},      {0, -45, 0},   {0, 0, 170},  {12.5f, 0, -7},
                        {0, 200, 33},  {-90, 90, 0},    {10, 45, 30},  {350, 270, 5}, {-0.0f, 0, 1e-3f}};
  for (Vec3 e : cases) {
    // The rightmost factor acts first, so the z turn stands last here.
    Quat want = AngleAxis(e.y, Vec3::Up()) * AngleAxis(e.x, Vec3::Right()) * AngleAxis(e.z, Vec3::Forward());
    Quat got = Euler(e);
    EXPECT_FLOAT_EQ(got.x, want.x) << e.x << "," << e.y << "," << e.z;
    EXPECT_FLOAT_EQ(got.y, want.y) << e.x << "," << e.y << "," << e.z;
    EXPECT_FLOAT_EQ(got.z, want.z) << e.x << "," << e.y << "," << e.z;
    EXPECT_FLOAT_EQ(got.w, want.w) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{20, 180, 0}, {20, 1, 0}, {10, 45, 30}, {350, 270, 5}, {0, 0, 0}};
  for (Vec3 e : cases) {
    Vec3 back = EulerAngles(Euler(e));
    Quat a = Euler(e), b = Euler(back);
    // q and -q are the same rotation, and one rotation can have several sets of angles, so the
    // rotations are compared, with the sign ignored.
    EXPECT_GT(std::fabs(Dot(a, b)), 0.9999f) << e.x << "," << e.y << "," << e.z;
  }
  // Here the angles themselves must return: 160, 0, 180 names the same rotation but would fail.
  ExpectNear(EulerAngles(Euler(20, 180, 0)), Vec3{20, 180, 0}, 1e-3f);
}

TEST(Math, LookRotation) {
  struct Case {
    Vec3 forward;
    Vec3 expectForward;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}}, {{0, 0, -5}, {0, 0, -1}}, {{1, 1, 0}, {0.70710678f, 0.70710678f, 0}}};
  for (const Case& c : cases) {
    Quat q = LookRotation(c.forward);
    ExpectNear(q * Vec3::Forward(), c.expectForward);
    EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-4f) << "right stays level";
  }
  // With no direction to look in, the result is no turn at all.
  EXPECT_EQ(LookRotation(Vec3::Zero()), Quat::Identity());
  ExpectNear(LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});  // forward along up still points there
}

TEST(Math, SlerpClampsAndDotIsFourComponent) {
  Quat a = Quat::Identity(), b = Euler(0, 90, 0);
  EXPECT_EQ(Slerp(a, b, -1), a);
  EXPECT_GT(std::fabs(Dot(Slerp(a, b, 2), b)), 0.99999f);
  ExpectNear(Slerp(a, b, 0.5f) * Vec3::Forward(), Euler(0, 45, 0) * Vec3::Forward());
  // 5 + 12 + 21 + 32 = 70; leaving out w would give 38.
  EXPECT_FLOAT_EQ(Dot(Quat{1, 2, 3, 4}, Quat{5, 6, 7, 8}), 70.0f);
}

TEST(Math, MatrixInverseAndPerspective) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Euler(10, 20, 30), {2, 2, 2});
  Mat4 i = m * m.Inverse();
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(i.m[k], Mat4::Identity().m[k], 1e-4f);
  Mat4 p = Mat4::Perspective(60, 1, 0.1f, 100);
  // Depth after the divide by w runs from -1 at the near plane to 1 at the far one, with the view
  // along +z.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.1f}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace pel
