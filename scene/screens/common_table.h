// The common table (BuildSys.TransBoxBuild), shared by the building table and
// the table of hunting grounds: a shade over the whole screen that takes
// every tap outside the panel, the panel with its scrolling rows (template
// TextSys.TableCommon) and the close button.
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace pel {
class ScrollRect;
}  // namespace pel

namespace game {
class Table;
}  // namespace game

namespace scene {

struct CommonTable {
  pel::GameObject* canvas = nullptr;        // "CanvasTable"
  pel::GameObject* transBoxBuild = nullptr; // hidden until a table opens
  game::Table* tableCommon = nullptr;       // the row template (hidden); rows go beside it
  pel::ScrollRect* scroll = nullptr;
  GameButton buttonCloseTableCommon;
};

CommonTable BuildCommonTable(pel::Scene& scene, game::Manager* manager);

}  // namespace scene
