/*
 * Draws every random value from one process-wide state, which starts as if seeded with 1. Each
 * draw advances that state, so the number and order of calls matter as much as the seed for
 * repeating a run. An empty RangeInt range uses up no draw.
 */
#include "engine/core/random.h"

namespace pel {

namespace {
// xoshiro256** seeded through splitmix64.
struct Generator {
  uint64_t s[4];
  Generator() { Reseed(1); }
  void Reseed(uint64_t seed) {
    for (auto& v : s) {
      // Stepping the seed before mixing gives four different words even for seed 0; an all-zero
      // state would yield zeros forever.
      seed += 0x9e3779b97f4a7c15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      v = z ^ (z >> 31);
    }
  }
};
Generator& Gen() {
  static Generator st;
  return st;
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) { Gen().Reseed(seed); }

uint64_t Random::NextBits() {
  uint64_t* s = Gen().s;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int Random::RangeInt(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened first, because the distance between two ints can overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextBits() % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 so that both ends can come out.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::RangeFloat(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

}  // namespace pel
