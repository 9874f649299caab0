// TutorialSys: each mechanic explained once. Requested steps that were never
// shown wait in a queue whose head is on screen; while a step is shown the
// game is paused (time scale 0) and the activity loops are muted.
#pragma once
#include <vector>

#include "game/core/enums.h"

namespace pel {
struct AudioClip;
class GameObject;
class Label;
}  // namespace pel

namespace game {

class FollowUi;
class Manager;

class TutorialSys {
 public:
  FollowUi* FollowMask = nullptr;
  pel::GameObject* CanvasTutorial = nullptr;
  pel::Label* NameTutorial = nullptr;
  pel::Label* DisTutorial = nullptr;
  std::vector<EnumTutorial> ListEnumTutorial;  // head on screen
  const pel::AudioClip* ClipTutorialNew = nullptr;
  game::Manager* Manager = nullptr;

  // Asks for a step: queued unless Nothing, already queued or already shown.
  void SetTutorial(EnumTutorial ENUM);
  // Shows step ENUM at once and marks it shown.
  void ShowTutorial(EnumTutorial ENUM);
  // Points the mask at step ENUM's target, or hides it.
  void CheckMask対象(EnumTutorial ENUM);
  // The tutorial button: the next step, or close and resume at time scale 1.
  void Advance();
};

}  // namespace game
