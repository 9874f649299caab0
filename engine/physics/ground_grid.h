// Broad phase on the ground plane: a uniform grid of rows across z, each row
// about as deep as a box is wide. A box is listed in the rows it reaches, and
// each row, sorted along x, is swept: a box is compared only with the boxes
// of its rows whose x range starts before its own ends. On a ground that a
// crowd spreads over, each box meets a few others whatever the crowd's size,
// so the cost grows with the number of boxes, not with its square (a sweep
// over the whole ground compares each box with a band across all of it).
// Boxes far deeper than most (a whole area's trigger) are kept aside and
// compared with every box.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/world_shape.h"

namespace pel {

class GroundGrid {
 public:
  // Which boxes may pair at all: a's meets has b's bit (the relation must be
  // symmetric) and the two are in different groups.
  struct Key {
    uint32_t bit = 1;
    uint32_t meets = ~0u;
    int group = -1;
    bool solid = false;  // only sorts the pairs into two lists
    char unused[3] = {};  // no padding: keys are compared as runs of bytes
  };
  using Pairs = std::vector<std::pair<int, int>>;

  // Every pair (i, j), i < j, of boxes that overlap (and whose keys allow
  // it, when keys are given), each once: first by row, then those of the
  // big boxes. The same boxes give the same order.
  void FindPairs(const std::vector<Aabb>& boxes, Pairs* pairs, const std::vector<Key>* keys = nullptr);
  // The same pairs split in two, each list in that order: those of two
  // solid keys, and the others.
  void FindPairs(const std::vector<Aabb>& boxes, const std::vector<Key>& keys, Pairs* solid, Pairs* others);

  float rowDepth() const { return depth_; }

  // The rows a set of boxes is cut into: from the lowest min z, each about
  // as deep as a box is wide. A box that reaches kRowsPerBig rows or more is
  // a big one, kept aside.
  struct Rows {
    float depth = 1, invDepth = 1, originZ = 0;
    int count = 1;
    // At least one box.
    static Rows For(const std::vector<Aabb>& boxes);
    // What For reads of the boxes, taken one box at a time in their order
    // (starting from the first box), for a caller that walks them anyway.
    struct Tally {
      float loz, hiz;
      double width = 0;
      explicit Tally(const Aabb& first) : loz(first.min.z), hiz(first.max.z) {}
      void Add(const Aabb& b) {
        loz = std::min(loz, b.min.z);
        hiz = std::max(hiz, b.max.z);
        width += (b.max.x - b.min.x) + (b.max.z - b.min.z);
      }
      Rows Made(size_t n) const;
    };
    // Every z asked about lies at or past the origin, so truncation is the
    // floor (and much cheaper than a call to floor without SSE 4.1).
    int Of(float z) const { return std::min(static_cast<int>(std::max(z - originZ, 0.0f) * invDepth), count - 1); }
  };
  static constexpr int kRowsPerBig = 6;

 private:
  // A box as a row lists it, with what a comparison needs beside it so that
  // a row is read in order.
  struct Item {
    float minX, maxX, minZ, maxZ;
    int firstRow;
    uint32_t bit, meets;
    int group;
    int index;
    int rank;  // place in order_
  };
  static bool Meets(const Item& x, const Item& y, int row);
  static void Emit(const Item& x, const Item& y, const std::vector<Aabb>& boxes, Pairs* out);
  void Find(const std::vector<Aabb>& boxes, const std::vector<Key>* keys, Pairs* solid, Pairs* others);
  static void Sweep(const Item* lo, const Item* hi, int row, const std::vector<Aabb>& boxes, Pairs* out);
  static void SweepAcross(const Item* a0, const Item* a1, const Item* b0, const Item* b1, int row,
                          const std::vector<Aabb>& boxes, Pairs* out);

  float depth_ = 1;
  // Per row, into solidItems_ / otherItems_; one more at the end.
  std::vector<int> solidStart_, otherStart_;
  std::vector<Item> solidItems_, otherItems_;  // by row, then along x
  std::vector<int> rowRange_;  // per box: first and last row, or -1 for a big one
  std::vector<int> big_;       // boxes compared with every box
  std::vector<Key> anyKeys_;   // for a call without keys: every two boxes may pair
  // Box indices by the low x of their boxes, kept from call to call: boxes
  // move little between steps, so putting them in order again is cheap, and
  // rows filled in this order come out sorted.
  std::vector<int> order_;
  void SortOrder(const std::vector<Aabb>& boxes);
};

}  // namespace pel
