// LineRenderer: a ribbon through two or more world points that the game sets
// each frame (the line from the selected hunter to its prey). Widths are world
// units and narrow or widen evenly from the first point to the last.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/draw_list.h"

namespace pel {

class LineRenderer {
 public:
  std::vector<Vec3> positions{Vec3{}, Vec3{}};  // world space
  float startWidth = 0.1f, endWidth = 0.1f;
  float widthMultiplier = 1.0f;  // a scene setting over the widths the game sets
  Vec3 offset;                   // added to every point: lifts a line off the ground it is drawn along
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
  LineAlignment alignment = LineAlignment::View;
  bool enabled = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n);
  void SetPosition(int index, Vec3 p);  // ignored out of range
  void SetColor(Color c) { startColor = endColor = c; }

  // Adds the ribbon: one piece when both widths agree, otherwise a piece per
  // segment with the width and colour at its middle.
  void AddTo(DrawList& list) const;

 private:
  mutable std::vector<Vec3> lifted_;  // scratch for the offset points
};

}  // namespace pel
