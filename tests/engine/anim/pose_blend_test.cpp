#include "engine/anim/pose_blend.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(PoseBlend, SharesStayAWholeThroughChangesOfMind) {
  PoseBlend blend(4, 0, 0.2f);
  // Change target every few frames, even before the last fade has ended.
  const int targets[] = {1, 2, 2, 3, 0, 0, 0, 1};
  for (int target : targets) {
    blend.SetTarget(target);
    for (int frame = 0; frame < 5; ++frame) {
      blend.Advance(1.0f / 60);
      float sum = 0;
      for (int l = 0; l < 4; ++l) {
        EXPECT_GE(blend.Share(l), 0.0f);
        sum += blend.Share(l);
      }
      EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
  }
  blend.Advance(0.2f);
  EXPECT_FLOAT_EQ(blend.Share(1), 1.0f);
  blend.SetTarget(3);
  blend.Advance(0);
  EXPECT_FLOAT_EQ(blend.Share(1), 1.0f) << "no time, no change";
}

}  // namespace
}  // namespace pel
