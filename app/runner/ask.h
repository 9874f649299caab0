// What a developer's script may ask of the game directly (`ask`, with --dev):
// the requests that the game's later systems make on their own.
#pragma once
#include <string>

namespace scene {
class GameWorld;
}

namespace pel::app {

// False when the request names nothing the game knows.
bool AskGame(scene::GameWorld& world, const std::string& what, const std::string& text);

}  // namespace pel::app
