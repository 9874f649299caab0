/*
 * Turns one scripted request into a call on the running game: what picks the system, text is its
 * argument, and false reports an unknown request or an argument that does not fit.
 */
#include "app/runner/ask.h"

#include <cstdlib>

#include "engine/loop/clock.h"
#include "engine/platform/clipboard.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "scene/game_world.h"

namespace pel::app {

bool AskGame(scene::GameWorld& w, const std::string& what, const std::string& text) {
  game::Manager& m = *w.manager;
  if (what == "tutorial") {
    auto step = game::EnumParse<game::EnumTutorial>(text);
    if (!step) return false;
    m.TutorialSys->SetTutorial(*step);
    return true;
  }
  if (what == "result") {
    m.TextSys->SetTextResult(text);
    return true;
  }
  if (what == "floattext") {
    if (!w.world.villagers) return false;
    m.TextSys->SetFollowText(&w.world.villagers->transform, text, 0);
    return true;
  }
  if (what == "clipboard") {
    // Empty text becomes nullopt, so a script cannot set an empty clipboard string.
    SetHeadlessClipboard(text.empty() ? std::nullopt : std::optional<std::string>(text));
    return true;
  }
  if (what == "timescale") {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Written as !(v >= 0) to turn away NaN too, which strtod reads from "nan" and v < 0 would
    // miss.
    if (text.empty() || *end || !(v >= 0) || v > 100) return false;
    Time::SetTimeScale(static_cast<float>(v));
    return true;
  }
  return false;
}

}  // namespace pel::app
