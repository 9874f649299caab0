// HuntMode: the hunting ground, its hunters and targets, the meat caught,
// and the table of hunting grounds.
//
// Sections of hunt_mode.cpp: the ground · hunters and targets · the footer ·
// the table of hunting grounds.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/core/enums.h"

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
  int intMeatGet = 0;                // meat caught in this hunt
  bool boolAnimalSpeedDown = false;  // a scene setting: fleeing animals at a quarter speed
  pel::Ref<Unit> SlotUnitSelect;     // the hunter the camera follows
  FollowWorld* FollowSelectUnit = nullptr;
  std::vector<pel::Ref<Unit>> ListUnitSuccess;  // kill order; a newcomer may stand twice on the return
  std::vector<pel::Ref<Unit>> ListUnitFalse;
  FollowWorld* FollowLockAnimal = nullptr;  // also the template of the exclusion markers
  game::FollowLine* FollowLine = nullptr;
  FollowUi* FollowParameter = nullptr;
  FollowUi* FollowParaAnimal = nullptr;
  std::vector<Animal*> ArrayAnimal;  // templates by EnumAnimal value; entry 0 is never read
  std::vector<pel::Ref<Animal>> ListAnimal;
  std::vector<pel::Ref<Animal>> ListAnimalIgnore;
  std::vector<pel::Ref<FollowWorld>> ListAnimalFoot;
  pel::SpriteImage IconOutAnimal;
  ButtonSys* ButtonSwichSelect = nullptr;
  pel::Color ColorGaugeFill{1, 1, 1, 1};
  const pel::AudioClip* ClipObservation = nullptr;
  const pel::AudioClip* ClipVoiceAttack = nullptr;
  const pel::AudioClip* ClipHit = nullptr;
  pel::GameObject* TransformAreaHunt = nullptr;
  pel::GameObject* CanvasHunt = nullptr;
  ButtonSys* ButtonStopHunt = nullptr;
  game::Manager* Manager = nullptr;

  // The return button's 5 s unlock; a new hunt kills the last one's.
  pel::Tween TweenFooterHunt;

  // ------------------------------------------------------------ ground --
  // Ten animals of kind ENUM with drawn parameters.
  void SetHuntArea(EnumAnimal ENUM);
  Animal* PutAnimal(EnumAnimal ENUM);
  // One more piece of meat for this hunt, shown as "N +M" on the meat label.
  void MeatGet();
  // Villagers without a catch, in hierarchy order (a fresh list).
  std::vector<pel::Ref<Unit>> ListUnitHunter() const;
  // Animals still hunted, in ListAnimal order (a fresh list).
  std::vector<pel::Ref<Animal>> ListAnimal狩り対象() const;
  // How many each of the two lists would hold, without making them.
  size_t CountUnitHunter() const;
  size_t CountAnimal狩り対象() const;
  // The return button locked for the first 5 s of real time.
  void CheckFooterHunt();

  // ------------------------------------------------------------- table --
  void SetTableAnimal();
  void CheckTableAnimal(EnumAnimal ENUM);
  void CheckTableButtonAnimal();
};

}  // namespace game
