// The hunt screen (HuntMode.CanvasHunt): a full-screen layer of world
// widgets first (drawn under everything else of the screen), then the
// footer with the return, switch-hunter, drop-target and fast-forward
// buttons.
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace game {
class FollowUi;
}  // namespace game

namespace scene {

struct HuntScreen {
  pel::GameObject* canvas = nullptr;       // "CanvasHunt"
  pel::GameObject* followLayer = nullptr;  // parent of the widgets and of every floating text
  game::FollowUi* followParameter = nullptr;
  game::FollowUi* followParaAnimal = nullptr;
  game::FollowUi* followText = nullptr;    // the floating-text template (hidden)
  GameButton buttonStopHunt, buttonSwichSelect, buttonOutAnimal, buttonSelectUnit;
};

HuntScreen BuildHuntScreen(pel::Scene& scene, game::Manager* manager);

}  // namespace scene
