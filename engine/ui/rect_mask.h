// RectMask: clips what is under its object to its rectangle, for drawing and
// for taps alike (a scroll view's viewport).
#pragma once

namespace pel {

class RectMask {
 public:
  bool enabled = true;
};

}  // namespace pel
