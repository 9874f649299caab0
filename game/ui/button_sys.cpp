#include "game/ui/button_sys.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/log.h"
#include "engine/loop/clock.h"
#include "engine/platform/share_capture.h"
#include "engine/scene/scene.h"
#include "engine/store/data_dir.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/animals/animal.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/save/save_sys.h"
#include "game/ui/sound_sys.h"
#include "game/ui/store_link.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

constexpr float kDisabledAlpha = 0.5f;
constexpr float kPopDelay = 0.5f;      // seconds of real time
constexpr float kFastForward = 10.0f;  // time scale
constexpr float kTestSpeed = 5.0f;     // time scale
constexpr float kShareWait = 1.0f;     // seconds of real time between capture and share sheet
constexpr float kWalkInDistance = 5;   // units in front of the village point, where a recruit walks

}  // namespace

void ButtonSys::Active(bool BOOL) {
  pel::Log(pel::ObjectOf(this)->name);
  ThisButton->enabled = BOOL;
  ThisCanvasGroup->alpha = BOOL ? 1.0f : kDisabledAlpha;
}

// ------------------------------------------------------------- tap dispatch --
namespace {

// What one tap sees: the button, its object, its name and the manager.
struct Tap {
  ButtonSys& button;
  pel::GameObject& object;
  const std::string& name;
  game::Manager& m;
  bool hunting() const { return m.CameraSys->SlotEnumMode == EnumMode::Hunt; }
};

using Clip = const pel::AudioClip* (*)(const Tap&);

// One row of the dispatch: the first row whose match holds decides the
// clip, the action and whether the button pops. A hunt-only row matched
// while no hunt runs does nothing at all.
struct DispatchRow {
  bool (*match)(const Tap&);
  Clip clip;
  void (*action)(const Tap&);
  bool pop;
  bool huntOnly;
};

template <EnumButton B>
bool Named(const Tap& t) {
  return t.name == EnumName(B);
}
// Nothing is neither a building nor a hunting ground.
template <class E>
std::optional<E> MemberNamed(const Tap& t) {
  std::optional<E> e = EnumParse<E>(t.name);
  if (e && *e == E::Nothing) return std::nullopt;
  return e;
}
Table* VillagerRowOf(const Tap& t) {
  pel::GameObject* parent = t.object.parentObject();
  Table* row = parent ? parent->GetComponent<Table>() : nullptr;
  if (!row) return nullptr;
  const auto& rows = t.m.VillageMode->ListTableUnit;
  return std::find(rows.begin(), rows.end(), row) != rows.end() ? row : nullptr;
}

const pel::AudioClip* ClipTap(const Tap& t) { return t.m.SoundSys->ClipTap; }
const pel::AudioClip* ClipSwichMode(const Tap& t) { return t.m.SoundSys->ClipSwichMode; }
const pel::AudioClip* ClipClose(const Tap& t) { return t.m.SoundSys->ClipClose; }
const pel::AudioClip* ClipFast(const Tap& t) { return t.m.SoundSys->ClipFast; }
const pel::AudioClip* ClipAddUnit(const Tap& t) { return t.m.VillageMode->ClipAddUnit; }
const pel::AudioClip* ClipTraining(const Tap& t) { return t.m.VillageMode->ClipTraining; }
const pel::AudioClip* ClipBuild(const Tap& t) { return t.m.BuildSys->ClipBuild; }
const pel::AudioClip* NoClip(const Tap&) { return nullptr; }
// A hunt needs a villager: without one the ground's button closes the table.
const pel::AudioClip* ClipGround(const Tap& t) {
  return t.m.VillageMode->ListUnit.empty() ? ClipClose(t) : ClipSwichMode(t);
}

void SwichSelect(const Tap& t) { t.m.CameraSys->ChageSelectUnit(t.name); }
void StopHunt(const Tap& t) { t.m.VillageMode->SwichVillageMode(); }

void Recruit(const Tap& t) {
  VillageMode& village = *t.m.VillageMode;
  village.UseMeat(-1);
  Unit* unit = village.SetUnitNew();
  t.m.TextSys->SetTable(unit)->SetNotice("加入!");
  const pel::Vec3 at = village.PosVillage;
  unit->Move強制移動({at.x, at.y, at.z - kWalkInDistance}, EnumMove::GoVillage);
  village.CheckFooterVillage();
  village.CheckTableButtonUnit();
  village.CheckTableUnitLine();
  t.m.SaveSys->Save();
}

void OpenBuildTable(const Tap& t) { t.m.BuildSys->SetBuildTable(); }
void OpenGroundTable(const Tap& t) { t.m.HuntMode->SetTableAnimal(); }

void CloseTable(const Tap& t) {
  t.button.CloseTableCommon();
  t.m.VillageMode->CheckFooterVillage();
  t.m.VillageMode->CheckTableUnitLine();
  t.m.SaveSys->Save();
}

void FastForward(const Tap&) { pel::Time::SetTimeScale(kFastForward); }

// Only a live prey that is not excluded yet can be dropped: a carcass being
// butchered must stay the hunter's, or it is never carried off.
void DropTarget(const Tap& t) {
  HuntMode& hunt = *t.m.HuntMode;
  Unit* hunter = hunt.SlotUnitSelect.Get();
  Animal* prey = hunter ? hunter->SlotAnimal.Get() : nullptr;
  if (!prey || prey->ThisEnumMove == EnumMove::Death) return;
  const auto& ignored = hunt.ListAnimalIgnore;
  if (std::find(ignored.begin(), ignored.end(), prey) != ignored.end()) return;
  hunter->SlotAnimal.Reset();
  hunt.ListAnimalIgnore.push_back(pel::RefOf(prey));
  prey->SetFoot();
  t.m.TextSys->SetFollowText(prey->ThisTransform, "追跡対象から除外", 0);
  // After the exclusion mark, which is a copy of the lock-on marker as it stands.
  hunter->OutLockAnimal();
}

void AdvanceTutorial(const Tap& t) { t.m.TutorialSys->Advance(); }
void Build(const Tap& t) { t.m.BuildSys->UpBuild(*MemberNamed<EnumBuild>(t)); }

void StartHunt(const Tap& t) {
  if (t.m.VillageMode->ListUnit.empty()) {
    CloseTable(t);
    return;
  }
  const EnumAnimal kind = *MemberNamed<EnumAnimal>(t);
  pel::Time::SetTimeScale(1);
  t.m.TextSys->RemoveAllTableCommon();
  t.m.BuildSys->TransBoxBuild->SetActive(false);
  t.m.HuntMode->SetHuntArea(kind);
  t.m.CameraSys->SetHuntMode();
  t.m.SoundSys->SwichBGM(kind);
  t.m.SaveSys->Save();
}

void Train(const Tap& t) {
  if (Unit* unit = VillagerRowOf(t)->SlotUnit.Get()) t.m.VillageMode->Training(unit);
}
void TestSpeed(const Tap&) { pel::Time::SetTimeScale(kTestSpeed); }
void Nothing(const Tap&) {}

bool AnyBuilding(const Tap& t) { return MemberNamed<EnumBuild>(t).has_value(); }
bool AnyGround(const Tap& t) { return MemberNamed<EnumAnimal>(t).has_value(); }
bool InVillagerRow(const Tap& t) { return VillagerRowOf(t) != nullptr; }
bool Anything(const Tap&) { return true; }

constexpr DispatchRow kDispatch[] = {
    {Named<EnumButton::ButtonSwichSelect>, ClipTap, SwichSelect, true, true},
    {Named<EnumButton::ButtonStopHunt>, ClipSwichMode, StopHunt, true, true},
    {Named<EnumButton::ButtonAddUnit>, ClipAddUnit, Recruit, true, false},
    {Named<EnumButton::ButtonBuild>, ClipTraining, OpenBuildTable, true, false},
    {Named<EnumButton::ButtonHunt>, ClipTraining, OpenGroundTable, false, false},
    {Named<EnumButton::ButtonCloseTableCommon>, ClipClose, CloseTable, true, false},
    {Named<EnumButton::ButtonSelectUnit>, ClipFast, FastForward, true, true},
    {Named<EnumButton::ButtonOutAnimal>, ClipTap, DropTarget, true, true},
    {Named<EnumButton::ButtonTutorial>, ClipTap, AdvanceTutorial, true, false},
    {AnyBuilding, ClipBuild, Build, false, false},
    {AnyGround, ClipGround, StartHunt, true, false},
    {InVillagerRow, ClipTraining, Train, true, false},
    {Named<EnumButton::ButtonTest>, NoClip, TestSpeed, true, false},
    {Anything, NoClip, Nothing, true, false},
};

}  // namespace

