// Small helpers shared by the posers and the IK: rotations between
// directions, easing shapes for the pose curves, and the left-right mirror.
#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace pel {

// The shortest rotation that turns direction `from` onto direction `to`;
// identity when either is zero, a half turn about a perpendicular axis when
// they are opposite.
Quat FromToRotation(Vec3 from, Vec3 to);

// 0 at 0, 1 at 1, flat at both ends; t clamped.
float SmoothStep01(float t);
// sin(2π · cycles): one full wave per unit of `cycles`.
float Wave(float cycles);
// Positive half of a wave: 0 for the other half.
float HalfWave(float cycles);

// std::fmod(a, period), bit for bit, for a period above 0: without the
// division while a is in [0, period), as a clock that wraps is most frames.
inline float WrapClock(float a, float period) { return a >= 0 && a < period ? a : std::fmod(a, period); }

// A poser's two clocks (gait cycles at `pace` a second, seconds wrapped at an
// hour) moved by `frames` passes of `seconds`, bit for bit as that many single
// passes; in locals, so that a long run keeps them in registers.
template <class Clock>
void TickClocks(Clock& c, float seconds, float pace, int frames) {
  float gait = c.gait, clock = c.seconds;
  for (int i = 0; i < frames; ++i) {
    gait = WrapClock(gait + seconds * pace, 1.0f);
    clock = WrapClock(clock + seconds, 3600.0f);
  }
  c.gait = gait;
  c.seconds = clock;
}

// A parent-frame Euler offset (degrees) seen in the mirror across the body's
// middle plane (x = 0): a right-side pose becomes the left side's.
inline Vec3 Mirror(Vec3 euler) { return {euler.x, -euler.y, -euler.z}; }

// A bone's local rotation, its rest turned by a parent-frame Euler offset
// (degrees), as Euler(offset) * rest gives it (bit for bit, but that a zero
// component may differ in sign when the rest is the identity), remembering the last
// call's work: a half angle that repeats on its axis costs no sine or cosine,
// and an offset and rest that both repeat cost nothing at all. Poses hold
// many angles still from frame to frame (a resting arm, a paused game).
class PosedRotation {
 public:
  // Writes the rotation into `out` (a bone's local rotation).
  void Write(const Vec3& offsetDegrees, const Quat& rest, Quat& out);

 private:
  struct Half {
    bool known = false;
    uint32_t degrees = 0;  // the angle's bits
    float s = 0, c = 1;    // of half the angle
    void Take(float d);
  };
  Half axes_[3];
  bool known_ = false;
  uint32_t key_[7] = {};  // the bits of the last offset and rest, compared in registers
  Quat rotation_;
};

inline bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace pel
