// Where a screen widget goes for a projected world point: over it while it is
// on screen, else on the screen border (inset by half the widget) on the line
// from the screen centre towards it, mirrored when it is behind the camera.
#pragma once
#include "engine/core/math.h"

namespace game {

// screen: the projected point (pixels from the bottom left; z < 0 behind the
// camera). Returns the offset from the screen centre in pixels.
pel::Vec2 ClampToScreen(pel::Vec3 screen, float screenWidth, float screenHeight, float canvasScale,
                        pel::Vec2 widgetSize);

}  // namespace game
