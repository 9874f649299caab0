// Easing curves: the fraction of the way at a fraction t in [0, 1] of the
// time. Every curve gives 0 at 0 and 1 at 1; the back curves overshoot.
#pragma once
#include "engine/core/math.h"

namespace pel {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // the default of every tween
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

float EaseValueOf(Ease ease, float t);
// Inline for the default curve, which most tweens take every frame.
inline float EaseValue(Ease ease, float t) {
  if (ease != Ease::OutQuad) return EaseValueOf(ease, t);
  t = Clamp01(t);
  return t * (2 - t);
}

}  // namespace pel
