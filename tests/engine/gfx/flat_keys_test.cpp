// The flat key table keeps what a map's try_emplace keeps: the first value of
// each key, across growth and across clears.
#include "engine/gfx/flat_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

namespace pel {
namespace {

TEST(FlatKeys, KeepsEachKeysFirstValueAsAMapWouldThroughGrowthAndClears) {
  std::mt19937_64 random(7);
  FlatKeys table;  // starts small: every round grows it or reuses what it grew to
  for (int round = 0; round < 4; ++round) {
    std::unordered_map<uint64_t, uint32_t> expected;
    table.Clear();
    const int inserts = 5000 << round;
    for (int i = 0; i < inserts; ++i) {
      // Few distinct keys, so most inserts meet one already there; 0 is a key too.
      uint64_t key = random() % static_cast<uint64_t>(inserts / 3);
      if (round % 2) key <<= 40;  // keys that differ only in their high bits
      auto [kept, fresh] = table.TryEmplace(key, static_cast<uint32_t>(i));
      auto [it, mapFresh] = expected.try_emplace(key, static_cast<uint32_t>(i));
      ASSERT_EQ(fresh, mapFresh) << "round " << round << " key " << key;
      ASSERT_EQ(kept, it->second);
    }
    for (const auto& [key, value] : expected) {
      const uint32_t* found = table.Find(key);
      ASSERT_NE(found, nullptr) << key;
      EXPECT_EQ(*found, value);
    }
    EXPECT_EQ(table.Find(uint64_t{1} << 63), nullptr) << "a key never given";
  }
  table.Clear();
  EXPECT_EQ(table.Find(0), nullptr) << "a clear forgets every key";
}

}  // namespace
}  // namespace pel
