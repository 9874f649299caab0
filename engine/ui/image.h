// Image: a coloured rectangle, optionally with a sprite, rounded corners and a
// partial fill (gauges). It catches taps when raycastTarget is on, and so
// takes them away from whatever it covers.
#pragma once
#include <string>

#include "engine/core/math.h"

namespace pel {

class Image {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  Color color;
  std::string sprite;  // a name the drawer resolves; empty: the plain colour
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float cornerRadius = 0;  // canvas units; rounds a panel's corners
  bool raycastTarget = true;
  bool enabled = true;  // off: neither drawn nor hit
};

}  // namespace pel
