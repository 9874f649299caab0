#include "engine/physics/sweep_and_prune.h"

#include <algorithm>

namespace pel {

namespace {
bool Before(const SweepAndPrune::Item& a, const SweepAndPrune::Item& b) {
  return a.lo < b.lo || (a.lo == b.lo && a.index < b.index);
}
}  // namespace

void SweepAndPrune::Sort(size_t n) {
  // Insertion sort while it stays cheap; a shuffled start falls back.
  size_t budget = 8 * n + 64, moves = 0;
  for (size_t i = 1; i < n; ++i) {
    Item x = items_[i];
    size_t j = i;
    while (j > 0 && Before(x, items_[j - 1])) {
      items_[j] = items_[j - 1];
      --j;
      if (++moves > budget) {
        items_[j] = x;
        std::sort(items_.begin(), items_.end(), Before);
        return;
      }
    }
    items_[j] = x;
  }
}

void SweepAndPrune::FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs) {
  pairs->clear();
  size_t n = boxes.size();
  if (n < 2) return;
  // Sweep along the axis whose centres spread most.
  double sum[2] = {0, 0}, sq[2] = {0, 0};
  for (const Aabb& b : boxes) {
    float c[2] = {b.min.x + b.max.x, b.min.z + b.max.z};
    for (int k = 0; k < 2; ++k) {
      sum[k] += c[k];
      sq[k] += static_cast<double>(c[k]) * c[k];
    }
  }
  bool alongZ = sq[1] - sum[1] * sum[1] / n > sq[0] - sum[0] * sum[0] / n;
  if (alongZ != alongZ_ || order_.size() != n) {
    alongZ_ = alongZ;
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = static_cast<int>(i);
  }
  items_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    int index = order_[i];
    const Aabb& b = boxes[static_cast<size_t>(index)];
    items_[i] =
        alongZ ? Item{b.min.z, b.max.z, b.min.x, b.max.x, index} : Item{b.min.x, b.max.x, b.min.z, b.max.z, index};
  }
  Sort(n);
  for (size_t i = 0; i < n; ++i) order_[i] = items_[i].index;
  for (size_t k = 0; k < n; ++k) {
    const Item& a = items_[k];
    // Both ground ranges sit in the items, so the sweep reads memory in order.
    for (size_t m = k + 1; m < n && items_[m].lo <= a.hi; ++m) {
      const Item& b = items_[m];
      if (b.crossLo > a.crossHi || a.crossLo > b.crossHi) continue;
      int j = b.index;
      if (boxes[static_cast<size_t>(a.index)].Overlaps(boxes[static_cast<size_t>(j)]))
        pairs->emplace_back(std::min(a.index, j), std::max(a.index, j));
    }
  }
}

}  // namespace pel
