// 64-bit keys, each with the 32-bit value it was first given, in one flat
// table (open addressing, linear probing), at most half full. Clear() empties
// it at once by moving to a new generation. The batcher welds and clusters
// hundreds of thousands of corners when it builds the static scenery, where
// node maps took a good part of a web page's wait for its first frame.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pel {

class FlatKeys {
 public:
  explicit FlatKeys(size_t expected = 0) { Grow(expected); }

  void Clear() {
    count_ = 0;
    if (++generation_ != 0) return;
    for (Slot& slot : slots_) slot.generation = 0;
    generation_ = 1;
  }

  // The value key holds, or null.
  const uint32_t* Find(uint64_t key) const {
    for (size_t at = SlotOf(key, mask_);; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.generation != generation_) return nullptr;
      if (slot.key == key) return &slot.value;
    }
  }

  size_t Capacity() const { return slots_.size(); }

  // Reads the slot where a lookup of key starts: a loop that touches its next
  // few keys first has their cache lines fetched side by side, not one by one.
  uint32_t Touch(uint64_t key) const { return slots_[SlotOf(key, mask_)].generation; }

  // The value key holds, and whether it was new (it then holds value).
  std::pair<uint32_t, bool> TryEmplace(uint64_t key, uint32_t value) {
    if (2 * (count_ + 1) > slots_.size()) Grow(count_ + 1);
    size_t at = SlotOf(key, mask_);
    for (; slots_[at].generation == generation_; at = (at + 1) & mask_)
      if (slots_[at].key == key) return {slots_[at].value, false};
    slots_[at] = {key, value, generation_};
    ++count_;
    return {value, true};
  }

 private:
  // A key, its value and its generation side by side: a probe reads one cache line.
  struct Slot {
    uint64_t key;
    uint32_t value, generation;  // taken when its generation is the table's
  };

  static size_t SlotOf(uint64_t key, size_t mask) {
    uint64_t h = (key ^ (key >> 29)) * 0x9e3779b97f4a7c15ULL;
    return static_cast<size_t>(h ^ (h >> 32)) & mask;
  }

  // Room for at least `expected` keys at half load, the present ones kept.
  void Grow(size_t expected) {
    size_t capacity = std::max<size_t>(16, slots_.size());
    while (capacity < 2 * expected) capacity <<= 1;
    if (capacity == slots_.size()) return;
    std::vector<Slot> slots(capacity, Slot{0, 0, 0});
    const size_t mask = capacity - 1;
    for (const Slot& slot : slots_) {
      if (slot.generation != generation_) continue;
      size_t at = SlotOf(slot.key, mask);
      while (slots[at].generation == 1u) at = (at + 1) & mask;
      slots[at] = {slot.key, slot.value, 1u};
    }
    slots_ = std::move(slots);
    generation_ = 1;
    mask_ = mask;
  }

  std::vector<Slot> slots_;
  uint32_t generation_ = 1;
  size_t count_ = 0, mask_ = 0;
};

}  // namespace pel
