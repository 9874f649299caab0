// BuildSys: the village's buildings, their levels' costs and the building
// table.
#pragma once
#include <vector>

#include "game/core/enums.h"

namespace pel {
struct AudioClip;
class GameObject;
}  // namespace pel

namespace game {

class Manager;

class BuildSys {
 public:
  std::vector<pel::GameObject*> ArrayTransBuild;  // by EnumBuild value; entry 0 holds none
  const pel::AudioClip* ClipBuild = nullptr;
  pel::GameObject* TransBoxBuild = nullptr;  // the common table's panel
  game::Manager* Manager = nullptr;

  void SetBuildTable();
  void CheckTable(EnumBuild ENUM);
  void CheckTableButtonBuild();
  void UpBuild(EnumBuild ENUM);
  // Each building's object shown when its level is above 0.
  void SetBuildObject();
  // The meat the next level of ENUM costs.
  int CostNext(EnumBuild ENUM) const;
};

}  // namespace game
