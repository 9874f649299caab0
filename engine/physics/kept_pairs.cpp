#include "engine/physics/kept_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pel {

namespace {
// Units beyond a box's own margin: a body walking 2 units a second leaves
// it after ten steps at the earliest.
constexpr float kFatMargin = 0.4f;
using lanes::F4;
using lanes::Mask4;
static_assert(sizeof(Aabb) == 24, "six floats, min then max");
static_assert(sizeof(GroundGrid::Key) == 16, "a key without padding");

inline KeptPairs::Span SpanOf(const Aabb& b) {
  // (min.x, min.y, min.z, max.x) and (min.z, max.x, max.y, max.z), read
  // whole; the fourth lane is cleared in both.
  F4 low, high;
  std::memcpy(&low, &b.min.x, sizeof low);
  std::memcpy(&high, &b.min.z, sizeof high);
  const Mask4 three = {-1, -1, -1, 0};
  return {reinterpret_cast<F4>(reinterpret_cast<Mask4>(low) & three),
          reinterpret_cast<F4>(reinterpret_cast<Mask4>(__builtin_shufflevector(high, high, 1, 2, 3, 0)) & three)};
}

// Aabb::Overlaps, all three axes at once: the same answer.
inline bool SpansOverlap(const KeptPairs::Span& a, const KeptPairs::Span& b) {
  return lanes::All((a.lo <= b.hi) & (b.lo <= a.hi));
}

inline bool SpanInside(const KeptPairs::Span& b, const KeptPairs::Span& fat) {
  return lanes::All((fat.lo <= b.lo) & (b.hi <= fat.hi));
}

inline bool Finite(const Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

inline Aabb Fattened(const Aabb& b) {
  const Vec3 m{kFatMargin, kFatMargin, kFatMargin};
  return {b.min - m, b.max + m};
}
}  // namespace

bool KeptPairs::Walk(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys, bool sameKeys) {
  const size_t n = boxes.size();
  if (!kept_ || n != fat_.size()) return false;
  if (!sameKeys && std::memcmp(keys.data(), keys_.data(), n * sizeof(GroundGrid::Key)) != 0) return false;
  const Aabb* box = boxes.data();
  const Span* fat = fat_.data();
  Span* now = now_.data();
  // Kept in registers: the stores of the spans might otherwise be its own.
  GroundGrid::Rows::Tally tally(box[0]);
  for (size_t i = 0; i < n; ++i) {
    const Span s = SpanOf(box[i]);
    now[i] = s;
    tally.Add(box[i]);
    if (!SpanInside(s, fat[i])) return false;
  }
  tally_ = tally;
  return true;
}

bool KeptPairs::Search(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys) {
  ++searches_;
  const size_t n = boxes.size();
  fatBoxes_.resize(n);
  fat_.resize(n);
  now_.resize(n);
  bool finite = true;
  GroundGrid::Rows::Tally tally(boxes[0]);
  for (size_t i = 0; i < n; ++i) {
    const Aabb& b = boxes[i];
    fatBoxes_[i] = Fattened(b);
    fat_[i] = SpanOf(fatBoxes_[i]);
    now_[i] = SpanOf(b);
    tally.Add(b);
    finite = finite && Finite(b);
  }
  tally_ = tally;
  keys_ = keys;
  // A box that is not finite anywhere is left to the grid, step by step.
  kept_ = finite;
  if (finite) grid_.FindPairs(fatBoxes_, keys_, &fatSolid_, &fatOthers_);
  return finite;
}

void KeptPairs::FindPairs(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys,
                          GroundGrid::Pairs* solid, GroundGrid::Pairs* others, bool sameKeys) {
  solid->clear();
  others->clear();
  const bool lastKeys = lastKeys_;
  lastKeys_ = false;
  if (boxes.size() < 2) return;
  if (!Walk(boxes, keys, sameKeys && lastKeys) && !Search(boxes, keys)) {
    grid_.FindPairs(boxes, keys, solid, others);
    return;
  }
  // Found with these keys, or with keys of the same bytes.
  lastKeys_ = true;
  Filter(fatOthers_, others, nullptr);
  Filter(fatSolid_, solid, &apart_);
  if (solid->size() >= 2) Order(boxes, tally_.Made(boxes.size()), solid);
  // The solid pairs in this step's order first: the next step finds most of
  // them in order already.
  std::copy(solid->begin(), solid->end(), fatSolid_.begin());
  std::copy(apart_.begin(), apart_.end(), fatSolid_.begin() + static_cast<std::ptrdiff_t>(solid->size()));
}

void KeptPairs::Filter(const GroundGrid::Pairs& fat, GroundGrid::Pairs* out, GroundGrid::Pairs* rest) const {
  const size_t n = fat.size();
  out->resize(n);
  if (rest) rest->resize(n);
  // Each pair read and written as one run of its two indices.
  static_assert(sizeof(std::pair<int, int>) == 2 * sizeof(uint32_t), "two indices side by side");
  const char* from = reinterpret_cast<const char*>(fat.data());
  char* at = reinterpret_cast<char*>(out->data());
  char* other = rest ? reinterpret_cast<char*>(rest->data()) : nullptr;
  const Span* box = now_.data();
  size_t taken = 0;
  for (size_t k = 0; k < n; ++k) {
    uint32_t ij[2];
    std::memcpy(ij, from + sizeof ij * k, sizeof ij);
    std::memcpy(at + sizeof ij * taken, ij, sizeof ij);
    if (other) std::memcpy(other + sizeof ij * (k - taken), ij, sizeof ij);
    taken += SpansOverlap(box[ij[0]], box[ij[1]]);
  }
  out->resize(taken);
  if (rest) rest->resize(n - taken);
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
// The rows come by value: a copy of its own, which the stores of the places
// cannot touch, is kept in registers.
void KeptPairs::Order(const std::vector<Aabb>& boxes, GroundGrid::Rows rows, GroundGrid::Pairs* solid) {
  const Aabb* box = boxes.data();
  const size_t n = solid->size();
  placed_.resize(n);
  Placed* place = placed_.data();
  constexpr uint64_t kAfterRows = 0xFFFFFFFFull << 32;
  for (size_t k = 0; k < n; ++k) {
    const auto [i, j] = (*solid)[k];
    const Aabb& a = box[i];
    const Aabb& b = box[j];
    const uint64_t ui = static_cast<uint32_t>(i), uj = static_cast<uint32_t>(j);
    const int a0 = rows.Of(a.min.z), b0 = rows.Of(b.min.z);
    const bool bigA = rows.Of(a.max.z) - a0 >= GroundGrid::kRowsPerBig;
    const bool bigB = rows.Of(b.max.z) - b0 >= GroundGrid::kRowsPerBig;
    if (bigA || bigB) {
      place[k] = bigA ? Placed{kAfterRows | ui, uj, 0, i, j} : Placed{kAfterRows | uj, ui, 0, i, j};
      continue;
    }
    const uint64_t row = static_cast<uint32_t>(std::max(a0, b0));
    const uint64_t xa = OrderOfX(a.min.x), xb = OrderOfX(b.min.x);
    // i < j: on equal x, i comes first.
    place[k] = xa <= xb ? Placed{row << 32 | xa, ui << 32 | xb, uj, i, j} : Placed{row << 32 | xb, uj << 32 | xa, ui, i, j};
  }
  auto before = [](const Placed& p, const Placed& q) {
    if (p.hi != q.hi) return p.hi < q.hi;
    if (p.mid != q.mid) return p.mid < q.mid;
    return p.lo < q.lo;
  };
  // No two pairs have the same place, so any sort gives the same list. The
  // kept pairs come in the order of the last step, and pairs change places
  // little from step to step: an insertion sort, while it stays cheap, does
  // little more than look.
  const size_t budget = 4 * n + 32;
  size_t moves = 0;
  for (size_t k = 1; k < n; ++k) {
    if (!before(place[k], place[k - 1])) continue;
    const Placed x = place[k];
    size_t at = k;
    do {
      place[at] = place[at - 1];
      --at;
    } while (at > 0 && before(x, place[at - 1]));
    place[at] = x;
    moves += k - at;
    if (moves > budget) {
      std::sort(place, place + n, before);
      break;
    }
  }
  std::pair<int, int>* out = solid->data();
  for (size_t k = 0; k < n; ++k) out[k] = {place[k].i, place[k].j};
}

}  // namespace pel
