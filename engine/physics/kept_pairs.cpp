#include "engine/physics/kept_pairs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace pel {

namespace {
// Units beyond a box's own margin: a body walking 2 units a second leaves
// it after ten steps at the earliest.
constexpr float kFatMargin = 0.4f;

bool Inside(const Aabb& b, const Aabb& fat) {
  return (fat.min.x <= b.min.x) & (fat.min.y <= b.min.y) & (fat.min.z <= b.min.z) & (b.max.x <= fat.max.x) &
         (b.max.y <= fat.max.y) & (b.max.z <= fat.max.z);
}
static_assert(sizeof(GroundGrid::Key) == 16, "a key without padding");
}  // namespace

bool KeptPairs::StillHolds(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys) const {
  const size_t n = boxes.size();
  if (!kept_ || n != fat_.size() || std::memcmp(keys.data(), keys_.data(), n * sizeof(GroundGrid::Key)) != 0)
    return false;
  for (size_t i = 0; i < n; ++i)
    if (!Inside(boxes[i], fat_[i])) return false;
  return true;
}

bool KeptPairs::Search(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys) {
  ++searches_;
  const size_t n = boxes.size();
  fat_.resize(n);
  const Vec3 m{kFatMargin, kFatMargin, kFatMargin};
  bool finite = true;
  for (size_t i = 0; i < n; ++i) {
    const Aabb& b = boxes[i];
    fat_[i] = {b.min - m, b.max + m};
    finite &= std::isfinite(b.min.x) & std::isfinite(b.min.y) & std::isfinite(b.min.z) & std::isfinite(b.max.x) &
              std::isfinite(b.max.y) & std::isfinite(b.max.z);
  }
  keys_ = keys;
  // A box that is not finite anywhere is left to the grid, step by step.
  kept_ = finite;
  if (finite) grid_.FindPairs(fat_, keys_, &fatSolid_, &fatOthers_);
  return finite;
}

void KeptPairs::FindPairs(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys,
                          GroundGrid::Pairs* solid, GroundGrid::Pairs* others) {
  solid->clear();
  others->clear();
  if (boxes.size() < 2) return;
  if (!StillHolds(boxes, keys) && !Search(boxes, keys)) {
    grid_.FindPairs(boxes, keys, solid, others);
    return;
  }
  for (const auto& [i, j] : fatOthers_)
    if (boxes[static_cast<size_t>(i)].Overlaps(boxes[static_cast<size_t>(j)])) others->emplace_back(i, j);
  for (const auto& [i, j] : fatSolid_)
    if (boxes[static_cast<size_t>(i)].Overlaps(boxes[static_cast<size_t>(j)])) solid->emplace_back(i, j);
  Order(boxes, solid);
}

// The grid lists a pair in the first row both boxes reach, rows in turn;
// in a row, by the place along x (low x, ties by index) of the box that
// comes first there, then of the other; a big box's pairs come after every
// row, by the big box's index, then the other's.
void KeptPairs::Order(const std::vector<Aabb>& boxes, GroundGrid::Pairs* solid) {
  if (solid->size() < 2) return;
  const GroundGrid::Rows rows = GroundGrid::Rows::For(boxes);
  placed_.clear();
  for (const auto& [i, j] : *solid) {
    const Aabb& a = boxes[static_cast<size_t>(i)];
    const Aabb& b = boxes[static_cast<size_t>(j)];
    const bool bigA = rows.Big(a), bigB = rows.Big(b);
    if (bigA || bigB) {
      placed_.push_back(bigA ? Placed{INT_MAX, i, j} : Placed{INT_MAX, j, i});
      continue;
    }
    const int row = std::max(rows.Of(a.min.z), rows.Of(b.min.z));
    const bool aFirst = a.min.x < b.min.x || (a.min.x == b.min.x && i < j);
    placed_.push_back(aFirst ? Placed{row, i, j} : Placed{row, j, i});
  }
  auto alongX = [&boxes](int p, int q) {
    const float xp = boxes[static_cast<size_t>(p)].min.x, xq = boxes[static_cast<size_t>(q)].min.x;
    return xp < xq || (xp == xq && p < q);
  };
  std::sort(placed_.begin(), placed_.end(), [&alongX](const Placed& p, const Placed& q) {
    if (p.row != q.row) return p.row < q.row;
    if (p.row == INT_MAX) return p.first != q.first ? p.first < q.first : p.then < q.then;
    return p.first != q.first ? alongX(p.first, q.first) : alongX(p.then, q.then);
  });
  for (size_t k = 0; k < placed_.size(); ++k) {
    const Placed& p = placed_[k];
    (*solid)[k] = {std::min(p.first, p.then), std::max(p.first, p.then)};
  }
}

}  // namespace pel
