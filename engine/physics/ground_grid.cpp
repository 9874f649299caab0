#include "engine/physics/ground_grid.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
constexpr float kRowPerBox = 1.5f;  // a row's depth in average box widths
constexpr int kRowsPerBig = 6;      // rows a box may reach before it is kept aside
constexpr int kMaxRowsPerBox = 4;   // never far more rows than boxes
constexpr float kMinDepth = 0.25f;  // units

bool Allowed(const GroundGrid::Key& a, const GroundGrid::Key& b) { return (a.meets & b.bit) && a.group != b.group; }
}  // namespace

// Every z asked about lies at or past the origin, so truncation is the floor
// (and much cheaper than a call to floor without SSE 4.1).
int GroundGrid::RowOf(float z) const {
  return std::min(static_cast<int>(std::max(z - originZ_, 0.0f) * invDepth_), rows_ - 1);
}

void GroundGrid::SortOrder(const std::vector<Aabb>& boxes) {
  const size_t n = boxes.size();
  auto before = [&boxes](int a, int b) {
    float xa = boxes[static_cast<size_t>(a)].min.x, xb = boxes[static_cast<size_t>(b)].min.x;
    return xa < xb || (xa == xb && a < b);
  };
  if (order_.size() != n) {
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), before);
    return;
  }
  // Insertion sort from last call's order while it stays cheap.
  size_t budget = 8 * n + 64, moves = 0;
  for (size_t i = 1; i < n; ++i) {
    int x = order_[i];
    size_t j = i;
    while (j > 0 && before(x, order_[j - 1])) {
      order_[j] = order_[j - 1];
      --j;
      if (++moves > budget) {
        order_[j] = x;
        std::sort(order_.begin(), order_.end(), before);
        return;
      }
    }
    order_[j] = x;
  }
}

void GroundGrid::FindPairs(const std::vector<Aabb>& boxes, Pairs* pairs, const std::vector<Key>* keys) {
  Find(boxes, keys, pairs, pairs);
}

void GroundGrid::FindPairs(const std::vector<Aabb>& boxes, const std::vector<Key>& keys, Pairs* solid,
                           Pairs* others) {
  Find(boxes, &keys, solid, others);
}

void GroundGrid::Find(const std::vector<Aabb>& boxes, const std::vector<Key>* keys, Pairs* solid, Pairs* others) {
  solid->clear();
  others->clear();
  const int n = static_cast<int>(boxes.size());
  if (n < 2) return;
  static const Key kAny;
  auto keyOf = [&](int i) -> const Key& { return keys ? (*keys)[static_cast<size_t>(i)] : kAny; };

  float loz = boxes[0].min.z, hiz = boxes[0].max.z;
  double width = 0;
  for (const Aabb& b : boxes) {
    loz = std::min(loz, b.min.z);
    hiz = std::max(hiz, b.max.z);
    width += (b.max.x - b.min.x) + (b.max.z - b.min.z);
  }
  float span = std::max(hiz - loz, kMinDepth);
  depth_ = std::max({kMinDepth, static_cast<float>(width / (2.0 * n)) * kRowPerBox,
                     span / static_cast<float>(kMaxRowsPerBox * n)});
  invDepth_ = 1.0f / depth_;
  originZ_ = loz;
  rows_ = std::max(1, static_cast<int>(span * invDepth_) + 1);

  // Count each box in the rows it reaches, then fill in the order of low x.
  start_.assign(static_cast<size_t>(rows_) + 1, 0);
  rowRange_.resize(static_cast<size_t>(2 * n));
  big_.clear();
  for (int i = 0; i < n; ++i) {
    const Aabb& b = boxes[static_cast<size_t>(i)];
    int r0 = RowOf(b.min.z), r1 = RowOf(b.max.z);
    if (r1 - r0 >= kRowsPerBig) {
      big_.push_back(i);
      r0 = -1;
    } else {
      for (int r = r0; r <= r1; ++r) ++start_[static_cast<size_t>(r) + 1];
    }
    rowRange_[static_cast<size_t>(2 * i)] = r0;
    rowRange_[static_cast<size_t>(2 * i + 1)] = r1;
  }
  for (int r = 0; r < rows_; ++r) start_[static_cast<size_t>(r) + 1] += start_[static_cast<size_t>(r)];
  items_.resize(static_cast<size_t>(start_[static_cast<size_t>(rows_)]));
  SortOrder(boxes);
  for (int i : order_) {
    int r0 = rowRange_[static_cast<size_t>(2 * i)], r1 = rowRange_[static_cast<size_t>(2 * i + 1)];
    if (r0 < 0) continue;
    const Aabb& b = boxes[static_cast<size_t>(i)];
    // Without keys every two boxes may pair: a group of its own each.
    const Key& k = keyOf(i);
    Item item{b.min.x, b.max.x, r0, keys ? k.bit : 1u, keys ? k.meets : 1u, keys ? k.group : i,
              b.min.y, b.max.y, b.min.z, b.max.z, i, k.solid};
    for (int r = r0; r <= r1; ++r) items_[static_cast<size_t>(start_[static_cast<size_t>(r)]++)] = item;
  }
  // The fill moved each row's start to the next row's: move them back.
  for (int r = rows_; r > 0; --r) start_[static_cast<size_t>(r)] = start_[static_cast<size_t>(r) - 1];
  start_[0] = 0;

  // Each row along x. A pair sharing several rows is reported only in the
  // first row both reach: the later of their first rows.
  for (int r = 0; r < rows_; ++r) {
    // Filled in the order of low x: each row is sorted already.
    const Item* lo = items_.data() + start_[static_cast<size_t>(r)];
    const Item* hi = items_.data() + start_[static_cast<size_t>(r) + 1];
    for (const Item* a = lo; a < hi; ++a) {
      const Item x = *a;
      for (const Item* b = a + 1; b < hi && b->minX <= x.maxX; ++b) {
        // The tests of Allowed() and Aabb::Overlaps() on the copies, all
        // taken: in a crowd their outcomes are hard to guess.
        bool meet = (std::max(x.firstRow, b->firstRow) == r) & ((x.meets & b->bit) != 0) & (x.group != b->group) &
                    (x.minX <= b->maxX) & (b->minX <= x.maxX) & (x.minY <= b->maxY) & (b->minY <= x.maxY) &
                    (x.minZ <= b->maxZ) & (b->minZ <= x.maxZ);
        if (!meet) continue;
        Pairs* out = x.solid && b->solid ? solid : others;
        out->emplace_back(std::min(x.index, b->index), std::max(x.index, b->index));
      }
    }
  }

  // The big boxes against every other box, each pair once.
  for (int i : big_) {
    const Aabb& a = boxes[static_cast<size_t>(i)];
    const Key& ka = keyOf(i);
    for (int j = 0; j < n; ++j) {
      if (j == i || (rowRange_[static_cast<size_t>(2 * j)] < 0 && j < i)) continue;
      const Key& kb = keyOf(j);
      if ((!keys || Allowed(ka, kb)) && a.Overlaps(boxes[static_cast<size_t>(j)]))
        (ka.solid && kb.solid ? solid : others)->emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace pel
