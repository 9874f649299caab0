#include "engine/physics/ground_grid.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
constexpr float kRowPerBox = 1.5f;  // a row's depth in average box widths
constexpr int kMaxRowsPerBox = 4;   // never far more rows than boxes
constexpr float kMinDepth = 0.25f;  // units

bool Allowed(const GroundGrid::Key& a, const GroundGrid::Key& b) { return (a.meets & b.bit) && a.group != b.group; }
}  // namespace

GroundGrid::Rows GroundGrid::Rows::For(const std::vector<Aabb>& boxes) {
  Tally tally(boxes[0]);
  for (const Aabb& b : boxes) tally.Add(b);
  return tally.Made(boxes.size());
}

GroundGrid::Rows GroundGrid::Rows::Tally::Made(size_t n) const {
  Rows rows;
  float span = std::max(hiz - loz, kMinDepth);
  rows.depth = std::max({kMinDepth, static_cast<float>(width / (2.0 * static_cast<double>(n))) * kRowPerBox,
                         span / static_cast<float>(kMaxRowsPerBox * static_cast<int>(n))});
  rows.invDepth = 1.0f / rows.depth;
  rows.originZ = loz;
  rows.count = std::max(1, static_cast<int>(span * rows.invDepth) + 1);
  return rows;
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

// The tests of Allowed() and Aabb::Overlaps() for x, listed before y; all
// are taken, as in a crowd their outcomes are hard to guess.
// The x ranges need no test: the sweeps pair x only with the items after it
// in the order of low x whose low x is within x's range.
// A pair sharing several rows is counted only in the first row both reach:
// the later of their first rows.
inline bool GroundGrid::Meets(const Item& x, const Item& y, int row) {
  return (std::max(x.firstRow, y.firstRow) == row) & ((x.meets & y.bit) != 0) & (x.group != y.group) &
         (x.minZ <= y.maxZ) & (y.minZ <= x.maxZ);
}
// Height is looked at last: on a ground nearly every box spans the same.
inline void GroundGrid::Emit(const Item& x, const Item& y, const std::vector<Aabb>& boxes, Pairs* out) {
  const Aabb& a = boxes[static_cast<size_t>(x.index)];
  const Aabb& b = boxes[static_cast<size_t>(y.index)];
  if (a.min.y <= b.max.y && b.min.y <= a.max.y) out->emplace_back(std::min(x.index, y.index), std::max(x.index, y.index));
}

// Each item against the later ones whose x range starts before its own ends.
void GroundGrid::Sweep(const Item* lo, const Item* hi, int row, const std::vector<Aabb>& boxes, Pairs* out) {
  for (const Item* a = lo; a < hi; ++a) {
    const Item& x = *a;
    const float reach = x.maxX;
    for (const Item* b = a + 1; b < hi && b->minX <= reach; ++b)
      if (Meets(x, *b, row)) Emit(x, *b, boxes, out);
  }
}

// The pairs of one item of each list: the lists walked together in the
// order of the whole row, each item against the later items of the other.
void GroundGrid::SweepAcross(const Item* a0, const Item* a1, const Item* b0, const Item* b1, int row,
                             const std::vector<Aabb>& boxes, Pairs* out) {
  while (a0 < a1 && b0 < b1) {
    const bool aFirst = a0->rank < b0->rank;
    const Item& x = aFirst ? *a0 : *b0;
    const Item* later = aFirst ? b0 : a0;
    const Item* end = aFirst ? b1 : a1;
    const float reach = x.maxX;
    for (const Item* y = later; y < end && y->minX <= reach; ++y)
      if (Meets(x, *y, row)) Emit(x, *y, boxes, out);
    if (aFirst)
      ++a0;
    else
      ++b0;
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
  if (!keys) {
    // Without keys every two boxes may pair: a group of its own each.
    anyKeys_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) anyKeys_[static_cast<size_t>(i)] = {1u, 1u, i, false};
    keys = &anyKeys_;
  }
  const Key* keyData = keys->data();
  auto keyOf = [keyData](int i) -> const Key& { return keyData[i]; };

  const Rows rows = Rows::For(boxes);
  depth_ = rows.depth;
  const int rowCount = rows.count;

  // Count each box in the rows it reaches, then fill in the order of low x:
  // solid boxes and triggers in lists of their own, so that two triggers are
  // compared only when some trigger's layer meets another's.
  solidStart_.assign(static_cast<size_t>(rowCount) + 1, 0);
  otherStart_.assign(static_cast<size_t>(rowCount) + 1, 0);
  rowRange_.resize(static_cast<size_t>(2 * n));
  big_.clear();
  uint32_t otherBits = 0, otherMeets = 0;
  for (int i = 0; i < n; ++i) {
    const Aabb& b = boxes[static_cast<size_t>(i)];
    const Key& k = keyOf(i);
    int r0 = rows.Of(b.min.z), r1 = rows.Of(b.max.z);
    if (r1 - r0 >= kRowsPerBig) {
      big_.push_back(i);
      r0 = -1;
    } else {
      std::vector<int>& start = k.solid ? solidStart_ : otherStart_;
      for (int r = r0; r <= r1; ++r) ++start[static_cast<size_t>(r) + 1];
      if (!k.solid) {
        otherBits |= k.bit;
        otherMeets |= k.meets;
      }
    }
    rowRange_[static_cast<size_t>(2 * i)] = r0;
    rowRange_[static_cast<size_t>(2 * i + 1)] = r1;
  }
  for (int r = 0; r < rowCount; ++r) {
    solidStart_[static_cast<size_t>(r) + 1] += solidStart_[static_cast<size_t>(r)];
    otherStart_[static_cast<size_t>(r) + 1] += otherStart_[static_cast<size_t>(r)];
  }
  solidItems_.resize(static_cast<size_t>(solidStart_[static_cast<size_t>(rowCount)]));
  otherItems_.resize(static_cast<size_t>(otherStart_[static_cast<size_t>(rowCount)]));
  SortOrder(boxes);
  for (int rank = 0; rank < n; ++rank) {
    const int i = order_[static_cast<size_t>(rank)];
    int r0 = rowRange_[static_cast<size_t>(2 * i)], r1 = rowRange_[static_cast<size_t>(2 * i + 1)];
    if (r0 < 0) continue;
    const Aabb& b = boxes[static_cast<size_t>(i)];
    const Key& k = keyOf(i);
    const Item item{b.min.x, b.max.x, b.min.z, b.max.z, r0, k.bit, k.meets, k.group, i, rank};
    int* start = (k.solid ? solidStart_ : otherStart_).data();
    Item* items = (k.solid ? solidItems_ : otherItems_).data();
    for (int r = r0; r <= r1; ++r) items[start[r]++] = item;
  }
  // The fill moved each row's start to the next row's: move them back.
  for (std::vector<int>* start : {&solidStart_, &otherStart_}) {
    for (int r = rowCount; r > 0; --r) (*start)[static_cast<size_t>(r)] = (*start)[static_cast<size_t>(r) - 1];
    (*start)[0] = 0;
  }

  // Each row along x, filled in the order of low x: each list is sorted
  // already. The solid pairs come out in the order of one sweep over the
  // whole row (pushes depend on it).
  const bool othersMeet = (otherBits & otherMeets) != 0;
  for (int r = 0; r < rowCount; ++r) {
    const Item* s0 = solidItems_.data() + solidStart_[static_cast<size_t>(r)];
    const Item* s1 = solidItems_.data() + solidStart_[static_cast<size_t>(r) + 1];
    const Item* o0 = otherItems_.data() + otherStart_[static_cast<size_t>(r)];
    const Item* o1 = otherItems_.data() + otherStart_[static_cast<size_t>(r) + 1];
    Sweep(s0, s1, r, boxes, solid);
    if (othersMeet) Sweep(o0, o1, r, boxes, others);
    SweepAcross(s0, s1, o0, o1, r, boxes, others);
  }

  // The big boxes against every other box, each pair once.
  for (int i : big_) {
    const Aabb& a = boxes[static_cast<size_t>(i)];
    const Key& ka = keyOf(i);
    for (int j = 0; j < n; ++j) {
      if (j == i || (rowRange_[static_cast<size_t>(2 * j)] < 0 && j < i)) continue;
      const Key& kb = keyOf(j);
      if (Allowed(ka, kb) && a.Overlaps(boxes[static_cast<size_t>(j)]))
        (ka.solid && kb.solid ? solid : others)->emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace pel
