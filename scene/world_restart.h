// Restarting the game with a transfer code, between two frames.
#pragma once
#include <memory>

#include "scene/game_world.h"

namespace scene {

// When the world's transfer panel holds a confirmed code: the running world
// is destroyed first, so that nothing of it can save over the code's
// village; the code is written to the store and committed; a new world with
// the same options and sound pump starts from the store as a launch does (its
// start-up has run when this returns), and says on its banner how the move
// went. Call it after a frame, never inside one. True when the world was replaced.
bool RestartIfAsked(std::unique_ptr<GameWorld>& world);

}  // namespace scene
