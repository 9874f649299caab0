// Solid bodies push each other apart on the ground plane: the volumes are
// seen from above (a sphere or an upright capsule is a disc, a lying capsule
// a rounded segment, a box the rectangle around its outline) and separated
// along x and z only, so that a push never lifts or sinks a body.
#pragma once
#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace pel {

// The (x, z) move that takes a out of b, or false when their outlines do not
// overlap or their heights do not meet.
bool GroundSeparation(const WorldShape& a, const WorldShape& b, Vec2* push);

}  // namespace pel
