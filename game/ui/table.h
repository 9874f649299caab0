// Table: one row of a scrolling table; the same row type serves the villager
// table and the common table (buildings, hunting grounds).
#pragma once
#include <string>

#include "engine/core/ref.h"

namespace pel {
class Image;
class Label;
class RectTransform;
}  // namespace pel

namespace game {

class Unit;
class ButtonSys;
class Manager;

class Table {
 public:
  pel::Ref<Unit> SlotUnit;  // villager table only
  pel::Image* ThisBack = nullptr;
  pel::Image* ThisRamp = nullptr;  // the indicator lamp
  pel::Label* ThisNum = nullptr;
  pel::Label* ThisName = nullptr;
  pel::Label* ThisEvaluation = nullptr;
  pel::Label* ThisNotice = nullptr;
  ButtonSys* ThisButton = nullptr;
  pel::RectTransform* ThisRectTransform = nullptr;
  game::Manager* Manager = nullptr;

  // Shows TEXT as a jumping notice on this villager row and scrolls the
  // villager table to the row (0.5 s of game time).
  void SetNotice(const std::string& TEXT);
};

}  // namespace game
