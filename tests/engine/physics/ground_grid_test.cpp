#include "engine/physics/ground_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace pel {
namespace {

std::vector<std::pair<int, int>> EveryOverlap(const std::vector<Aabb>& boxes,
                                              const std::vector<GroundGrid::Key>* keys = nullptr) {
  std::vector<std::pair<int, int>> out;
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (keys) {
        const GroundGrid::Key &a = (*keys)[i], &b = (*keys)[j];
        if (!(a.meets & b.bit) || a.group == b.group) continue;
      }
      if (boxes[i].Overlaps(boxes[j])) out.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
  return out;
}

// Crowds of small boxes with a few area-sized ones, touching edges and
// stacked in height, against every pair compared one by one.
TEST(GroundGrid, FindsEveryOverlappingPairOnceAsTheFullComparisonDoes) {
  struct Crowd {
    const char* what;
    int boxes;
    float ground;  // side of the square they stand on, units
    int big;       // boxes as large as a quarter of the ground
  };
  const Crowd crowds[] = {{"two", 2, 4, 0},          {"sparse", 60, 200, 0}, {"dense", 300, 30, 0},
                          {"with areas", 200, 60, 4}, {"all areas", 6, 20, 6}, {"on one spot", 40, 0.5f, 1}};
  GroundGrid grid;  // one grid for all: what a crowd leaves behind must not leak into the next
  Random::Seed(3);
  for (const Crowd& c : crowds) {
    SCOPED_TRACE(c.what);
    std::vector<Aabb> boxes;
    for (int i = 0; i < c.boxes; ++i) {
      float half = i < c.big ? c.ground * 0.25f : Random::RangeFloat(0.2f, 2.7f);
      Vec3 at{Random::RangeFloat(0, c.ground), Random::RangeFloat(0, 3), Random::RangeFloat(0, c.ground)};
      if (i % 7 == 3 && !boxes.empty()) at.x = boxes.back().max.x + half;  // edges that just touch
      boxes.push_back({at - Vec3{half, 0.5f, half}, at + Vec3{half, 0.5f, half}});
    }
    std::vector<std::pair<int, int>> pairs;
    grid.FindPairs(boxes, &pairs);
    for (const auto& [i, j] : pairs) EXPECT_LT(i, j);
    std::vector<std::pair<int, int>> sorted = pairs;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a pair reported twice";
    EXPECT_EQ(sorted, EveryOverlap(boxes));
    std::vector<std::pair<int, int>> again;
    grid.FindPairs(boxes, &again);
    EXPECT_EQ(again, pairs) << "the same boxes give the same order";

    // With keys: layers 0 and 1 meet each other but not themselves; boxes
    // of one group (a body) never pair; two without one (-1) do not either.
    std::vector<GroundGrid::Key> keys;
    for (int i = 0; i < c.boxes; ++i) {
      uint32_t bit = 1u << (i % 2);
      keys.push_back({bit, bit ^ 3u, i % 5 == 0 ? -1 : i / 2});
    }
    grid.FindPairs(boxes, &pairs, &keys);
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, EveryOverlap(boxes, &keys));
  }
}

}  // namespace
}  // namespace pel
