#include "engine/physics/kept_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pel {

namespace {
// Units beyond a box's own margin: a body walking 2 units a second leaves
// it after seven steps at the earliest.
constexpr float kFatMargin = 0.3f;

bool Inside(const Aabb& b, const Aabb& fat) {
  return (fat.min.x <= b.min.x) & (fat.min.y <= b.min.y) & (fat.min.z <= b.min.z) & (b.max.x <= fat.max.x) &
         (b.max.y <= fat.max.y) & (b.max.z <= fat.max.z);
}
static_assert(sizeof(GroundGrid::Key) == 16, "a key without padding");
}  // namespace

bool KeptPairs::StillHolds(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys,
                           bool sameKeys) const {
  const size_t n = boxes.size();
  if (!kept_ || n != fat_.size()) return false;
  if (!sameKeys && std::memcmp(keys.data(), keys_.data(), n * sizeof(GroundGrid::Key)) != 0) return false;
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
    finite = finite && std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
             std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
  }
  keys_ = keys;
  // A box that is not finite anywhere is left to the grid, step by step.
  kept_ = finite;
  if (finite) grid_.FindPairs(fat_, keys_, &fatSolid_, &fatOthers_);
  return finite;
}

void KeptPairs::FindPairs(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys,
                          GroundGrid::Pairs* solid, GroundGrid::Pairs* others, bool sameKeys) {
  solid->clear();
  others->clear();
  const bool lastKeys = lastKeys_;
  lastKeys_ = false;
  if (boxes.size() < 2) return;
  if (!StillHolds(boxes, keys, sameKeys && lastKeys) && !Search(boxes, keys)) {
    grid_.FindPairs(boxes, keys, solid, others);
    return;
  }
  // Found with these keys, or with keys of the same bytes.
  lastKeys_ = true;
  Filter(boxes, fatOthers_, others);
  Filter(boxes, fatSolid_, solid);
  Order(boxes, solid);
}

// Aabb::Overlaps without its early outs, which a crowd's pairs make hard
// to guess: the same answer.
void KeptPairs::Filter(const std::vector<Aabb>& boxes, const GroundGrid::Pairs& fat, GroundGrid::Pairs* out) {
  out->resize(fat.size());
  std::pair<int, int>* at = out->data();
  const Aabb* box = boxes.data();
  size_t taken = 0;
  for (const auto& [i, j] : fat) {
    const Aabb& a = box[i];
    const Aabb& b = box[j];
    at[taken] = {i, j};
    taken += (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) &
             (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
  }
  out->resize(taken);
}

namespace {
// A float's order as an unsigned integer's; both zeros as one, as the
// grid's comparison of low x sees them. Finite values only.
uint64_t OrderOfX(float x) {
  if (x == 0) x = 0;
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}
}  // namespace

// The grid lists a pair in the first row both boxes reach, rows in turn;
// in a row, by the place along x (low x, ties by index) of the box that
// comes first there, then of the other; a big box's pairs come after every
// row, by the big box's index, then the other's. Each pair's place is
// written as three words compared in turn.
void KeptPairs::Order(const std::vector<Aabb>& boxes, GroundGrid::Pairs* solid) {
  if (solid->size() < 2) return;
  const GroundGrid::Rows rows = GroundGrid::Rows::For(boxes);
  placed_.clear();
  constexpr uint64_t kAfterRows = 0xFFFFFFFFull << 32;
  for (const auto& [i, j] : *solid) {
    const Aabb& a = boxes[static_cast<size_t>(i)];
    const Aabb& b = boxes[static_cast<size_t>(j)];
    const uint64_t ui = static_cast<uint32_t>(i), uj = static_cast<uint32_t>(j);
    const int a0 = rows.Of(a.min.z), b0 = rows.Of(b.min.z);
    const bool bigA = rows.Of(a.max.z) - a0 >= GroundGrid::kRowsPerBig;
    const bool bigB = rows.Of(b.max.z) - b0 >= GroundGrid::kRowsPerBig;
    if (bigA || bigB) {
      placed_.push_back(bigA ? Placed{kAfterRows | ui, uj, 0, i, j} : Placed{kAfterRows | uj, ui, 0, i, j});
      continue;
    }
    const uint64_t row = static_cast<uint32_t>(std::max(a0, b0));
    const uint64_t xa = OrderOfX(a.min.x), xb = OrderOfX(b.min.x);
    // i < j: on equal x, i comes first.
    placed_.push_back(xa <= xb ? Placed{row << 32 | xa, ui << 32 | xb, uj, i, j}
                               : Placed{row << 32 | xb, uj << 32 | xa, ui, i, j});
  }
  auto before = [](const Placed& p, const Placed& q) {
    if (p.hi != q.hi) return p.hi < q.hi;
    if (p.mid != q.mid) return p.mid < q.mid;
    return p.lo < q.lo;
  };
  // No two pairs have the same place, so any sort gives the same list. The
  // kept pairs come in the order of the search that found them, and pairs
  // change places little from step to step: an insertion sort, while it
  // stays cheap, does little more than look.
  const size_t n = placed_.size();
  const size_t budget = 4 * n + 32;
  size_t moves = 0;
  for (size_t k = 1; k < n; ++k) {
    if (!before(placed_[k], placed_[k - 1])) continue;
    const Placed x = placed_[k];
    size_t at = k;
    do {
      placed_[at] = placed_[at - 1];
      --at;
    } while (at > 0 && before(x, placed_[at - 1]));
    placed_[at] = x;
    moves += k - at;
    if (moves > budget) {
      std::sort(placed_.begin(), placed_.end(), before);
      break;
    }
  }
  for (size_t k = 0; k < n; ++k) (*solid)[k] = {placed_[k].i, placed_[k].j};
}

}  // namespace pel
