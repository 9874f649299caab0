// The runner's `dump`: the game's state as one JSON object on one line.
#pragma once
#include <string>

namespace scene {
class GameWorld;
}

namespace pel::app {
std::string Dump(scene::GameWorld& world);
}
