// The overlapping pairs of one physics step, as a set of (a, b) contact ids
// that tells at once whether a pair was there: a step asks it once per
// overlap found, so that no list of all of them has to be sorted. Ids start
// at 1; 0 marks a free slot.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pel {

class ContactSet {
 public:
  // Empties the set and makes room for up to n pairs.
  void Reset(size_t n) {
    size_t want = 16;
    while (want < 2 * n) want *= 2;
    if (slots_.size() != want) {
      slots_.assign(want, Slot{});
    } else {
      // Only the slots taken since the last reset: a step fills few of them.
      for (size_t i : taken_) slots_[i] = Slot{};
    }
    taken_.clear();
    mask_ = want - 1;
  }
  // Where (a, b) is looked for, in a set of any size: a pair looked up in
  // two sets is hashed once.
  static size_t Hash(uint64_t a, uint64_t b) {
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 29));
  }
  // Adds (a, b); false when it was there already. At most the n of Reset.
  bool Insert(uint64_t a, uint64_t b) { return Insert(a, b, Hash(a, b)); }
  bool Insert(uint64_t a, uint64_t b, size_t hash) {
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.a == 0) {
        s = {a, b};
        taken_.push_back(i);
        return true;
      }
      if (s.a == a && s.b == b) return false;
    }
  }
  bool Contains(uint64_t a, uint64_t b) const { return Contains(a, b, Hash(a, b)); }
  bool Contains(uint64_t a, uint64_t b, size_t hash) const {
    if (slots_.empty()) return false;
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.a == 0) return false;
      if (s.a == a && s.b == b) return true;
    }
  }
  size_t size() const { return taken_.size(); }

 private:
  struct Slot {
    uint64_t a = 0, b = 0;
  };
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  std::vector<size_t> taken_;  // the slots in use, in the order they were taken
};

}  // namespace pel
