#include "game/ui/screen_clamp.h"

#include <algorithm>
#include <cmath>

namespace game {

pel::Vec2 ClampToScreen(pel::Vec3 screen, float W, float H, float s, pel::Vec2 size) {
  float cx = W * 0.5f, cy = H * 0.5f;
  float dx = screen.x - cx, dy = screen.y - cy;
  bool behind = screen.z < 0;
  if (behind) {
    dx = -dx;
    dy = dy == 0 ? -cy : -dy;  // straight behind at the centre line: the bottom border
  }
  float hw = s * 0.5f * size.x, hh = s * 0.5f * size.y;
  // A widget as large as the screen has no room to move: keep it centred
  // rather than divide by zero.
  float rx = cx - hw > 1e-4f ? std::fabs(dx / (cx - hw)) : 0.0f;
  float ry = cy - hh > 1e-4f ? std::fabs(dy / (cy - hh)) : 0.0f;
  float r = std::max(rx, ry);
  if ((behind || r > 1) && r > 0) {
    dx /= r;
    dy /= r;
  }
  return {dx, dy};
}

}  // namespace game
