// Broad phase: boxes sorted along the ground axis (x or z) over which they
// spread most, each compared only with those whose range on that axis it
// reaches, so that hundreds of volumes spread over the ground cost little
// more than sorting them.
#pragma once
#include <utility>
#include <vector>

#include "engine/physics/world_shape.h"

namespace pel {

class SweepAndPrune {
 public:
  // Every pair (i, j), i < j, of boxes that overlap, in no particular order.
  void FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs);

  struct Item {
    float lo, hi;            // range on the sweep axis
    float crossLo, crossHi;  // range on the other ground axis
    int index;
  };

 private:
  // Sorts items_, starting from last call's order: volumes move little from
  // one step to the next, so an insertion sort usually has almost no work.
  void Sort(size_t n);
  std::vector<Item> items_;
  std::vector<int> order_;  // box indices in last call's sorted order
  bool alongZ_ = false;
};

}  // namespace pel
