// VillageMode: the village's population and hierarchy, its villager table,
// meat spending, training and the end of a hunt.
//
// Sections of village_mode.cpp: population · footer and counts ·
// conversations and hostile acts · meat and the villager table · training ·
// the end of a hunt.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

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
  std::vector<pel::Ref<Unit>> ListUnit;  // the hierarchy: index 0 at the top
  std::vector<pel::Ref<Table>> ListTableUnit;  // villager rows in table order
  pel::Vec3 PosVillage;
  Unit* UnitOriginal = nullptr;  // villager template (hidden)
  pel::GameObject* World = nullptr;
  pel::GameObject* CanvasVillage = nullptr;
  pel::GameObject* TransformAreaVillage = nullptr;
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

  // -------------------------------------------------------- population --
  Unit* SetUnitNew();
  Unit* PutUnit(Unit* UNITORIGINAL);
  void SetUnitCommon(Unit* UNIT);
  void RemoveUnit(Unit* UNIT);
  // The villager's index in ListUnit, or -1.
  int IndexOf(const Unit* UNIT) const;

  // --------------------------------------------------- footer, counts --
  void CheckFooterVillage();
  std::vector<pel::Ref<Unit>> ListUnitNotNewFace() const;
  int int同格Limit() const;
  int CountUnitRank(int RANK) const;

  // ------------------------------------------ conversations, hostility --
  bool CheckConversation(Unit* UNIT主体, Unit* UNIT接触) const;
  void Check敵対行動(Unit* UNIT);
  void DownHierarchy(Unit* UNIT対象);

  // --------------------------------------------- meat, table, training --
  // The only way meat is spent (a negative INTUSE spends).
  void UseMeat(int INTUSE);
  void SetUnitTable();
  void CheckTableButtonUnit();
  void CheckTableUnitLine();
  int IntParameterPotential(Unit* UNIT) const;
  void Training(Unit* UNIT);

  // --------------------------------------------------- end of the hunt --
  void SwichVillageMode();
};

}  // namespace game
