// Four 32-bit lanes in one register, in the vector extension GCC and clang
// share: each lane takes the single operation a value on its own would, so
// sums worked out in lanes are the scalar ones, bit for bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pel::lanes {

typedef float F4 __attribute__((vector_size(16)));
// What a comparison of two F4 gives: -1 in each lane that holds, 0 elsewhere.
typedef int32_t Mask4 __attribute__((vector_size(16)));

// Every lane of a mask holds.
inline bool All(Mask4 m) {
  typedef int64_t Halves __attribute__((vector_size(16)));
  const Halves h = reinterpret_cast<Halves>(m);
  return (h[0] & h[1]) == -1;
}

// b where `take` holds, a elsewhere, lane by lane.
inline F4 Select(Mask4 take, F4 b, F4 a) {
  return reinterpret_cast<F4>((reinterpret_cast<Mask4>(b) & take) | (reinterpret_cast<Mask4>(a) & ~take));
}
// std::min and std::max lane by lane (b < a ? b : a, a < b ? b : a), so
// that signed zeros and NaN come out as they do from those.
inline F4 Min(F4 a, F4 b) { return Select(b < a, b, a); }
inline F4 Max(F4 a, F4 b) { return Select(a < b, b, a); }

// Whether `bytes` bytes at p and q are the same, bit for bit, for a run of
// 16 or 40: without a branch per value.
template <size_t bytes>
inline bool SameRun(const void* p, const void* q) {
  typedef uint64_t Chunk __attribute__((vector_size(16)));
  static_assert(bytes == 16 || bytes == 40, "a quaternion, or three local values");
  const char* a = static_cast<const char*>(p);
  const char* b = static_cast<const char*>(q);
  Chunk x, y;
  std::memcpy(&x, a, 16);
  std::memcpy(&y, b, 16);
  Chunk d = x ^ y;
  uint64_t rest = 0;
  if constexpr (bytes == 40) {
    std::memcpy(&x, a + 16, 16);
    std::memcpy(&y, b + 16, 16);
    d |= x ^ y;
    uint64_t u, v;
    std::memcpy(&u, a + 32, 8);
    std::memcpy(&v, b + 32, 8);
    rest = u ^ v;
  }
  return (d[0] | d[1] | rest) == 0;
}

}  // namespace pel::lanes
