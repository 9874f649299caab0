#include "game/core/manager.h"

#include <string>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/text/label.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/save/save_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"

namespace game {

namespace {
void Hide(pel::GameObject* o) {
  if (o) o->SetActive(false);
}
// The object a component sits on.
void HideObjectOf(const void* component) {
  if (component) Hide(pel::ObjectOf(component));
}
}  // namespace

void Manager::Start() {
  boolGameStart = false;
  VillageMode->PosVillage = {0, 0, -10};

  // The interface objects that start hidden.
  if (TransformMeat && TransformMeat->parent()) Hide(&TransformMeat->parent()->gameObject());
  HideObjectOf(HuntMode->FollowLockAnimal);
  HideObjectOf(HuntMode->FollowLine);
  HideObjectOf(HuntMode->FollowParameter);
  HideObjectOf(HuntMode->FollowParaAnimal);
  HideObjectOf(HuntMode->ButtonSwichSelect);
  if (TextSys->TextResult) {
    pel::GameObject* label = pel::ObjectOf(TextSys->TextResult);
    if (label) Hide(label->parentObject());
  }
  HideObjectOf(TextSys->FollowText);
  HideObjectOf(TextSys->TableCommon);
  HideObjectOf(VillageMode->TableUnit);
  Hide(BuildSys->TransBoxBuild);
  Hide(TutorialSys->CanvasTutorial);
  HideObjectOf(TutorialSys->FollowMask);

  SoundSys->LoopInitialize();

  CsvSys->SetArrayParameter();
  CsvSys->SetArrayTutorial();
  CsvSys->SetArrayBuild();
  CsvSys->SetArrayAnimal();
  CsvSys->SetArrayRank();

  HuntMode->FollowLine->Set設定();
  CameraSys->AxisTransform->localRotation = pel::Euler(20, 180, 0);

  // The stored meat is the only sign of a saved game.
  if (pel::Prefs().HasKey("intMeat")) {
    SaveSys->Load();
    TextSys->SetTextResult("おかえりなさい");
  } else {
    intMeat = 1;
  }
  NumMeat->SetText(std::to_string(intMeat));

  TutorialSys->SetTutorial(EnumTutorial::Start);

  boolGameStart = true;
}

}  // namespace game
