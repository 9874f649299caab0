#include "engine/anim/pose_math.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pel {
namespace {

bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

// A bone's rotation worked out from what the last call kept is, bit for bit,
// the one worked out afresh, through repeats, changes of one axis, zeros of
// either sign and a new rest under a repeated offset.
TEST(PosedRotation, EqualsTheFreshRotationWhateverRepeats) {
  const Quat tilted = Normalize(Quat{0.1f, -0.2f, 0.05f, 0.97f});
  struct Step {
    Vec3 offset;
    Quat rest;
  };
  const Step steps[] = {
      {{12, 0, 7}, Quat::Identity()},  {{12, 0, 7}, Quat::Identity()},  // the same again
      {{13.5f, 0, 7}, Quat::Identity()},                                // one axis moves
      {{13.5f, -4, 7}, Quat::Identity()},  {{13.5f, -4, 0}, Quat::Identity()},
      {{-0.0f, -4, 0}, Quat::Identity()},  {{0, -4, 0}, Quat::Identity()},  // zeros of both signs
      {{0, -4, 0}, tilted},                                                 // a new rest, the same offset
      {{12, 0, 7}, tilted},                {{12, 0, 7}, Quat::Identity()},  {{0, 0, 0}, Quat::Identity()},
  };
  PosedRotation posed;
  for (const Step& s : steps) {
    Quat fresh = Euler(s.offset) * s.rest;
    EXPECT_TRUE(SameBits(posed.Of(s.offset, s.rest), fresh))
        << s.offset.x << " " << s.offset.y << " " << s.offset.z << " on rest " << s.rest.w;
  }
}

}  // namespace
}  // namespace pel
