/*
 * Fills the building table, where meat buys building levels, and shows the village's building
 * objects to match those levels. Levels live in CsvSys's ArrayBuildFlag, with 0 for not built, and
 * the same enum value indexes the CSV arrays, the objects and the table rows. SetBuildTable must
 * run before rows can be filled; afterwards UpBuild raises a level, pays for it and refreshes the
 * rows. The meat left and the unlock levels decide which buttons work.
 */
#include "game/village/build_sys.h"

#include <string>

#include "engine/loop/clock.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/effect_sys.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/village/village_mode.h"

namespace game {

namespace {

constexpr float kAppearDelay = 0.5f;  // seconds of game time: a new building waits for the table to close
constexpr float kUnbuiltAlpha = 0.5f;

// An index past the end gives a shared default value, so a CSV array that is too short reads as
// level 0, cost 0 or an empty text.
template <class T>
const T& Entry(const std::vector<T>& array, EnumBuild b) {
  static const T none{};
  const size_t i = static_cast<size_t>(ToInt(b));
  return i < array.size() ? array[i] : none;
}

// The search resumes behind the inserted text, so a replacement that contains the mark itself is
// not replaced again. The mark must not be empty.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

bool IsBuilding(EnumBuild b) { return b != EnumBuild::Nothing; }

}  // namespace

void BuildSys::SetBuildTable() {
  TextSys& text = *Manager->TextSys;
  // Rows left behind would shift every index by one.
  text.RemoveAllTableCommon();
  pel::Time::SetTimeScale(0);
  // Entry 0 is an empty reference for Nothing, so that a row's index equals its building's enum
  // value.
  text.ListTableCommon.emplace_back();
  pel::GameObject* container = pel::ObjectOf(text.TableCommon)->parentObject();
  for (EnumBuild b : EnumValues<EnumBuild>()) {
    if (!IsBuilding(b)) continue;
    Table* row = pel::Clone(text.TableCommon, container);
    pel::GameObject* object = pel::ObjectOf(row);
    object->transform.localScale = pel::Vec3::One();
    // The row must be in the list before CheckTable runs, which finds it there by index and would
    // otherwise return without filling it.
    text.ListTableCommon.push_back(pel::RefOf(row));
    pel::ObjectOf(row->ThisButton)->name = std::string(EnumName(b));
    CheckTable(b);
    object->SetActive(true);
  }
  TransBoxBuild->SetActive(true);
  CheckTableButtonBuild();
}

void BuildSys::CheckTable(EnumBuild ENUM) {
  const CsvSys& csv = *Manager->CsvSys;
  const std::vector<pel::Ref<Table>>& rows = Manager->TextSys->ListTableCommon;
  const size_t i = static_cast<size_t>(ToInt(ENUM));
  Table* row = i < rows.size() ? rows[i].Get() : nullptr;
  if (!row) return;  // the building table is not open
  const int level = Entry(csv.ArrayBuildFlag, ENUM);
  row->ThisName->SetText(Entry(csv.ArrayBuildName, ENUM) + " <size=75%>Lv." + std::to_string(level) + "</size>");
  std::string description = Entry(csv.ArrayBuildDis1, ENUM);
  if (level != 0) {
    std::string second = Entry(csv.ArrayBuildDis2, ENUM);
    // Only the first kind of mark found is replaced. At level 2, #INDEX# becomes 2, #INDEX+1#
    // becomes 3 and #RANK# the rank name at index 2.
    if (second.find("#INDEX#") != std::string::npos) {
      second = ReplaceAll(second, "#INDEX#", std::to_string(level));
    } else if (second.find("#INDEX+1#") != std::string::npos) {
      second = ReplaceAll(second, "#INDEX+1#", std::to_string(level + 1));
    } else if (second.find("#RANK#") != std::string::npos) {
      second = ReplaceAll(
          second, "#RANK#",
          level < static_cast<int>(csv.ArrayRankName.size()) ? csv.ArrayRankName[static_cast<size_t>(level)] : "");
      second = ReplaceAll(second, "#新入り#", csv.ArrayRankName.empty() ? "" : csv.ArrayRankName[0]);
    }
    description += "\n" + second;
  }
  row->ThisEvaluation->SetText(description);
}

void BuildSys::CheckTableButtonBuild() {
  const CsvSys& csv = *Manager->CsvSys;
  const std::vector<pel::Ref<Table>>& rows = Manager->TextSys->ListTableCommon;
  for (EnumBuild b : EnumValues<EnumBuild>()) {
    if (!IsBuilding(b)) continue;
    const size_t i = static_cast<size_t>(ToInt(b));
    Table* row = i < rows.size() ? rows[i].Get() : nullptr;
    if (!row) continue;
    const int level = Entry(csv.ArrayBuildFlag, b);
    const int cost = CostNext(b);
    const std::string costText = "\n<size=75%>肉を</size>" + std::to_string(cost) + "<size=75%>消費</size>";
    std::string label;
    if (level != 0) {
      label = "アップ\nグレード" + costText;
      row->ThisBack->color = {0, 0, 0, 1};
    } else {
      label = "建造" + costText;
      row->ThisBack->color = {0, 0, 0, kUnbuiltAlpha};
    }
    bool enabled = false;
    // A level equal to the unlock value can still rise: with unlock 2, level 2 may go to 3, and
    // then the building is closed. This is tested before the meat, so a closed building does not
    // read as short of meat.
    if (level > Entry(csv.ArrayBuildUnlock, b)) {
      label = level == kBuildLevelMax ? "上限に\n達しました" : "開発中";
    } else if (Manager->intMeat < cost) {
      label = "肉不足" + costText;
    } else {
      enabled = true;
    }
    ButtonSys* button = row->ThisButton;
    button->ThisText->SetText(label);
    button->Active(enabled);
    pel::ObjectOf(button)->SetActive(true);
  }
}

void BuildSys::UpBuild(EnumBuild ENUM) {
  CsvSys& csv = *Manager->CsvSys;
  const size_t i = static_cast<size_t>(ToInt(ENUM));
  if (!IsBuilding(ENUM) || i >= csv.ArrayBuildFlag.size()) return;
  const int level = ++csv.ArrayBuildFlag[i];
  CheckTable(ENUM);
  // The level is already raised, so this equals what CostNext gave before: from level 2 with an
  // adjustment of 1, CostNext said 2 + 1 + 1 = 4, and now 3 + 1 = 4 is paid. UseMeat adds its
  // argument, hence the minus.
  Manager->VillageMode->UseMeat(-(level + Entry(csv.ArrayBuildCost調整, ENUM)));
  const std::string& name = Entry(csv.ArrayBuildName, ENUM);
  if (level == 1) {
    Manager->TextSys->SetTextResult(name + "が建造されました！");
    pel::GameObject* building = i < ArrayTransBuild.size() ? ArrayTransBuild[i] : nullptr;
    EffectSys* effects = Manager->EffectSys;
    // Game time: the open table holds the clock, so it shows once the table is closed.
    pel::DelayedCall(
        kAppearDelay,
        [building, effects] {
          building->SetActive(true);
          effects->SetEffectParent(&building->transform, effects->TransEffectBuild, 0);
        },
        false);
  } else {
    Manager->TextSys->SetTextResult(name + "がアップグレードしました！");
  }
  // Runs after the payment, because less meat can close the buttons of other buildings too.
  CheckTableButtonBuild();
  Manager->SoundSys->PlaySE(Manager->VillageMode->ClipCelebration, 0);
}

void BuildSys::SetBuildObject() {
  const CsvSys& csv = *Manager->CsvSys;
  for (EnumBuild b : EnumValues<EnumBuild>()) {
    if (!IsBuilding(b)) continue;
    ArrayTransBuild[static_cast<size_t>(ToInt(b))]->SetActive(Entry(csv.ArrayBuildFlag, b) != 0);
  }
}

int BuildSys::CostNext(EnumBuild ENUM) const {
  const CsvSys& csv = *Manager->CsvSys;
  return Entry(csv.ArrayBuildFlag, ENUM) + Entry(csv.ArrayBuildCost調整, ENUM) + 1;
}

}  // namespace game
