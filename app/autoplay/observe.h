// What the machine players read of the running game: what a player sees on
// screen (buttons, the page shown, the meat) and the counts the soak compares.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "game/core/enums.h"

namespace scene {
class GameWorld;
}

namespace pel::autoplay {

bool InHunt(scene::GameWorld& w);
// The tutorial page on screen, or Nothing.
game::EnumTutorial PageShown(scene::GameWorld& w);
bool CommonTableOpen(scene::GameWorld& w);

// The visible buttons, and the K index TapByName takes for entry i.
struct Screen {
  std::vector<UiSystem::ButtonInfo> buttons;
  const UiSystem::ButtonInfo* Find(const std::string& name, bool enabledOnly = true) const;
  int IndexOf(size_t i) const;  // among visible buttons of the same name
};
Screen Look(scene::GameWorld& w);

// What must return to its level after each hunt.
struct LiveCounts {
  size_t objects = 0;
  size_t components = 0;  // of the kinds that clones carry
  size_t tweens = 0;      // tweens, sequences and delayed calls still running
  bool operator==(const LiveCounts& o) const {
    return objects == o.objects && components == o.components && tweens == o.tweens;
  }
  std::string Json() const;
};
LiveCounts CountLive(scene::GameWorld& w);

}  // namespace pel::autoplay
