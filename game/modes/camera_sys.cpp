#include "game/modes/camera_sys.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/loop/clock.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/tween.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/button_sys.h"
#include "game/ui/effect_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

// Zoom: the axis scale with the prey at the hunter's feet, its growth per
// squared metre and its cap; without a prey it stands at the village value.
constexpr float kZoomDefault = 3;
constexpr float kZoomNear = 1.5f;
constexpr float kZoomPerSqrMetre = 1.5f / 125;
constexpr float kZoomMax = 5;
// Seconds of game time the axis takes to turn to a mode's viewing angle.
constexpr float kAxisTurn = 0.5f;
const pel::Vec3 kAxisHunt{20, 1, 0};
const pel::Vec3 kAxisVillage{20, 180, 0};
// Where the villagers are sent: x in [-10, 10]; z in [9, 10] on the ground, 0 home.
constexpr float kSendHalfWidth = 10;
constexpr float kHuntLineNear = 9;
constexpr float kHuntLineFar = 10;
// Evaluation that makes a rank ready for promotion: ranks 0 and 1, ranks 2 and 3.
constexpr int kThresholdLow = 1;
constexpr int kThresholdHigh = 9;
constexpr int kRankTop = 4;
constexpr int kRankLosing = 3;  // the only rank that loses evaluation for a hunt without a catch
// Seconds of real time: the celebration after the return, the name jump and
// the rising effect of a promotion, the notice jump.
constexpr float kCelebrationDelay = 2;
constexpr float kPromotionDelay = 1;
constexpr float kNoticeDelay = 0.5f;

const std::string& RankName(const Manager& m, int rank) {
  static const std::string empty;
  const auto& names = m.CsvSys->ArrayRankName;
  return rank >= 0 && rank < static_cast<int>(names.size()) ? names[static_cast<size_t>(rank)] : empty;
}

int IndexIn(const std::vector<pel::Ref<Unit>>& list, const Unit* u) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Get() == u) return static_cast<int>(i);
  return -1;
}

void Show(const void* component, bool on) { pel::ObjectOf(component)->SetActive(on); }

// The gauge a state's entry sets up: shown or hidden, and the limit mark.
struct GaugeLook {
  bool show = false;
  float limit = 0;
};
GaugeLook GaugeOf(const Unit& u) {
  switch (u.ThisEnumMove) {
    case EnumMove::Observation:
      return {true, (10 - GetParameter(u.ArrayParameter, EnumParameter::Discernment)) * 0.1f};
    case EnumMove::Chase:
      return {true, u.floatStaminaLimit() * 0.1f};
    case EnumMove::Rest:
      return {true, 0.3f};
    default:
      return {};
  }
}

}  // namespace

// ------------------------------------------------------------ axis and zoom --
void CameraSys::LateUpdate() {
  // Frame-rate dependent smoothing: the fraction of the way covered this frame.
  const float t = pel::Clamp01(pel::Time::deltaTime());
  pel::Transform& axis = *AxisTransform;
  if (SlotEnumMode == EnumMode::Village) {
    const pel::Vec3 p = axis.position();
    axis.SetPosition(p + (Manager->VillageMode->PosVillage - p) * t);
  } else if (Unit* u = Manager->HuntMode->SlotUnitSelect.Get()) {
    const Animal* prey = u->SlotAnimal.Get();
    const pel::Vec3 aim = prey ? prey->ThisTransform->position() : u->ThisTransform->position();
    const pel::Vec3 p = axis.position();
    axis.SetPosition(p + (aim - p) * t);
  }
  const pel::Vec3 s = axis.localScale;
  axis.localScale = s + (pel::Vec3{floatZoom, floatZoom, floatZoom} - s) * t;
}

void CameraSys::Zoom() {
  float zoom = kZoomDefault;
  const Unit* u = Manager->HuntMode->SlotUnitSelect.Get();
  const Animal* prey = u ? u->SlotAnimal.Get() : nullptr;
  if (prey) {
    const float d2 = (prey->ThisTransform->position() - u->ThisTransform->position()).SqrMagnitude();
    char line[32];
    std::snprintf(line, sizeof line, "%g", d2);
    pel::Log(line);
    zoom = std::min(d2 * kZoomPerSqrMetre + kZoomNear, kZoomMax);
  }
  floatZoom = zoom;
}

// ---------------------------------------------------------------- selection --
void CameraSys::SetSelectUnit(Unit* UNIT対象) {
  HuntMode& hunt = *Manager->HuntMode;
  hunt.SlotUnitSelect = pel::RefOf(UNIT対象);
  if (!UNIT対象) return;
  hunt.FollowSelectUnit->SlotTransformFollow = pel::RefOf(UNIT対象->ThisTransform);
  hunt.FollowParameter->SlotTransformFollow = pel::RefOf(UNIT対象->ThisPos頭上);
  hunt.FollowParameter->ThisText->SetText(RankName(*Manager, GetParameter(UNIT対象->ArrayParameter, EnumParameter::Rank)));
  // The gauge as the new hunter's current state set it up, not as the last
  // hunter's state left it.
  const GaugeLook gauge = GaugeOf(*UNIT対象);
  UNIT対象->CheckGaugeLimit(gauge.show, gauge.limit);
  // Redrawn for the new selection; a hunter without a prey shows no prey widgets.
  UNIT対象->OutLockAnimal();
  if (UNIT対象->SlotAnimal) UNIT対象->LockAnimal();
}

