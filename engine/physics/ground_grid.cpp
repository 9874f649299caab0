#include "engine/physics/ground_grid.h"

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
constexpr float kBigExtent = 4.0f;  // times the average extent: a box beyond it is kept aside
constexpr int kCellsPerItem = 4;    // the grid stays within this many cells per box (plus a few)
constexpr float kMinCell = 0.25f;   // units

bool Allowed(const GroundGrid::Key& a, const GroundGrid::Key& b) { return (a.meets & b.bit) && a.group != b.group; }
float Extent(const Aabb& b) { return std::max(b.max.x - b.min.x, b.max.z - b.min.z); }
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

  // The cell: the largest box that is not far larger than the average.
  float lox = boxes[0].min.x, loz = boxes[0].min.z, hix = boxes[0].max.x, hiz = boxes[0].max.z;
  double sum = 0;
  for (const Aabb& b : boxes) {
    lox = std::min(lox, b.min.x);
    loz = std::min(loz, b.min.z);
    hix = std::max(hix, b.max.x);
    hiz = std::max(hiz, b.max.z);
    sum += Extent(b);
  }
  const float bigFrom = std::max(kMinCell, static_cast<float>(sum / n) * kBigExtent);
  cell_ = kMinCell;
  for (const Aabb& b : boxes) {
    float e = Extent(b);
    if (e <= bigFrom) cell_ = std::max(cell_, e);
  }
  float w = std::max(hix - lox, kMinCell), h = std::max(hiz - loz, kMinCell);
  // Never far more cells than boxes: a few boxes far apart get a coarse grid.
  double maxCells = static_cast<double>(kCellsPerItem) * n + 16;
  if (static_cast<double>(w / cell_ + 1) * (h / cell_ + 1) > maxCells)
    cell_ = std::max(cell_, static_cast<float>(std::sqrt(static_cast<double>(w) * h / maxCells)) * 1.01f);
  cell_ *= 1.0001f;  // a box exactly one cell wide still spans two cells at most
  invCell_ = 1.0f / cell_;
  originX_ = lox;
  originZ_ = loz;
  nx_ = std::max(1, static_cast<int>(w * invCell_) + 1);
  nz_ = std::max(1, static_cast<int>(h * invCell_) + 1);
  const int cells = nx_ * nz_;

  // Each box in the cell of its low corner: count, then fill in index order.
  start_.assign(static_cast<size_t>(cells) + 1, 0);
  cellOf_.resize(static_cast<size_t>(n));
  big_.clear();
  for (int i = 0; i < n; ++i) {
    const Aabb& b = boxes[static_cast<size_t>(i)];
    if (Extent(b) > cell_) {
      cellOf_[static_cast<size_t>(i)] = -1;
      big_.push_back(i);
      continue;
    }
    int c = CellZ(b.min.z) * nx_ + CellX(b.min.x);
    cellOf_[static_cast<size_t>(i)] = c;
    ++start_[static_cast<size_t>(c) + 1];
  }
  for (int c = 0; c < cells; ++c) start_[static_cast<size_t>(c) + 1] += start_[static_cast<size_t>(c)];
  items_.resize(static_cast<size_t>(start_[static_cast<size_t>(cells)]));
  {
    // The counts become cursors, then are restored from the next cell's start.
    for (int i = 0; i < n; ++i) {
      int c = cellOf_[static_cast<size_t>(i)];
      if (c < 0) continue;
      items_[static_cast<size_t>(start_[static_cast<size_t>(c)]++)] = {boxes[static_cast<size_t>(i)], i, keyOf(i)};
    }
    for (int c = cells; c > 0; --c) start_[static_cast<size_t>(c)] = start_[static_cast<size_t>(c) - 1];
    start_[0] = 0;
  }

  auto test = [&](const Item& a, const Item& b) {
    if ((keys && !Allowed(a.key, b.key)) || !a.box.Overlaps(b.box)) return;
    pairs->emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
  };
  // A cell with itself, then with the neighbours after it: right, and the
  // three above (left, straight, right). Every neighbouring pair of cells
  // meets once.
  for (int z = 0; z < nz_; ++z)
    for (int x = 0; x < nx_; ++x) {
      int c = z * nx_ + x;
      const Item* lo = items_.data() + start_[static_cast<size_t>(c)];
      const Item* hi = items_.data() + start_[static_cast<size_t>(c) + 1];
      if (lo == hi) continue;
      for (const Item* a = lo; a < hi; ++a)
        for (const Item* b = a + 1; b < hi; ++b) test(*a, *b);
      const int next[4][2] = {{x + 1, z}, {x - 1, z + 1}, {x, z + 1}, {x + 1, z + 1}};
      for (const auto& nb : next) {
        if (nb[0] < 0 || nb[0] >= nx_ || nb[1] >= nz_) continue;
        int d = nb[1] * nx_ + nb[0];
        const Item* dlo = items_.data() + start_[static_cast<size_t>(d)];
        const Item* dhi = items_.data() + start_[static_cast<size_t>(d) + 1];
        for (const Item* a = lo; a < hi; ++a)
          for (const Item* b = dlo; b < dhi; ++b) test(*a, *b);
      }
    }

  // The big boxes against every other box, each pair once.
  for (int i : big_) {
    const Aabb& a = boxes[static_cast<size_t>(i)];
    const Key& ka = keyOf(i);
    for (int j = 0; j < n; ++j) {
      if (j == i || (cellOf_[static_cast<size_t>(j)] < 0 && j < i)) continue;
      if ((!keys || Allowed(ka, keyOf(j))) && a.Overlaps(boxes[static_cast<size_t>(j)]))
        pairs->emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace pel
