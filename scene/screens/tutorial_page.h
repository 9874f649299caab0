// The tutorial page (TutorialSys.CanvasTutorial), drawn over everything: a
// shade over the whole screen that takes every tap while the page is open, a
// panel above the village footer with the step's title (NameTutorial), its
// description (DisTutorial) and the button that goes on (ButtonTutorial),
// and the mask (TutorialSys.FollowMask): a bright frame with an arrow that
// sits on the step's target. The panel sits low so that targets near the
// screen's centre (a hunter, its prey, their widgets) stay in sight.
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace pel {
class Label;
}  // namespace pel

namespace game {
class FollowUi;
}  // namespace game

namespace scene {

struct TutorialPage {
  pel::GameObject* canvas = nullptr;  // "CanvasTutorial", hidden while no step is shown
  pel::GameObject* blocker = nullptr;
  pel::GameObject* panel = nullptr;
  pel::Label* nameTutorial = nullptr;
  pel::Label* disTutorial = nullptr;
  GameButton buttonTutorial;
  game::FollowUi* followMask = nullptr;  // hidden until a step has a target
};

TutorialPage BuildTutorialPage(pel::Scene& scene, game::Manager* manager);

}  // namespace scene
