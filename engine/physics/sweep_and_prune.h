// Broad phase: boxes sorted along x, each compared only with those whose x
// range it reaches, so that hundreds of volumes spread over the ground cost
// little more than sorting them.
#pragma once
#include <utility>
#include <vector>

#include "engine/physics/world_shape.h"

namespace pel {

class SweepAndPrune {
 public:
  // Every pair (i, j), i < j, of boxes that overlap, in no particular order.
  void FindPairs(const std::vector<Aabb>& boxes, std::vector<std::pair<int, int>>* pairs);

 private:
  std::vector<int> order_;
};

}  // namespace pel
