// The village screen (VillageMode.CanvasVillage): the villager table over the
// footer with its three buttons. The meat counter and the share control live
// on the bar above both modes (hud_bar.h).
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace pel {
class RectTransform;
class ScrollRect;
}  // namespace pel

namespace game {
class Table;
}  // namespace game

namespace scene {

struct VillageScreen {
  pel::GameObject* canvas = nullptr;            // "CanvasVillage"
  pel::ScrollRect* scrollRectUnitTable = nullptr;
  game::Table* tableUnit = nullptr;             // the row template, hidden, under the rows' container
  pel::RectTransform* rectTableUnitLine = nullptr;  // hidden; anchored along a row's bottom edge
  GameButton buttonAddUnit, buttonBuild, buttonHunt;
  pel::RectTransform* tableBox = nullptr;       // "TableUnitBox": placed by FitVillageScreen
};

VillageScreen BuildVillageScreen(pel::Scene& scene, game::Manager* manager);
// Places the villager table for a screen of this size in pixels: below the
// village centre on an upright phone, at the right-hand side on a wide screen.
void FitVillageScreen(const VillageScreen& v, pel::Vec2 screen);

}  // namespace scene
