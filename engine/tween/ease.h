// Easing curves: the fraction of the way at a fraction t in [0, 1] of the
// time. Every curve gives 0 at 0 and 1 at 1; the back curves overshoot.
#pragma once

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

float EaseValue(Ease ease, float t);

}  // namespace pel
