/*
 * Finds a track's largest absolute sample and scales by it, leaving near-silence alone to avoid
 * dividing by zero.
 */
#include "engine/audio/track.h"

#include <cmath>

namespace pel {

float Track::Peak() const {
  float p = 0;
  for (float s : data_) {
    float a = std::fabs(s);
    if (a > p) p = a;
  }
  return p;
}

void Track::Normalize(float peak) {
  float p = Peak();
  if (p > 1e-9f) Scale(peak / p);
}

}  // namespace pel
