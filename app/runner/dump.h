// The runner's `dump`: the game's state as one JSON object on one line.
#pragma once
#include <string>

namespace scene {
class GameWorld;
}

namespace pel {
class UiSystem;
}

namespace pel::app {
std::string Dump(scene::GameWorld& world);
// The dump's "buttons" with each one's rect: [x, y, w, h] in pixels from the bottom left.
std::string VisibleButtonsJson(UiSystem& ui);
}
