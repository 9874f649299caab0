/*
 * Checks the range limits and repeatability of the random generator. Seed and the draws are static
 * calls on shared state, so each test seeds first to fix its sequence.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace pel {
namespace {

TEST(Random, IntegerRangeExcludesItsMaximumAndFloatRangeIncludesBothEnds) {
  Random::Seed(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::RangeInt(5, 8);
    ASSERT_GE(v, 5);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  // With 2000 draws over three values, missing one by chance is practically impossible.
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
  EXPECT_EQ(Random::RangeInt(3, 3), 3) << "an empty range gives its minimum";
  EXPECT_EQ(Random::RangeInt(-2, -1), -2);
  for (int i = 0; i < 2000; ++i) {
    float f = Random::RangeFloat(5.0f, 7.0f);
    ASSERT_GE(f, 5.0f);
    ASSERT_LE(f, 7.0f);
  }
  EXPECT_EQ(Random::RangeFloat(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random::Seed(7);
  std::vector<int> a;
  for (int i = 0; i < 16; ++i) a.push_back(Random::RangeInt(0, 1000));
  Random::Seed(7);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::RangeInt(0, 1000), a[i]);
}

}  // namespace
}  // namespace pel
