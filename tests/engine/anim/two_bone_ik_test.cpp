/*
 * Solves the arm of a tiny human towards goals placed relative to its shoulder and checks where
 * elbow and hand end up. Goals within reach, beyond reach and degenerate ones are covered, along
 * with the hint that picks the elbow's side. Within a test each solve starts from the pose the
 * previous one left.
 */
#include "engine/anim/two_bone_ik.h"

#include <gtest/gtest.h>

#include "tests/engine/anim/tiny_rigs.h"

namespace pel {
namespace {

struct TwoBoneIK : ::testing::Test {
  Scene scene;
  test::TinyHuman human{scene};
  // Built from human's transforms, so it must be declared after human, as human must be after
  // scene.
  TwoBoneChain arm{human.rig.arms[1].upperArm, human.rig.arms[1].forearm, human.rig.arms[1].hand};
  Vec3 shoulder() const { return arm.upper->position(); }
  Vec3 elbow() const { return arm.lower->position(); }
  Vec3 hand() const { return arm.end->position(); }
};

// A direction from the shoulder, not a point, and not of unit length.
const Vec3 kDownOut{0.6f, -1, -0.35f};

TEST_F(TwoBoneIK, ReachesReachableGoalsWithTheElbowOnTheHintSide) {
  // All lie within the reach of 0.6, from nearly straight (length about 0.589) to tightly folded
  // (about 0.071).
  const Vec3 offsets[] = {{0, 0.1f, 0.45f}, {0.3f, -0.2f, 0.2f}, {0, 0.5f, 0}, {-0.3f, 0, 0.3f},
                          {0.1f, -0.58f, 0}, {0, 0.05f, 0.05f}};
  for (Vec3 off : offsets) {
    SCOPED_TRACE(::testing::Message() << off.x << "," << off.y << "," << off.z);
    Vec3 goal = shoulder() + off;
    ASSERT_TRUE(SolveTwoBone(arm, goal, kDownOut));
    EXPECT_LT(Distance(hand(), goal), 1e-3f);
    EXPECT_NEAR(Distance(shoulder(), elbow()), 0.3f, 1e-4f) << "bones keep their length";
    EXPECT_NEAR(Distance(elbow(), hand()), 0.3f, 1e-4f);
    // The elbow's offset from the shoulder-goal line points the way of the hint.
    Vec3 dir = off.Normalized();
    Vec3 bend = elbow() - shoulder();
    // Removes the part along the shoulder-goal line. For the offset {0, 0.5, 0} the elbow sits
    // 0.25 along the line and sqrt(0.09 - 0.0625), about 0.166, to its side.
    Vec3 across = bend - dir * Dot(bend, dir);
    Vec3 hintAcross = kDownOut - dir * Dot(kDownOut, dir);
    // When either vector is nearly zero its direction means nothing, so the comparison is skipped.
    if (hintAcross.Magnitude() > 0.1f && across.Magnitude() > 1e-3f) {
      EXPECT_GT(Dot(across.Normalized(), hintAcross.Normalized()), 0.99f);
    }
  }
}

TEST_F(TwoBoneIK, StretchesStraightTowardsAnUnreachableGoal) {
  // The offset of 0.61 is just past the reach of 0.6. The solver returns true for such goals too.
  const Vec3 offsets[] = {{0, 0, 5}, {3, -3, 0}, {0, 0.61f, 0}, {-4, 1, -2}, {0, -10, 0}};
  for (Vec3 off : offsets) {
    SCOPED_TRACE(::testing::Message() << off.x << "," << off.y << "," << off.z);
    Vec3 goal = shoulder() + off;
    ASSERT_TRUE(SolveTwoBone(arm, goal, kDownOut));
    ASSERT_TRUE(test::Finite(hand()) && test::Finite(elbow()));
    Vec3 straight = shoulder() + off.Normalized() * 0.6f;
    EXPECT_LT(Distance(hand(), straight), 2e-3f) << "the arm points at the goal at full length";
  }
}

TEST_F(TwoBoneIK, ElbowFollowsItsHint) {
  Vec3 goal = shoulder() + Vec3{0, 0, 0.4f};
  const Vec3 hints[] = {{0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
  for (Vec3 hint : hints) {
    SolveTwoBone(arm, goal, hint);
    Vec3 bend = elbow() - shoulder();
    // The hints are unit vectors square to the goal line. With the goal 0.4 away the elbow should
    // stand sqrt(0.09 - 0.04), about 0.224, towards the hint.
    EXPECT_GT(Dot(bend, hint), 0.1f) << "hint " << hint.x << "," << hint.y << "," << hint.z;
    EXPECT_LT(Distance(hand(), goal), 1e-3f);
  }
}

TEST_F(TwoBoneIK, DegenerateRequestsChangeNothingAndMakeNoNaN) {
  Vec3 before = hand();
  const float nan = std::nanf("");
  EXPECT_FALSE(SolveTwoBone(arm, shoulder(), kDownOut)) << "goal on the shoulder";
  EXPECT_FALSE(SolveTwoBone(arm, {nan, 0, 0}, kDownOut));
  EXPECT_FALSE(SolveTwoBone(TwoBoneChain{arm.upper, nullptr, arm.end}, shoulder() + Vec3{0, 0, 0.4f}, kDownOut));
  EXPECT_LT(Distance(hand(), before), 1e-6f);
  // A hint along the line (no side to bend to) still gives a finite bend.
  Vec3 goal = shoulder() + Vec3{0, -0.4f, 0};
  EXPECT_TRUE(SolveTwoBone(arm, goal, {0, -1, 0}));
  EXPECT_TRUE(test::Finite(elbow()));
  EXPECT_LT(Distance(hand(), goal), 1e-3f);
}

}  // namespace
}  // namespace pel
