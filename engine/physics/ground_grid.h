// Broad phase: a uniform grid over the ground plane (x and z). Each box is
// listed in the cells it covers and compared only with the boxes that share a
// cell, so the cost grows with the number of boxes, not with its square, on
// a ground the crowd spreads over. Boxes far larger than the cells (a whole
// area's trigger) are kept aside and compared with every box.
#pragma once
#include <utility>
#include <vector>

#include "engine/physics/world_shape.h"

namespace pel {

class GroundGrid {
 public:
  // Every pair (i, j), i < j, of boxes that overlap, each once: first by
  // the cells the pairs meet in (rows of z, then x), then those of the big
  // boxes. The same boxes give the same order.
  void FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs);

  float cellSize() const { return cell_; }

 private:
  void Cover(const Aabb& b, int* x0, int* z0, int* x1, int* z1) const;
  int CellX(float x) const;
  int CellZ(float z) const;

  struct CellRange {
    int x0, z0, x1, z1;
  };
  float cell_ = 1, invCell_ = 1;
  float originX_ = 0, originZ_ = 0;
  int nx_ = 1, nz_ = 1;
  std::vector<int> start_;  // per cell, into items_; one more at the end
  std::vector<int> items_;  // box indices, by cell, ascending within a cell
  std::vector<int> cursor_;  // per cell, the next free place in items_ while filling
  std::vector<CellRange> cover_;  // per box
  std::vector<int> big_;    // boxes compared with every box
  std::vector<unsigned char> isBig_;
};

}  // namespace pel
