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
    std::fill(generations_.begin(), generations_.end(), 0u);
    generation_ = 1;
  }

  // The value key holds, or null.
  const uint32_t* Find(uint64_t key) const {
    for (size_t at = Slot(key);; at = (at + 1) & mask_) {
      if (generations_[at] != generation_) return nullptr;
      if (keys_[at] == key) return &values_[at];
    }
  }

  // The value key holds, and whether it was new (it then holds value).
  std::pair<uint32_t, bool> TryEmplace(uint64_t key, uint32_t value) {
    if (2 * (count_ + 1) > keys_.size()) Grow(count_ + 1);
    size_t at = Slot(key);
    for (; generations_[at] == generation_; at = (at + 1) & mask_)
      if (keys_[at] == key) return {values_[at], false};
    keys_[at] = key;
    values_[at] = value;
    generations_[at] = generation_;
    ++count_;
    return {value, true};
  }

 private:
  size_t Slot(uint64_t key) const {
    uint64_t h = (key ^ (key >> 29)) * 0x9e3779b97f4a7c15ULL;
    return static_cast<size_t>(h ^ (h >> 32)) & mask_;
  }

  // Room for at least `expected` keys at half load, the present ones kept.
  void Grow(size_t expected) {
    size_t capacity = std::max<size_t>(16, keys_.size());
    while (capacity < 2 * expected) capacity <<= 1;
    if (capacity == keys_.size()) return;
    std::vector<uint64_t> keys(capacity);
    std::vector<uint32_t> values(capacity), generations(capacity, 0u);
    const size_t mask = capacity - 1;
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (generations_[i] != generation_) continue;
      uint64_t h = (keys_[i] ^ (keys_[i] >> 29)) * 0x9e3779b97f4a7c15ULL;
      size_t at = static_cast<size_t>(h ^ (h >> 32)) & mask;
      while (generations[at] == 1u) at = (at + 1) & mask;
      keys[at] = keys_[i];
      values[at] = values_[i];
      generations[at] = 1u;
    }
    keys_ = std::move(keys);
    values_ = std::move(values);
    generations_ = std::move(generations);
    generation_ = 1;
    mask_ = mask;
  }

  std::vector<uint64_t> keys_;
  std::vector<uint32_t> values_, generations_;  // a slot is taken when its generation is the table's
  uint32_t generation_ = 1;
  size_t count_ = 0, mask_ = 0;
};

}  // namespace pel
