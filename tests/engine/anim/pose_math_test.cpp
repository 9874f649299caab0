#include "engine/anim/pose_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace pel {
namespace {

// Bit for bit, but that a zero may have either sign.
bool SameBits(Quat a, Quat b) {
  const float pa[4] = {a.x, a.y, a.z, a.w}, pb[4] = {b.x, b.y, b.z, b.w};
  for (int i = 0; i < 4; ++i)
    if (!(pa[i] == 0 && pb[i] == 0) && std::memcmp(&pa[i], &pb[i], sizeof(float)) != 0) return false;
  return true;
}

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
    Quat fresh = Euler(s.offset) * s.rest, written;
    posed.Write(s.offset, s.rest, written);
    EXPECT_TRUE(SameBits(written, fresh))
        << s.offset.x << " " << s.offset.y << " " << s.offset.z << " on rest " << s.rest.w;
  }
}

// A wrapping clock is std::fmod bit for bit, on both sides of the period,
// at its edges and for values that are not numbers.
TEST(WrapClock, EqualsFmodBitForBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1e-30f, 0.5f, std::nextafter(1.0f, 0.0f), 1.0f, 1.5f, 7.25f, -0.25f, -3.0f,
                          3599.99f, 3600.0f, 3600.02f, 1e9f, inf, -inf, nan};
  for (float period : {1.0f, 3600.0f})
    for (float v : values) {
      const float got = WrapClock(v, period), want = std::fmod(v, period);
      EXPECT_EQ(std::memcmp(&got, &want, sizeof(float)), 0) << v << " over " << period << ": " << got << ", not " << want;
    }
}

}  // namespace
}  // namespace pel
