#include "engine/physics/ground_grid.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
constexpr int kCellsPerBox = 4;    // cells a box may span along an axis before it is kept aside
constexpr int kCellsPerItem = 4;   // the grid stays within this many cells per box (plus a few)
constexpr float kMinCell = 0.25f;  // units

bool Allowed(const GroundGrid::Key& a, const GroundGrid::Key& b) { return (a.meets & b.bit) && a.group != b.group; }
}  // namespace

// Every coordinate asked about lies at or past the origin, so truncation is
// the floor (and much cheaper than a call to floor without SSE 4.1).
int GroundGrid::CellX(float x) const {
  return std::min(static_cast<int>(std::max(x - originX_, 0.0f) * invCell_), nx_ - 1);
}
int GroundGrid::CellZ(float z) const {
  return std::min(static_cast<int>(std::max(z - originZ_, 0.0f) * invCell_), nz_ - 1);
}

void GroundGrid::FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs,
                           const std::vector<Key>* keys) {
  pairs->clear();
  const int n = static_cast<int>(boxes.size());
  if (n < 2) return;
  static const Key kAny;
  auto keyOf = [&](int i) -> const Key& { return keys ? (*keys)[static_cast<size_t>(i)] : kAny; };

  // The cell: about one and a half times a box's average ground size.
  float lox = boxes[0].min.x, loz = boxes[0].min.z, hix = boxes[0].max.x, hiz = boxes[0].max.z;
  double extent = 0;
  for (const Aabb& b : boxes) {
    lox = std::min(lox, b.min.x);
    loz = std::min(loz, b.min.z);
    hix = std::max(hix, b.max.x);
    hiz = std::max(hiz, b.max.z);
    extent += (b.max.x - b.min.x) + (b.max.z - b.min.z);
  }
  cell_ = std::max(kMinCell, static_cast<float>(extent / (2.0 * n)) * 1.5f);
  float w = std::max(hix - lox, kMinCell), h = std::max(hiz - loz, kMinCell);
  // Never far more cells than boxes: a few boxes far apart get a coarse grid.
  double maxCells = static_cast<double>(kCellsPerItem) * n + 16;
  if (static_cast<double>(w / cell_ + 1) * (h / cell_ + 1) > maxCells)
    cell_ = std::max(cell_, static_cast<float>(std::sqrt(static_cast<double>(w) * h / maxCells)) * 1.01f);
  invCell_ = 1.0f / cell_;
  originX_ = lox;
  originZ_ = loz;
  nx_ = std::max(1, static_cast<int>(w / cell_) + 1);
  nz_ = std::max(1, static_cast<int>(h / cell_) + 1);
  const int cells = nx_ * nz_;

  // Count, then fill: each cell's boxes in ascending index order.
  start_.assign(static_cast<size_t>(cells) + 1, 0);
  big_.clear();
  isBig_.assign(static_cast<size_t>(n), 0);
  cover_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const Aabb& b = boxes[static_cast<size_t>(i)];
    CellRange& r = cover_[static_cast<size_t>(i)];
    r = {CellX(b.min.x), CellZ(b.min.z), CellX(b.max.x), CellZ(b.max.z)};
    if (r.x1 - r.x0 >= kCellsPerBox || r.z1 - r.z0 >= kCellsPerBox) {
      big_.push_back(i);
      isBig_[static_cast<size_t>(i)] = 1;
      continue;
    }
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x) ++start_[static_cast<size_t>(z * nx_ + x) + 1];
  }
  for (int c = 0; c < cells; ++c) start_[static_cast<size_t>(c) + 1] += start_[static_cast<size_t>(c)];
  items_.resize(static_cast<size_t>(start_[static_cast<size_t>(cells)]));
  cursor_.assign(start_.begin(), start_.end() - 1);
  for (int i = 0; i < n; ++i) {
    if (isBig_[static_cast<size_t>(i)]) continue;
    const CellRange& r = cover_[static_cast<size_t>(i)];
    Item item{boxes[static_cast<size_t>(i)], i, r.x0, r.z0, keyOf(i)};
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x) items_[static_cast<size_t>(cursor_[static_cast<size_t>(z * nx_ + x)]++)] = item;
  }

  // Pairs within each cell. A pair sharing several cells is reported only in
  // the cell that holds the low corner of the two boxes' common area: the
  // larger of their first cells on each axis.
  for (int z = 0; z < nz_; ++z)
    for (int x = 0; x < nx_; ++x) {
      int c = z * nx_ + x;
      const Item* lo = items_.data() + start_[static_cast<size_t>(c)];
      const Item* hi = items_.data() + start_[static_cast<size_t>(c) + 1];
      for (const Item* a = lo; a < hi; ++a)
        for (const Item* b = a + 1; b < hi; ++b) {
          if (std::max(a->x0, b->x0) != x || std::max(a->z0, b->z0) != z) continue;
          if ((keys && !Allowed(a->key, b->key)) || !a->box.Overlaps(b->box)) continue;
          pairs->emplace_back(a->index, b->index);
        }
    }

  // The big boxes against every other box, each pair once.
  for (int i : big_) {
    const Aabb& a = boxes[static_cast<size_t>(i)];
    const Key& ka = keyOf(i);
    for (int j = 0; j < n; ++j) {
      if (j == i || (isBig_[static_cast<size_t>(j)] && j < i)) continue;
      if ((!keys || Allowed(ka, keyOf(j))) && a.Overlaps(boxes[static_cast<size_t>(j)]))
        pairs->emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace pel
