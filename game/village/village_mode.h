// VillageMode: the village's population, its villager table and training.
#pragma once
#include <vector>

#include "engine/core/math.h"

namespace pel {
struct AudioClip;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace pel

namespace game {

class Unit;
class Table;
class ButtonSys;
class Manager;

class VillageMode {
 public:
  std::vector<Unit*> ListUnit;  // the hierarchy: index 0 at the top
  std::vector<Table*> ListTableUnit;  // villager rows in table order
  pel::Vec3 PosVillage;
  Unit* UnitOriginal = nullptr;  // villager template (hidden)
  pel::GameObject* World = nullptr;
  ButtonSys* ButtonAddUnit = nullptr;
  ButtonSys* ButtonBuild = nullptr;
  ButtonSys* ButtonHunt = nullptr;
  Table* TableUnit = nullptr;  // template villager row (hidden)
  pel::ScrollRect* ScrollRectUnitTable = nullptr;
  pel::RectTransform* RectTableUnitLine = nullptr;
  const pel::AudioClip* ClipAddUnit = nullptr;
  const pel::AudioClip* ClipTraining = nullptr;
  const pel::AudioClip* ClipVoiceAnger = nullptr;
  const pel::AudioClip* ClipUpParameter = nullptr;
  const pel::AudioClip* ClipCelebration = nullptr;
  game::Manager* Manager = nullptr;
};

}  // namespace game
