/*
 * Keeps the villagers in one ordered list, where position is standing, and changes that order, the
 * meat and the villager table in step. Newcomers are cloned, given parameters and appended at the
 * bottom; a settled quarrel either exiles the lowest ranked villager or moves the loser one place
 * down. Meat changes go through UseMeat, which refreshes the footer buttons but not the table
 * rows, so callers refresh those themselves. Rows may not exist, for instance on a hunt, so a
 * villager's row is looked up through its SlotTable and tested before use.
 */
#include "game/village/village_mode.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/save/save_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/effect_sys.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/villagers/unit.h"

// Sections: population · footer and counts · conversations and hostile acts ·
// meat and the villager table · training · the end of a hunt.

namespace game {

namespace {

constexpr int kCompatibilityGroups = 5;       // temperaments 0..4
constexpr float kTurnSpread = 45;             // degrees either side of facing the camera
constexpr float kSpawnHalfWidth = 10;         // units either side of the village's axis
constexpr float kExileDelay = 2.5f;           // seconds of real time
constexpr float kExileDistance = 100;         // units beyond the village point
constexpr float kWalkInDistance = 5;          // units in front of the village point
constexpr float kLineDepth = 12.5f;           // canvas units of the separator line under its row
constexpr float kRowMoveTime = 1.0f;          // seconds of real time for a row moving down
constexpr float kTrainingEffectDelay = 1.0f;  // seconds of real time
constexpr int kTrainableMax = 9;              // a slot holds one digit

int Param(const Unit* u, EnumParameter p) { return GetParameter(u->ArrayParameter, p); }

// A building past the end of the level array counts as level 0, not built.
int Level(const CsvSys& csv, EnumBuild b) {
  const size_t i = static_cast<size_t>(ToInt(b));
  return i < csv.ArrayBuildFlag.size() ? csv.ArrayBuildFlag[i] : 0;
}

std::string NameOf(const void* component) {
  pel::GameObject* o = pel::ObjectOf(component);
  return o ? o->name : std::string();
}

// Replaces the first occurrence only, which is enough for texts that hold a mark once.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// --------------------------------------------------------------- population --
Unit* VillageMode::SetUnitNew() {
  // The parameters must be filled in before SetUnitCommon, which reads the hair style, rank and
  // temperament to dress the villager.
  Unit* unit = PutUnit(UnitOriginal);
  ParameterArray& p = unit->ArrayParameter;
  SetParameter(p, EnumParameter::Dash, 0);
  SetParameter(p, EnumParameter::Discernment, 0);
  SetParameter(p, EnumParameter::Stamina, 0);
  // The upper bound is not drawn: 5 groups give 0 to 4, and the hair style below is a valid index
  // into the renderer array.
  SetParameter(p, EnumParameter::Compatibility, pel::Random::RangeInt(0, kCompatibilityGroups));
  SetParameter(p, EnumParameter::HairStyle, pel::Random::RangeInt(0, static_cast<int>(unit->ArrayRendererHair.size())));
  SetParameter(p, EnumParameter::Rank, 0);
  SetUnitCommon(unit);
  return unit;
}

Unit* VillageMode::PutUnit(Unit* UNITORIGINAL) {
  pel::GameObject* original = pel::ObjectOf(UNITORIGINAL);
  original->SetActive(false);  // the clone starts inactive
  Unit* unit = pel::Clone(UNITORIGINAL, World);
  pel::GameObject* object = pel::ObjectOf(unit);
  object->name = original->name;
  unit->ArrayParameter = NewParameterArray();
  // 180 degrees plus or minus 45 gives a yaw between 135 and 225.
  const float yaw = 180 + pel::Random::RangeFloat(-kTurnSpread, kTurnSpread);
  object->transform.localRotation = pel::Euler(0, yaw, 0);
  object->transform.localPosition = {pel::Random::RangeFloat(-kSpawnHalfWidth, kSpawnHalfWidth), 0, 0};
  object->SetActive(true);
  return unit;
}

void VillageMode::SetUnitCommon(Unit* UNIT) {
  // A newcomer joins at the bottom of the hierarchy. It is added before the naming below, so that
  // the list's size is already its own place, counted from 1.
  ListUnit.push_back(pel::RefOf(UNIT));
  // "Unit" and its position; after an exile that name can still be worn by an
  // older villager, and then the next free number is taken, so that a name
  // always tells one villager.
  size_t number = ListUnit.size();
  // UNIT is in the list itself and must be left out of the search. Example: Unit1, Unit2 and Unit3
  // live here and Unit2 is exiled; the next newcomer makes the size 3 again, Unit3 is taken, so it
  // becomes Unit4.
  auto taken = [&](const std::string& name) {
    for (const pel::Ref<Unit>& r : ListUnit)
      if (const Unit* u = r.Get(); u && u != UNIT && pel::ObjectOf(u)->name == name) return true;
    return false;
  };
  while (taken("Unit" + std::to_string(number))) ++number;
  pel::ObjectOf(UNIT)->name = "Unit" + std::to_string(number);
  UNIT->floatTimeCheck = pel::Random::RangeFloat(5, 7);
  // The state is set directly, not through ChangeEnumMove, so the newcomer does not turn first: it
  // walks the way it already faces until floatTimeCheck has passed, and only then looks for its
  // spot.
  UNIT->ThisEnumMove = EnumMove::GoVillage;
  UNIT->AnimatorInitialize();
  UNIT->ThisAnimator->SetBool("移動中", true);
  UNIT->ThisAnimator->SetBool("ダッシュ中", true);
  UNIT->floatStamina = 0;
  UNIT->CheckMaterialShirt();
  const int style = Param(UNIT, EnumParameter::HairStyle);
  // The styles not chosen are destroyed, not hidden, so this villager cannot change its hair
  // later. The array keeps its length, and HairStyle stays a valid index for CheckMaterial.
  for (int i = 0; i < static_cast<int>(UNIT->ArrayRendererHair.size()); ++i) {
    pel::MeshRenderer* hair = UNIT->ArrayRendererHair[static_cast<size_t>(i)].Get();
    if (!hair) continue;
    if (i == style)
      pel::ObjectOf(hair)->SetActive(true);
    else
      pel::Destroy(pel::ObjectOf(hair));
  }
  UNIT->CheckMaterial();
}

// An exile has two stages. At once the villager leaves the hierarchy, its row is marked and it
// starts walking away; after kExileDelay its object is destroyed and the sound and message follow.
// Until then pointers to the villager remain usable, which Check敵対行動 relies on.
void VillageMode::RemoveUnit(Unit* UNIT) {
  pel::Ref<Table> row = UNIT->SlotTable;
  if (Table* t = row.Get()) {
    t->ThisNum->SetText("-");
    t->SetNotice("追放");
    t->ThisRamp->enabled = false;
    pel::ObjectOf(t->ThisButton)->SetActive(false);
  }
  // From here on IndexOf gives -1 for the villager, and the rank counts, the footer and the place
  // numbers no longer include it.
  ListUnit.erase(
      std::remove_if(ListUnit.begin(), ListUnit.end(), [UNIT](const pel::Ref<Unit>& r) { return r.Get() == UNIT; }),
      ListUnit.end());
  // Gone colliders also stop the walk away from re-enabling them on arrival.
  pel::Scene& scene = pel::Scene::Current();
  if (pel::Collider* c = UNIT->ThisCollider.Get()) scene.DestroyComponent(c);
  if (pel::Collider* c = UNIT->ThisColliderHit.Get()) scene.DestroyComponent(c);
  UNIT->Move強制移動({PosVillage.x, PosVillage.y, PosVillage.z - kExileDistance}, EnumMove::GoVillage);

  // The row may be gone by then (a hunt started): the villager still goes.
  const pel::Ref<Unit> unit = pel::RefOf(UNIT);
  // The rank name is read now, because the villager may no longer exist when the delayed call
  // runs.
  const std::string rankName = Entry(Manager->CsvSys->ArrayRankName, Param(UNIT, EnumParameter::Rank));
  game::Manager* m = Manager;
  // Row and villager are captured as references and tested on arrival, since either can be gone by
  // then.
  pel::DelayedCall(kExileDelay, [m, unit, row, rankName] {
    if (Table* t = row.Get()) {
      pel::ObjectOf(t->ThisBack)->SetActive(true);
      t->ThisBack->color = {0, 0, 0, 1};
    }
    if (Unit* u = unit.Get()) pel::Destroy(pel::ObjectOf(u));
    m->SoundSys->PlaySE(m->TutorialSys->ClipTutorialNew, 0);
    m->TextSys->SetTextResult(rankName + "を村から追放");
  });
  CheckFooterVillage();
}

int VillageMode::IndexOf(const Unit* UNIT) const {
  // Without this test a null UNIT would match an entry whose villager has been destroyed, as that
  // reads as null too.
  if (!UNIT) return -1;
  for (size_t i = 0; i < ListUnit.size(); ++i)
    if (ListUnit[i].Get() == UNIT) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------- footer, counts --
void VillageMode::CheckFooterVillage() {
  const int meat = Manager->intMeat;
  const int count = static_cast<int>(ListUnit.size());
  TutorialSys* tutorial = Manager->TutorialSys;

  // Recruiting needs one meat and room among the villagers of rank 0. With the meeting place at
  // level 1 the limit is 2, so a second newcomer may join but not a third.
  const bool recruit = meat >= 1 && CountUnitRank(0) < int同格Limit();
  ButtonAddUnit->Active(recruit);
  if (recruit) tutorial->SetTutorial(EnumTutorial::AddUnit);

  const std::vector<int32_t>& flags = Manager->CsvSys->ArrayTutorialFlag;
  const size_t buildPage = static_cast<size_t>(ToInt(EnumTutorial::Build));
  const bool buildSeen = buildPage < flags.size() && flags[buildPage] != 0;
  // Meat matters only until the build page has been shown; after that two villagers are enough to
  // keep the button open.
  const bool build = count >= 2 && (buildSeen || meat >= 1);
  ButtonBuild->Active(build);
  if (build && !buildSeen) tutorial->SetTutorial(EnumTutorial::Build);

  const bool hunt = count >= 1;
  ButtonHunt->Active(hunt);
  if (hunt) tutorial->SetTutorial(EnumTutorial::HuntMode);
}

// Keeps the order of ListUnit, so the last entry is the lowest placed villager that has a rank.
// Check敵対行動 depends on this.
std::vector<pel::Ref<Unit>> VillageMode::ListUnitNotNewFace() const {
  std::vector<pel::Ref<Unit>> out;
  for (const pel::Ref<Unit>& r : ListUnit)
    if (const Unit* u = r.Get(); u && Param(u, EnumParameter::Rank) != 0) out.push_back(r);
  return out;
}

// Unbuilt, the meeting place allows one villager of a rank; each level adds one, so level 3 allows
// four.
int VillageMode::int同格Limit() const { return Level(*Manager->CsvSys, EnumBuild::MeetingPlace) + 1; }

int VillageMode::CountUnitRank(int RANK) const {
  return static_cast<int>(std::count_if(ListUnit.begin(), ListUnit.end(), [RANK](const pel::Ref<Unit>& r) {
    const Unit* u = r.Get();
    return u && Param(u, EnumParameter::Rank) == RANK;
  }));
}

// ------------------------------------------- conversations, hostile acts --
bool VillageMode::CheckConversation(Unit* UNIT主体, Unit* UNIT接触) const {
  // The tests run from cheap refusals to the quarrel rules. Someone already talking, or of rank 0,
  // is refused; equal temperaments may talk at once; different ones lead to a quarrel, which must
  // pass all the tests that follow.
  auto inConversation = [](const Unit* u) { return u && u->ThisEnumMove == EnumMove::Conversation; };
  if (inConversation(UNIT主体) || inConversation(UNIT接触)) return false;
  if (Param(UNIT主体, EnumParameter::Rank) == 0 || Param(UNIT接触, EnumParameter::Rank) == 0) return false;
  if (Param(UNIT主体, EnumParameter::Compatibility) == Param(UNIT接触, EnumParameter::Compatibility)) return true;
  // Check敵対行動 sets this flag on the higher villager, which then starts no further quarrel while it
  // stays set.
  if (UNIT主体->bool敵対行動済) return false;
  const int self = IndexOf(UNIT主体);
  const int other = IndexOf(UNIT接触);
  // Someone no longer in the village (walking away after an exile) quarrels with nobody.
  if (self < 0 || other < 0) return false;
  // The one who starts must stand above the other and also have the greater rank. Place 1 with
  // rank 3 may challenge place 4 with rank 2, but not another of rank 3.
  if (self > other) return false;
  if (Param(UNIT主体, EnumParameter::Rank) <= Param(UNIT接触, EnumParameter::Rank)) return false;
  if (other - 1 >= 0 && inConversation(ListUnit[static_cast<size_t>(other - 1)].Get())) return false;
  const int count = static_cast<int>(ListUnit.size());
  if (other + 1 >= count - 1) return true;
  return !inConversation(ListUnit[static_cast<size_t>(other + 1)].Get());
}

void VillageMode::Check敵対行動(Unit* UNIT) {
  Unit* partner = UNIT->SlotUnit.Get();
  if (!partner) return;  // the partner left first: nothing to settle
  pel::Log(NameOf(UNIT) + "/" + NameOf(partner));
  // A smaller index means a higher standing, whichever of the two made the call.
  const bool unitHigher = IndexOf(UNIT) < IndexOf(partner);
  Unit* higher = unitHigher ? UNIT : partner;
  Unit* lower = unitHigher ? partner : UNIT;

  const std::vector<pel::Ref<Unit>> ranked = ListUnitNotNewFace();
  const Unit* lowest = ranked.empty() ? nullptr : ranked.back().Get();
  // Only the last of the ranked villagers can be exiled; others lose a place instead. If nobody
  // has a rank, lowest is null and cannot match.
  if (lower == lowest) {
    const int fire = Level(*Manager->CsvSys, EnumBuild::FirePlace);
    // Places are counted from 1 here. With the fireplace at level 2, a winner at index 1 is in
    // place 2 and lets the loser stay; a winner at index 2 is in place 3 and drives it out.
    if (IndexOf(higher) + 1 > fire) {
      RemoveUnit(lower);
      Manager->TutorialSys->SetTutorial(EnumTutorial::Exile);
    } else if (Table* row = higher->SlotTable.Get()) {
      row->SetNotice("追放しない");
    }
  } else if (Param(lower, EnumParameter::Rank) != 0) {
    DownHierarchy(lower);
  }

  higher->bool敵対行動済 = true;
  higher->ThisAnimator->SetTrigger("Action");
  Manager->SoundSys->PlaySE(ClipVoiceAnger, 0);
  higher->ChangeEnumMove(EnumMove::GoVillage);

  // Emptying both slots keeps the partner from settling the same quarrel again. A loser that stays
  // finds its slot empty in its next conversation step and goes to the village by itself.
  UNIT->SlotUnit.Reset();
  partner->SlotUnit.Reset();
  CheckTableUnitLine();
}

// Trades places with the villager directly below, in the hierarchy and, if both rows exist, in the
// table. The hierarchy changes even when no table is open.
void VillageMode::DownHierarchy(Unit* UNIT対象) {
  const int i = IndexOf(UNIT対象);
  if (i < 0 || i + 1 >= static_cast<int>(ListUnit.size())) return;  // nobody below to change places with
  Unit* below = ListUnit[static_cast<size_t>(i + 1)].Get();

  Table* row = UNIT対象->SlotTable.Get();
  Table* belowRow = below ? below->SlotTable.Get() : nullptr;
  if (row && belowRow) {
    pel::Transform& t = pel::ObjectOf(row)->transform;
    // The order among siblings changes at once, while the row itself slides to the position its
    // lower neighbour holds now.
    t.SetSiblingIndex(t.GetSiblingIndex() + 1);
    pel::RectTransform* rect = row->ThisRectTransform;
    const pel::Vec2 to = belowRow->ThisRectTransform->anchoredPosition;
    pel::Tween::Value(
        0, 1, kRowMoveTime,
        [rect, from = rect->anchoredPosition, to](float k) { rect->anchoredPosition = from + (to - from) * k; })
        .SetLink(pel::ObjectOf(row))
        .SetRealTime();
    // With i = 2 the villager below moves up and shows 3, and this one shows 4.
    belowRow->ThisNum->SetText(std::to_string(i + 1));
    row->ThisNum->SetText(std::to_string(i + 2));

    row->SetNotice("地位DOWN");
    // The one who moved up has just regained a place, so an older notice of a fall no longer
    // holds.
    if (belowRow->ThisNotice->Text() == "地位DOWN") belowRow->ThisNotice->SetText("");

    // The row list stays in table order, as the table shows it.
    auto a = std::find(ListTableUnit.begin(), ListTableUnit.end(), row);
    auto b = std::find(ListTableUnit.begin(), ListTableUnit.end(), belowRow);
    if (a != ListTableUnit.end() && b != ListTableUnit.end()) std::iter_swap(a, b);
  }

  std::swap(ListUnit[static_cast<size_t>(i)], ListUnit[static_cast<size_t>(i + 1)]);
  Manager->TutorialSys->SetTutorial(EnumTutorial::DownHierarchy);
}

// ----------------------------------------------- meat and the villager table --
void VillageMode::UseMeat(int INTUSE) {
  // The footer check must follow the change, since recruiting and building depend on the new
  // amount.
  Manager->intMeat += INTUSE;
  Manager->NumMeat->SetText(std::to_string(Manager->intMeat));
  Manager->TextSys->DOJunptext(Manager->NumMeat, 0);
  CheckFooterVillage();
}

void VillageMode::SetUnitTable() {
  // Rows come first: the line and the buttons find them through each villager's SlotTable.
  for (const pel::Ref<Unit>& r : ListUnit)
    if (Unit* u = r.Get()) Manager->TextSys->SetTable(u);
  CheckTableUnitLine();
  CheckFooterVillage();
  CheckTableButtonUnit();
}

void VillageMode::CheckTableButtonUnit() {
  const CsvSys& csv = *Manager->CsvSys;
  const int training = Level(csv, EnumBuild::TrainingPlace);
  for (const pel::Ref<Unit>& r : ListUnit) {
    Unit* u = r.Get();
    Table* row = u ? u->SlotTable.Get() : nullptr;
    if (!row) continue;  // no table on a hunt
    const int rank = Param(u, EnumParameter::Rank);
    std::string label;
    bool enabled = false;
    // The first obstacle found gives the label. Training costs as much meat as the rank and needs
    // a training place of at least that level, so rank 3 needs level 3 and 3 meat.
    if (rank > training) {
      label = Replace("<size=75%>#BUILD#の\nレベル不足</size>", "#BUILD#",
                      Entry(csv.ArrayBuildName, ToInt(EnumBuild::TrainingPlace)));
    } else if (Manager->intMeat < rank) {
      label = "肉不足";
    } else if (u->boolTraining済) {
      label = "訓練済";
    } else if (IntParameterPotential(u) < 0) {
      label = "<size=75%>このランクの\n上限です</size>";
    } else {
      label = "訓練" + Replace("\n<size=75%>肉を</size>#NUM#<size=75%>消費</size>", "#NUM#", std::to_string(rank));
      enabled = true;
    }
    ButtonSys* button = row->ThisButton;
    // Without a rank or a training place the button is hidden, and the label worked out above is
    // not used.
    if (rank != 0 && training != 0) {
      button->ThisText->SetText(label);
      button->Active(enabled);
      pel::ObjectOf(button)->SetActive(true);
    } else {
      pel::ObjectOf(button)->SetActive(false);
    }
  }
}

void VillageMode::CheckTableUnitLine() {
  const int fire = Level(*Manager->CsvSys, EnumBuild::FirePlace);
  const int count = static_cast<int>(ListUnit.size());
  pel::GameObject* line = &RectTableUnitLine->gameObject();
  // The line goes under the row in place `fire`, and only if someone stands below it. With level 2
  // and five villagers that is index 1; with level 5 and five villagers there is no line.
  Unit* last = fire != 0 && fire <= count - 1 ? ListUnit[static_cast<size_t>(fire - 1)].Get() : nullptr;
  Table* row = last ? last->SlotTable.Get() : nullptr;
  if (!row) {
    line->SetActive(false);
    return;
  }
  // As a child of the row the line moves along with it, so after a change of order this method
  // must run again to put it under the right row.
  RectTableUnitLine->transform().SetParent(&pel::ObjectOf(row)->transform, false);
  RectTableUnitLine->SetOffsets({0, -kLineDepth}, {0, 0});
  line->SetActive(true);
}

// What is left of the rank's allowance: rank 2 allows 3 * 2 + 6 = 12, and values of 3, 4 and 2
// leave 3.
int VillageMode::IntParameterPotential(Unit* UNIT) const {
  const int sum =
      Param(UNIT, EnumParameter::Dash) + Param(UNIT, EnumParameter::Discernment) + Param(UNIT, EnumParameter::Stamina);
  return 3 * Param(UNIT, EnumParameter::Rank) + 6 - sum;
}

// ----------------------------------------------------------------- training --
void VillageMode::Training(Unit* UNIT) {
  // The price is the villager's rank, the same number the button shows.
  UseMeat(-Param(UNIT, EnumParameter::Rank));
  UNIT->boolTraining済 = true;
  std::vector<EnumParameter> candidates;
  // Values at 9 are left out. Besides filling one digit, this keeps Stamina below 10, where
  // floatStaminaLimit would divide by zero.
  for (EnumParameter p : {EnumParameter::Dash, EnumParameter::Discernment, EnumParameter::Stamina})
    if (Param(UNIT, p) <= kTrainableMax - 1) candidates.push_back(p);
  if (!candidates.empty()) {
    const EnumParameter raised =
        candidates[static_cast<size_t>(pel::Random::RangeInt(0, static_cast<int>(candidates.size())))];
    AddParameter(UNIT->ArrayParameter, raised, 1);
    Manager->EffectSys->SetEffectParent(UNIT->ThisTransform, Manager->EffectSys->TransEffectUp, kTrainingEffectDelay);
    if (Table* row = UNIT->SlotTable.Get())
      row->SetNotice(Entry(Manager->CsvSys->ArrayParameterName, ToInt(raised)) + "UP!");
    UNIT->Move強制移動({PosVillage.x, PosVillage.y, PosVillage.z - kWalkInDistance}, EnumMove::GoVillage);
    Manager->SoundSys->PlaySE(ClipUpParameter, kTrainingEffectDelay);
    // Saved after the payment, the training mark and the raised value are all in place.
    Manager->SaveSys->Save();
  }
  // The whole table is refreshed, because the meat just spent may now be missing for other
  // villagers.
  CheckTableButtonUnit();
}

// ---------------------------------------------------------- end of the hunt --
void VillageMode::SwichVillageMode() {
  // A villager's step may ask again once the game is home: pay out, promote
  // and save only once.
  if (Manager->CameraSys->SlotEnumMode != EnumMode::Hunt) return;
  // OutLockAnimal does nothing for a villager that is not selected, so it is called on the
  // selected one to take the prey markers away.
  if (Unit* selected = Manager->HuntMode->SlotUnitSelect.Get()) selected->OutLockAnimal();
  Manager->CameraSys->SetVillageMode();
  Manager->SaveSys->Save();
}

}  // namespace game
