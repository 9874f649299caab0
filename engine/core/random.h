// The one seedable generator of the game: the same seed and the same taps make the same run.
#pragma once
#include <cstdint>

namespace pel {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [min, maxExclusive); min when the range is empty.
  static int RangeInt(int min, int maxExclusive);
  // Float in [min, maxInclusive].
  static float RangeFloat(float min, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static uint64_t NextBits();
};

}  // namespace pel
