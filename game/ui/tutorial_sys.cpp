/*
 * Shows tutorial steps one at a time while the game stands still. Requests join a list whose front
 * is the step on screen; showing it stops game time, mutes the activity loops, fills the texts,
 * points the mask at its subject and marks the step as shown. Advancing drops the front and either
 * shows the next step or lets the game run again.
 */
#include "game/ui/tutorial_sys.h"

#include <algorithm>

#include "engine/loop/clock.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/sound_sys.h"
#include "game/ui/text_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

constexpr float kTitleJumpDelay = 0.5f;  // seconds of real time

// These two turn a missing button or widget into a null rect, which the mask code reads as "no
// target".
pel::RectTransform* RectOfButton(const ButtonSys* b) { return b ? b->ThisRectTransform : nullptr; }
pel::RectTransform* RectOfWidget(const FollowUi* w) { return w ? w->ThisRectTransform : nullptr; }

}  // namespace

void TutorialSys::SetTutorial(EnumTutorial ENUM) {
  if (ENUM == EnumTutorial::Nothing) return;
  // The flag tested below is set when a step is shown, not when it is queued, so this test is what
  // stops a waiting step from being queued twice.
  if (std::find(ListEnumTutorial.begin(), ListEnumTutorial.end(), ENUM) != ListEnumTutorial.end()) return;
  const CsvSys* csv = Manager ? Manager->CsvSys : nullptr;
  const size_t i = static_cast<size_t>(ToInt(ENUM));
  if (csv && i < csv->ArrayTutorialFlag.size() && csv->ArrayTutorialFlag[i] == 1) return;
  ListEnumTutorial.push_back(ENUM);
  // With a step already on screen the new one just waits; Advance will show it.
  if (ListEnumTutorial.size() == 1) ShowTutorial(ENUM);
}

void TutorialSys::ShowTutorial(EnumTutorial ENUM) {
  const int i = ToInt(ENUM);
  // Game time stops, but the title's jump runs on real time and still plays.
  pel::Time::SetTimeScale(0);
  SoundSys* sound = Manager ? Manager->SoundSys : nullptr;
  if (sound) sound->Loop一時停止(true);
  CsvSys* csv = Manager ? Manager->CsvSys : nullptr;
  if (NameTutorial) NameTutorial->SetText(csv ? Entry(csv->ArrayTutorialName, i) : "");
  if (DisTutorial) DisTutorial->SetText(TextSys::Change改行(csv ? Entry(csv->ArrayTutorialDis, i) : ""));
  if (CanvasTutorial) CanvasTutorial->SetActive(true);
  if (Manager && Manager->TextSys) Manager->TextSys->DOJunptext(NameTutorial, kTitleJumpDelay);
  CheckMask対象(ENUM);
  if (csv) {
    // A step on screen is a shown step, even with a flag array too short for it.
    if (static_cast<int>(csv->ArrayTutorialFlag.size()) <= i) csv->ArrayTutorialFlag.resize(i + 1, 0);
    // From here on SetTutorial refuses this step. With 3 flags and i = 5 the array has just grown
    // to 6, the added entries reading 0, not shown.
    csv->ArrayTutorialFlag[i] = 1;
  }
  if (sound) sound->PlaySE(ClipTutorialNew, 0);
}

void TutorialSys::CheckMask対象(EnumTutorial ENUM) {
  if (!FollowMask) return;
  // Both targets are cleared first, so the previous step's subject can't remain beside the new
  // one.
  FollowMask->SlotTransformFollow.Reset();
  FollowMask->SlotRectTransformFollow.Reset();

  const VillageMode* village = Manager ? Manager->VillageMode : nullptr;
  const HuntMode* hunt = Manager ? Manager->HuntMode : nullptr;
  // The world targets hang on a chain: the selected hunter, then the animal that hunter holds. A
  // gap at any point leaves the target null.
  Unit* hunter = hunt ? hunt->SlotUnitSelect.Get() : nullptr;
  Animal* prey = hunter ? hunter->SlotAnimal.Get() : nullptr;

  pel::RectTransform* ui = nullptr;
  pel::Transform* world = nullptr;
  // At most one of ui and world is set: interface steps point at a button or widget, hunt steps at
  // the prey or the hunter. Steps not listed have no subject.
  switch (ENUM) {
    case EnumTutorial::AddUnit:
      ui = village ? RectOfButton(village->ButtonAddUnit) : nullptr;
      break;
    case EnumTutorial::HuntMode:
      ui = village ? RectOfButton(village->ButtonHunt) : nullptr;
      break;
    case EnumTutorial::Build:
      ui = village ? RectOfButton(village->ButtonBuild) : nullptr;
      break;
    case EnumTutorial::ParameterDiscernment:
    case EnumTutorial::ParameterStamina:
      ui = hunt ? RectOfWidget(hunt->FollowParameter) : nullptr;
      break;
    case EnumTutorial::ParameterStaminaAnimal:
      ui = hunt ? RectOfWidget(hunt->FollowParaAnimal) : nullptr;
      break;
    case EnumTutorial::Caution:
    case EnumTutorial::Fatigue:
    case EnumTutorial::LockAnimal:
      world = prey ? prey->ThisTransform : nullptr;
      break;
    case EnumTutorial::Hit:
    case EnumTutorial::Get:
      world = hunter ? hunter->ThisTransform : nullptr;
      break;
    default:
      break;
  }
  if (world) FollowMask->SlotTransformFollow = pel::RefOf(world);
  if (ui) FollowMask->SlotRectTransformFollow = pel::RefOf(ui);
  // Without a target the mask is hidden, and the step appears with its texts alone.
  if (pel::GameObject* mask = pel::ObjectOf(FollowMask)) mask->SetActive(world || ui);
}

void TutorialSys::Advance() {
  if (ListEnumTutorial.empty()) return;
  // The front is the step the player has just finished. If another follows, it is shown directly,
  // without the game running in between.
  ListEnumTutorial.erase(ListEnumTutorial.begin());
  if (!ListEnumTutorial.empty()) {
    ShowTutorial(ListEnumTutorial.front());
    return;
  }
  // Reached only when the list is empty: this undoes the pause and the mute of ShowTutorial,
  // releases the mask's targets and hides the canvas.
  pel::Time::SetTimeScale(1);
  if (Manager && Manager->SoundSys) Manager->SoundSys->Loop一時停止(false);
  if (FollowMask) {
    FollowMask->SlotTransformFollow.Reset();
    FollowMask->SlotRectTransformFollow.Reset();
  }
  if (CanvasTutorial) CanvasTutorial->SetActive(false);
}

}  // namespace game
