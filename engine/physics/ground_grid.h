// Broad phase: a uniform grid over the ground plane (x and z) with cells as
// large as the largest ordinary box. Each box is listed once, in the cell of
// its low corner, so two boxes can only overlap when their cells are the same
// or neighbours: each cell is compared with itself and four of its
// neighbours, and the cost grows with the number of boxes, not with its
// square, on a ground the crowd spreads over. Boxes far larger than most (a
// whole area's trigger) are kept aside and compared with every box.
#pragma once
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
  };

  // Every pair (i, j), i < j, of boxes that overlap (and whose keys allow
  // it, when keys are given), each once: first by cell (rows of z, then x),
  // then those of the big boxes. The same boxes give the same order.
  void FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs,
                 const std::vector<Key>* keys = nullptr);

  float cellSize() const { return cell_; }

 private:
  // A box as its cell lists it: its bounds and key beside it, read in order.
  struct Item {
    Aabb box;
    int index;
    Key key;
  };
  int CellX(float x) const;
  int CellZ(float z) const;

  float cell_ = 1, invCell_ = 1;
  float originX_ = 0, originZ_ = 0;
  int nx_ = 1, nz_ = 1;
  std::vector<int> start_;   // per cell, into items_; one more at the end
  std::vector<int> cellOf_;  // per box, or -1 for a big one
  std::vector<Item> items_;  // by cell, ascending index within a cell
  std::vector<int> big_;     // boxes compared with every box
};

}  // namespace pel
