// TextSys: the result banner and its queue, the per-character jump of a
// label, floating texts over world objects, the pop-in scales, the villager
// rows and the removal of the common rows, and the line-break rule of
// descriptions.
//
// Every tween started here runs on real time, so banners and jumps keep their
// pace at any time scale; only the scroll of Table::SetNotice and the timed
// destruction of floating texts follow game time.
#pragma once
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace pel {
class Label;
class Transform;
}  // namespace pel

namespace game {

class FollowUi;
class Table;
class Unit;
class Manager;

class TextSys {
 public:
  FollowUi* FollowText = nullptr;  // template of a floating text (hidden)
  Table* TableCommon = nullptr;    // template row of the common table (hidden)
  std::vector<pel::Ref<Table>> ListTableCommon;
  pel::Label* TextResult = nullptr;  // its parent object is the banner panel
  std::vector<std::string> ListStringResult;  // element 0 is on screen
  game::Manager* Manager = nullptr;

  // Queues a result message; an equal one already queued is dropped.
  void SetTextResult(const std::string& TEXT);
  // Opens the banner with TEXT (the queue calls it).
  void ShowResult(const std::string& TEXT);
  // Builds, registers and returns UNIT's row of the villager table.
  Table* SetTable(Unit* UNIT);
  // Rewrites the evaluation column of UNIT's row.
  void CheckEvaluation(Unit* UNIT);
  // Removes every villager row (the separator line survives).
  void OutTable();
  // Removes every row of the common table.
  void RemoveAllTableCommon();
  // Jumps the label's characters in after FLOAT遅延 seconds, 0.07 s apart;
  // returns the start delay of the last character (0 for no characters).
  float DOJunptext(pel::Label* TEXTMESH, float FLOAT遅延);
  // Pops the object in: scale 0 at once, back to 1 over 0.5 s after the delay.
  void DOScale(pel::Transform* TRANS, float FLOAT遅延);
  // The same on the vertical scale alone.
  void DOScaleY(pel::Transform* TRANS, float FLOAT遅延);
  // A floating text over TRANS追従 that jumps in and is destroyed 1.5 s of
  // game time after its last character starts.
  FollowUi* SetFollowText(pel::Transform* TRANS追従, const std::string& TEXT, float FLOAT遅延);
  // A line break after every "。" and "！"; trailing white space removed.
  static std::string Change改行(const std::string& TEXT);
};

}  // namespace game