void CameraSys::ChageSelectUnit(const std::string& CASE) {
  HuntMode& hunt = *Manager->HuntMode;
  if (Unit* current = hunt.SlotUnitSelect.Get()) current->OutLockAnimal();
  Manager->SoundSys->LoopInitialize();
  const std::vector<pel::Ref<Unit>> hunters = hunt.ListUnitHunter();
  const int index = std::max(IndexIn(hunters, hunt.SlotUnitSelect.Get()), 0);
  if (CASE != EnumName(EnumButton::ButtonSwichSelect) || hunters.empty()) return;
  const size_t next = index == 0 ? hunters.size() - 1 : static_cast<size_t>(index - 1);
  SetSelectUnit(hunters[next].Get());
}

// ----------------------------------------------------------- switch to a hunt --
void CameraSys::SetHuntMode() {
  HuntMode& hunt = *Manager->HuntMode;
  VillageMode& village = *Manager->VillageMode;

  Show(hunt.FollowSelectUnit, true);
  village.TransformAreaVillage->SetActive(false);
  village.CanvasVillage->SetActive(false);
  hunt.CanvasHunt->SetActive(true);

  Manager->TextSys->OutTable();
  if (village.ListUnit.size() >= 2) Show(hunt.ButtonSwichSelect, true);
  SlotEnumMode = EnumMode::Hunt;
  if (!village.ListUnit.empty()) SetSelectUnit(village.ListUnit.front().Get());
  pel::Tween::LocalRotateEuler(AxisTransform, kAxisHunt, kAxisTurn);

  // A copy: nothing below may change the hierarchy, but the walk must not care.
  const std::vector<pel::Ref<Unit>> units = village.ListUnit;
  for (const pel::Ref<Unit>& ref : units) {
    Unit* u = ref.Get();
    if (!u) continue;
    u->bool敵対行動済 = false;
    u->boolTraining済 = false;
    const float x = pel::Random::RangeFloat(-kSendHalfWidth, kSendHalfWidth);
    const float z = pel::Random::RangeFloat(kHuntLineNear, kHuntLineFar);
    u->ThisEnumMove = EnumMove::Tween;
    u->Move強制移動({x, 0, z}, EnumMove::Nothing);
    u->SlotTable = nullptr;
  }
  Manager->TextSys->SetTextResult("狩りを開始！");
  hunt.CheckFooterHunt();
}

