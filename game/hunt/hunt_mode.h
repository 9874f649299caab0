// HuntMode: the hunting ground, its hunters and targets, and the meat caught.
#pragma once
#include <vector>

#include "engine/core/ref.h"

namespace pel {
struct AudioClip;
class GameObject;
}  // namespace pel

namespace game {

class Unit;
class Animal;
class FollowUi;
class FollowWorld;
class FollowLine;
class ButtonSys;
class Manager;

class HuntMode {
 public:
  int intMeatGet = 0;  // meat caught in this hunt
  pel::Ref<Unit> SlotUnitSelect;  // the hunter the camera follows
  FollowWorld* FollowSelectUnit = nullptr;
  FollowWorld* FollowLockAnimal = nullptr;
  game::FollowLine* FollowLine = nullptr;
  FollowUi* FollowParameter = nullptr;
  FollowUi* FollowParaAnimal = nullptr;
  std::vector<Animal*> ListAnimal;
  std::vector<Animal*> ListAnimalIgnore;
  std::vector<FollowWorld*> ListAnimalFoot;
  ButtonSys* ButtonSwichSelect = nullptr;
  ButtonSys* ButtonStopHunt = nullptr;
  const pel::AudioClip* ClipObservation = nullptr;
  const pel::AudioClip* ClipVoiceAttack = nullptr;
  const pel::AudioClip* ClipHit = nullptr;
  pel::GameObject* TransformAreaHunt = nullptr;
  pel::GameObject* CanvasHunt = nullptr;
  game::Manager* Manager = nullptr;
};

}  // namespace game
