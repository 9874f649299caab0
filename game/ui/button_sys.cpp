#include "game/ui/button_sys.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/loop/clock.h"
#include "engine/platform/share_capture.h"
#include "engine/scene/scene.h"
#include "engine/store/data_dir.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/ui/sound_sys.h"
#include "game/ui/store_link.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"

namespace game {

namespace {

constexpr float kDisabledAlpha = 0.5f;
constexpr float kPopDelay = 0.5f;        // seconds of real time
constexpr float kFastForward = 10.0f;    // time scale
constexpr float kTestSpeed = 5.0f;       // time scale
constexpr float kShareWait = 1.0f;       // seconds of real time between capture and share sheet

}  // namespace

void ButtonSys::Active(bool BOOL) {
  pel::GameObject* self = pel::ObjectOf(this);
  pel::Log(self ? self->name : std::string());
  if (ThisButton) ThisButton->enabled = BOOL;
  if (ThisCanvasGroup) ThisCanvasGroup->alpha = BOOL ? 1.0f : kDisabledAlpha;
}

void ButtonSys::TapThis() {
  // A disabled button takes no tap on screen; a direct call does nothing either.
  if (ThisButton && !ThisButton->IsInteractable()) return;
  pel::GameObject* self = pel::ObjectOf(this);
  if (!self || !Manager) return;
  const std::string& name = self->name;
  SoundSys* sound = Manager->SoundSys;
  VillageMode* village = Manager->VillageMode;
  BuildSys* build = Manager->BuildSys;

  auto isNamed = [&name](EnumButton b) { return name == EnumName(b); };
  auto isVillagerRow = [&]() {
    pel::GameObject* parent = self->parentObject();
    Table* row = parent ? parent->GetComponent<Table>() : nullptr;
    if (!row || !village) return false;
    const auto& rows = village->ListTableUnit;
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  };

  const pel::AudioClip* clip = nullptr;
  bool pop = true;
  if (isNamed(EnumButton::ButtonSwichSelect)) {
    clip = sound ? sound->ClipTap : nullptr;
    // acted on by CameraSys (the selection moves to another hunter)
  } else if (isNamed(EnumButton::ButtonStopHunt)) {
    clip = sound ? sound->ClipSwichMode : nullptr;
    // acted on by VillageMode (end the hunt, back to the village)
  } else if (isNamed(EnumButton::ButtonAddUnit)) {
    clip = village ? village->ClipAddUnit : nullptr;
    // acted on by VillageMode (recruiting)
  } else if (isNamed(EnumButton::ButtonBuild)) {
    clip = village ? village->ClipTraining : nullptr;
    // acted on by BuildSys (the building table)
  } else if (isNamed(EnumButton::ButtonHunt)) {
    clip = village ? village->ClipTraining : nullptr;
    pop = false;
    // acted on by HuntMode (the table of hunting grounds)
  } else if (isNamed(EnumButton::ButtonCloseTableCommon)) {
    clip = sound ? sound->ClipClose : nullptr;
    // acted on by BuildSys, VillageMode and SaveSys (close the table, refresh, save)
  } else if (isNamed(EnumButton::ButtonSelectUnit)) {
    clip = sound ? sound->ClipFast : nullptr;
    pel::Time::SetTimeScale(kFastForward);
  } else if (isNamed(EnumButton::ButtonOutAnimal)) {
    clip = sound ? sound->ClipTap : nullptr;
    // acted on by HuntMode and Animal (drop the selected hunter's target)
  } else if (isNamed(EnumButton::ButtonTutorial)) {
    clip = sound ? sound->ClipTap : nullptr;
    if (Manager->TutorialSys) Manager->TutorialSys->Advance();
  } else if (EnumIsDefined<EnumBuild>(name)) {
    clip = build ? build->ClipBuild : nullptr;
    pop = false;
    // acted on by BuildSys (build or upgrade)
  } else if (EnumIsDefined<EnumAnimal>(name)) {
    clip = sound ? sound->ClipSwichMode : nullptr;
    // acted on by HuntMode, CameraSys, SoundSys and SaveSys (start the hunt)
  } else if (isVillagerRow()) {
    clip = village ? village->ClipTraining : nullptr;
    // acted on by VillageMode (training the row's villager)
  } else if (isNamed(EnumButton::ButtonTest)) {
    pel::Time::SetTimeScale(kTestSpeed);
  }

  if (pop && Manager->TextSys) Manager->TextSys->DOScale(&self->transform, kPopDelay);
  if (clip && sound) sound->PlaySE(clip, 0);
}

void ButtonSys::CloseTableCommon() {
  if (!Manager) return;
  pel::Time::SetTimeScale(1);
  if (Manager->TextSys) Manager->TextSys->RemoveAllTableCommon();
  if (Manager->BuildSys && Manager->BuildSys->TransBoxBuild) Manager->BuildSys->TransBoxBuild->SetActive(false);
  // The villager rows' training buttons are refreshed by VillageMode.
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