// --------------------------------------------------------- return to the village --
void CameraSys::SetVillageMode() {
  HuntMode& hunt = *Manager->HuntMode;
  VillageMode& village = *Manager->VillageMode;
  TextSys& text = *Manager->TextSys;
  const bool judged = Manager->boolGameStart;

  pel::Time::SetTimeScale(1);
  floatZoom = kZoomDefault;
  // The hunt's pending unlock of its return button dies with the hunt.
  hunt.TweenFooterHunt.Kill();

  // 3. The catch is paid out.
  if (hunt.intMeatGet > 0) {
    Manager->intMeat += hunt.intMeatGet;
    Manager->NumMeat->SetText(std::to_string(Manager->intMeat));
    text.DOJunptext(Manager->NumMeat, 0);
    hunt.intMeatGet = 0;
  }

  // 4.–7. The village interface back, the hunt's away.
  Show(hunt.FollowSelectUnit, false);
  Show(hunt.FollowParameter, false);
  Show(hunt.ButtonSwichSelect, false);
  village.CanvasVillage->SetActive(true);
  hunt.CanvasHunt->SetActive(false);
  village.TransformAreaVillage->SetActive(true);
  Manager->SoundSys->LoopInitialize();
  SlotEnumMode = EnumMode::Village;
  hunt.SlotUnitSelect = nullptr;
  pel::Tween::LocalRotateEuler(AxisTransform, kAxisVillage, kAxisTurn);

  // 8. Each successful ranked villager changes places with the one above it,
  // one after another in kill order.
  for (const pel::Ref<Unit>& ref : hunt.ListUnitSuccess) {
    Unit* u = ref.Get();
    if (!u || GetParameter(u->ArrayParameter, EnumParameter::Rank) == 0) continue;
    const int p = IndexIn(village.ListUnit, u);
    if (p <= 0) continue;
    pel::Ref<Unit> moved = village.ListUnit[static_cast<size_t>(p)];
    village.ListUnit.erase(village.ListUnit.begin() + p);
    village.ListUnit.insert(village.ListUnit.begin() + (p - 1), moved);
  }

  // 9.–10. Everyone home; on a real return, sorted into success and failure.
  hunt.ListUnitFalse.clear();
  const std::vector<pel::Ref<Unit>> units = village.ListUnit;
  for (const pel::Ref<Unit>& ref : units) {
    Unit* u = ref.Get();
    if (!u) continue;
    u->SlotAnimal = nullptr;
    u->RemoveItem();
    if (pel::Collider* c = u->ThisCollider.Get()) c->SetEnabled(true);
    if (pel::Collider* c = u->ThisColliderHit.Get()) c->SetEnabled(true);
    const float x = pel::Random::RangeFloat(-kSendHalfWidth, kSendHalfWidth);
    u->ThisEnumMove = EnumMove::Tween;
    u->Move強制移動({x, 0, 0}, EnumMove::GoVillage);
    if (!judged) continue;
    const int rank = GetParameter(u->ArrayParameter, EnumParameter::Rank);
    if (rank >= 1 && IndexIn(hunt.ListUnitSuccess, u) < 0) hunt.ListUnitFalse.push_back(ref);
    // A newcomer who went out is a success, caught or not; one with a kill
    // stands twice and is judged twice.
    if (rank == 0) hunt.ListUnitSuccess.push_back(ref);
  }

  // 11. The hunting ground cleared.
  for (const pel::Ref<FollowWorld>& foot : hunt.ListAnimalFoot)
    if (FollowWorld* f = foot.Get()) pel::Destroy(pel::ObjectOf(f));
  hunt.ListAnimalFoot.clear();
  hunt.ListAnimalIgnore.clear();
  for (const pel::Ref<Animal>& animal : hunt.ListAnimal)
    if (Animal* a = animal.Get()) pel::Destroy(pel::ObjectOf(a));
  hunt.ListAnimal.clear();

  if (judged) text.SetTextResult("村へ帰還");
  village.SetUnitTable();

  // 14. Evaluation and promotion, in success order.
  const pel::AudioClip* celebration = nullptr;
  for (const pel::Ref<Unit>& ref : hunt.ListUnitSuccess) {
    Unit* u = ref.Get();
    if (!u) continue;
    celebration = village.ClipCelebration;
    Table* row = u->SlotTable.Get();
    const int r = GetParameter(u->ArrayParameter, EnumParameter::Rank);
    int e = GetParameter(u->ArrayParameter, EnumParameter::Evaluation);
    std::string notice;
    bool check = false;
    if (r <= 1) {
      e = kThresholdLow;
      check = true;
    } else if (r < kRankTop) {
      e += 1;
      if (e >= kThresholdHigh) {
        e = kThresholdHigh;
        check = true;
      } else {
        notice = "獲物獲得！";
      }
    } else {
      notice = "獲物獲得！";
    }
    SetParameter(u->ArrayParameter, EnumParameter::Evaluation, e);
    if (check) {
      if (village.CountUnitRank(r + 1) < village.int同格Limit()) {
        SetParameter(u->ArrayParameter, EnumParameter::Evaluation, 0);
        SetParameter(u->ArrayParameter, EnumParameter::Rank, r + 1);
        notice = "昇格！";
        if (row) {
          row->ThisName->SetText(RankName(*Manager, r + 1));
          text.DOJunptext(row->ThisName, kPromotionDelay);
        }
        Manager->EffectSys->SetEffectParent(u->ThisTransform, Manager->EffectSys->TransEffectUp, kPromotionDelay);
        u->CheckMaterialShirt();
        if (row) row->ThisNum->SetText(std::to_string(IndexIn(village.ListUnit, u) + 1));
      } else {
        notice = "昇格待ち";
      }
    }
    if (row) {
      row->ThisNotice->SetText(notice);
      text.DOJunptext(row->ThisNotice, kNoticeDelay);
    }
    text.CheckEvaluation(u);
  }
  hunt.ListUnitSuccess.clear();
  Manager->SoundSys->PlaySE(celebration, kCelebrationDelay);

  // 16. Rank 3 loses a point for a hunt without a catch, never below 0.
  for (const pel::Ref<Unit>& ref : hunt.ListUnitFalse) {
    Unit* u = ref.Get();
    if (!u || GetParameter(u->ArrayParameter, EnumParameter::Rank) != kRankLosing) continue;
    if (GetParameter(u->ArrayParameter, EnumParameter::Evaluation) <= 0) continue;
    AddParameter(u->ArrayParameter, EnumParameter::Evaluation, -1);
    text.CheckEvaluation(u);
    if (Table* row = u->SlotTable.Get()) row->ThisNotice->SetText("評価DOWN");
  }

  village.CheckFooterVillage();
  Manager->SoundSys->SwichBGM(EnumAnimal::Nothing);
}

}  // namespace game
