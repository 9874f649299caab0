// The broad phase between steps: bodies move a few centimetres a step, so
// the pairs of boxes grown by a margin ("fat" boxes) hold every pair of the
// next steps' boxes for as long as each box stays inside its fat box. The
// grid is searched again only when one leaves it (or the keys change: a
// collider came, went or changed layer or body); every other step filters
// the kept pairs with the grid's own test and puts the solid ones in the
// grid's order, so the result is the grid's, list for list. (Pairing only
// the boxes that left with every other fat box costs more: walkers leave
// theirs one by one, while a search grows every box again at once.)
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/lanes.h"
#include "engine/physics/ground_grid.h"

namespace pel {

class KeptPairs {
 public:
  // What GroundGrid::FindPairs(boxes, keys, solid, others) gives: the same
  // solid pairs in the same order, and the same other pairs (in an order of
  // their own).
  // sameKeys: the keys are those of the last call, unchanged (they need not
  // be compared again).
  void FindPairs(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys, GroundGrid::Pairs* solid,
                 GroundGrid::Pairs* others, bool sameKeys = false);
  // Grid searches so far, for tests.
  int searches() const { return searches_; }

  // A box as four lanes of its low corner and four of its high one (the
  // last lane 0 in both), so that one comparison of lanes tests three axes.
  struct Span {
    lanes::F4 lo, hi;
  };

 private:
  // Walks the boxes once: their spans into now_ and the rows' tally. False
  // when the kept pairs cannot be used (a box left its fat box, or the keys
  // changed).
  bool Walk(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys, bool sameKeys);
  bool Search(const std::vector<Aabb>& boxes, const std::vector<GroundGrid::Key>& keys);
  // The fat pairs whose boxes overlap into *out, in their order; the others
  // into *rest (when given), in theirs.
  void Filter(const GroundGrid::Pairs& fat, GroundGrid::Pairs* out, GroundGrid::Pairs* rest) const;
  void Order(const std::vector<Aabb>& boxes, GroundGrid::Rows rows, GroundGrid::Pairs* solid);

  GroundGrid grid_;
  bool kept_ = false;
  int searches_ = 0;
  std::vector<Aabb> fatBoxes_;         // for the grid's searches
  std::vector<Span> fat_, now_;        // the fat boxes and this call's boxes
  GroundGrid::Rows::Tally tally_{Aabb{}};  // of this call's boxes
  std::vector<GroundGrid::Key> keys_;  // those the kept pairs were found with
  bool lastKeys_ = false;              // keys_ are those of the last call
  GroundGrid::Pairs fatSolid_, fatOthers_;
  GroundGrid::Pairs apart_;  // this call's fat solid pairs that do not overlap
  // A solid pair (i, j) with where the grid would list it.
  struct Placed {
    uint64_t hi, mid, lo;
    int i, j;
  };
  std::vector<Placed> placed_;
};

}  // namespace pel