void ButtonSys::TapThis() {
  // A disabled button takes no tap on screen; a direct call does nothing either.
  if (!ThisButton->IsInteractable()) return;
  pel::GameObject* self = pel::ObjectOf(this);
  const Tap tap{*this, *self, self->name, *Manager};
  for (const DispatchRow& row : kDispatch) {
    if (!row.match(tap)) continue;
    if (row.huntOnly && !tap.hunting()) return;
    // Chosen before the action: the action may change what the clip depends on.
    const pel::AudioClip* clip = row.clip(tap);
    row.action(tap);
    if (row.pop) Manager->TextSys->DOScale(&self->transform, kPopDelay);
    if (clip) Manager->SoundSys->PlaySE(clip, 0);
    return;
  }
}

void ButtonSys::CloseTableCommon() {
  pel::Time::SetTimeScale(1);
  Manager->TextSys->RemoveAllTableCommon();
  Manager->BuildSys->TransBoxBuild->SetActive(false);
  Manager->VillageMode->CheckTableButtonUnit();
}

std::string ShareImageName(const std::tm& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "image_%04d%02d%02d_%d%02d%02d.png", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

void ButtonSys::Share() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string path = pel::DataDir() + "/" + ShareImageName(local);
  // The capture is written after the frame is drawn; the sheet opens a second
  // later whether or not it was.
  pel::RequestCapture(path);
  const std::string link = StoreLink();
  pel::DelayedCall(kShareWait, [path, link] { pel::ShareSheet(kShareText, link, path); });
}

}  // namespace game
