/*
 * Finds overlapping box pairs by sorting indices on each box's low x and scanning forward from
 * each one.
 */
#include "engine/physics/sweep_and_prune.h"

#include <algorithm>

namespace pel {

void SweepAndPrune::FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs) {
  pairs->clear();
  int n = static_cast<int>(boxes.size());
  order_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order_[static_cast<size_t>(i)] = i;
  std::sort(order_.begin(), order_.end(), [&](int a, int b) {
    float ma = boxes[static_cast<size_t>(a)].min.x, mb = boxes[static_cast<size_t>(b)].min.x;
    // Equal low edges fall back to the index, so the order is the same on every run.
    return ma < mb || (ma == mb && a < b);
  });
  for (size_t k = 0; k < order_.size(); ++k) {
    const Aabb& a = boxes[static_cast<size_t>(order_[k])];
    for (size_t m = k + 1; m < order_.size(); ++m) {
      const Aabb& b = boxes[static_cast<size_t>(order_[m])];
      // Later boxes start no nearer, so none can reach a: if a ends at 2, a box from 2.1 stops the
      // scan.
      if (b.min.x > a.max.x) break;
      if (a.Overlaps(b)) {
        int i = order_[k], j = order_[m];
        pairs->emplace_back(std::min(i, j), std::max(i, j));
      }
    }
  }
}

}  // namespace pel
