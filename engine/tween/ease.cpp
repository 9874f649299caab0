/*
 * Maps a time fraction, clamped to [0, 1], to an eased fraction by a closed formula per curve,
 * with no state. The Out curves mirror their In partners, and the InOut ones join two halves at
 * the value 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace pel {

namespace {
constexpr float kBack = 1.70158f;  // the usual overshoot, about 10 %
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float EaseValueOf(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
      return 1 - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(t * kPi));
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      // u runs from -1 to 0, so t = 0 gives 1 + (-2.70158 + 1.70158) = 0.
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      float s = kBackInOut;
      if (t < 0.5f) {
        float u = 2 * t;
        return 0.5f * u * u * ((s + 1) * u - s);
      }
      // u starts at -1 here, where the bracket is -1 + 2, so both halves meet at 0.5.
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
  }
  return t;
}

}  // namespace pel
