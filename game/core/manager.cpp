/*
 * Checks that the scene has supplied the objects listed here, then brings the game into its first
 * state. UnwiredFields goes from the manager's own pointers down into the systems behind them and
 * collects the names of unset fields in a WireCheck. Start runs it first and aborts on any
 * finding, which is why the rest of Start uses those pointers without testing them. What follows
 * depends on its order: interface objects are hidden, tables filled, the saved game restored, and
 * only then are the tutorial and the village entered.
 */
#include "game/core/manager.h"

#include <cstdlib>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/animals/animal.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/save/save_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/effect_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

// Accepts a component of any type, since only its address is passed on. The component must sit on
// an object, as the result is used untested.
void HideObjectOf(const void* component) { pel::ObjectOf(component)->SetActive(false); }

// Collects the names of the fields that are unset.
class WireCheck {
 public:
  // Works for any field that `!` can test. Nothing is dereferenced, so a null pointer is recorded
  // like any other gap.
  template <class P>
  void Need(const P& field, const std::string& name) {
    if (!field) missing.push_back(name);
  }
  // Every entry from `first` on (entry 0 of the arrays by enumeration holds none).
  template <class A>
  void NeedEntries(const A& array, size_t count, size_t first, const std::string& name) {
    // A short array gets one line for its length, and the entries it does have are still tested.
    // With 3 of 4 animals, "HuntMode.ArrayAnimal (3 of 4)" is recorded, then entries 1 and 2 are
    // checked. A longer array is accepted, but its extra entries must be set too.
    if (array.size() < count)
      missing.push_back(name + " (" + std::to_string(array.size()) + " of " + std::to_string(count) + ")");
    for (size_t i = first; i < array.size(); ++i) Need(array[i], name + "[" + std::to_string(i) + "]");
  }
  void Button(const ButtonSys* b, const std::string& name) {
    Need(b, name);
    // A null button is one finding; its fields cannot be read, so the check ends here.
    if (!b) return;
    Need(b->ThisButton, name + ".ThisButton");
    Need(b->ThisText, name + ".ThisText");
    Need(b->ThisCanvasGroup, name + ".ThisCanvasGroup");
    Need(b->ThisRectTransform, name + ".ThisRectTransform");
    Need(b->Manager, name + ".Manager");
  }
  void Row(const Table* t, const std::string& name) {
    Need(t, name);
    if (!t) return;
    Need(t->ThisBack, name + ".ThisBack");
    Need(t->ThisRamp, name + ".ThisRamp");
    Need(t->ThisNum, name + ".ThisNum");
    Need(t->ThisName, name + ".ThisName");
    Need(t->ThisEvaluation, name + ".ThisEvaluation");
    Need(t->ThisNotice, name + ".ThisNotice");
    Need(t->ThisRectTransform, name + ".ThisRectTransform");
    Need(t->Manager, name + ".Manager");
    // The row's button is checked in depth as well, giving nested names such as
    // "TextSys.TableCommon.ThisButton.ThisText".
    Button(t->ThisButton, name + ".ThisButton");
  }
  // Findings in the order of the checks; duplicates are kept.
  std::vector<std::string> missing;
};

}  // namespace

std::vector<std::string> Manager::UnwiredFields() const {
  WireCheck w;
  w.Need(NumMeat, "Manager.NumMeat");
  w.Need(MaterialHair判定用, "Manager.MaterialHair判定用");
  w.Need(MaterialSkin判定用, "Manager.MaterialSkin判定用");
  // These arrays have a material at entry 0, so checking starts there, unlike the arrays by
  // enumeration. The length 5 is written out and does not follow a change in the number of ranks.
  w.NeedEntries(MaterialShirt, 5, 0, "Manager.MaterialShirt");
  w.NeedEntries(MaterialHair, 5, 0, "Manager.MaterialHair");
  w.NeedEntries(MaterialSkin, 5, 0, "Manager.MaterialSkin");
  w.Need(TransformMeat, "Manager.TransformMeat");
  // Start hides the parent, not TransformMeat itself, so a TransformMeat at the root of the scene
  // counts as unwired.
  if (TransformMeat) w.Need(TransformMeat->parent(), "Manager.TransformMeat's parent");
  w.Need(CameraSys, "Manager.CameraSys");
  w.Need(VillageMode, "Manager.VillageMode");
  w.Need(HuntMode, "Manager.HuntMode");
  w.Need(BuildSys, "Manager.BuildSys");
  w.Need(SoundSys, "Manager.SoundSys");
  w.Need(TextSys, "Manager.TextSys");
  w.Need(CsvSys, "Manager.CsvSys");
  w.Need(SaveSys, "Manager.SaveSys");
  w.Need(TutorialSys, "Manager.TutorialSys");
  w.Need(EffectSys, "Manager.EffectSys");
  // A list returned here covers the manager's own fields only. Gaps inside the systems come to
  // light on the next start, once these are filled.
  if (!w.missing.empty()) return w.missing;  // the systems' own fields need the systems

  const game::CameraSys& c = *CameraSys;
  w.Need(c.AxisTransform, "CameraSys.AxisTransform");
  w.Need(c.ThisCamera, "CameraSys.ThisCamera");
  w.Need(c.Manager, "CameraSys.Manager");

  const game::VillageMode& v = *VillageMode;
  w.Need(v.UnitOriginal, "VillageMode.UnitOriginal");
  w.Need(v.World, "VillageMode.World");
  w.Need(v.CanvasVillage, "VillageMode.CanvasVillage");
  w.Need(v.TransformAreaVillage, "VillageMode.TransformAreaVillage");
  w.Button(v.ButtonAddUnit, "VillageMode.ButtonAddUnit");
  w.Button(v.ButtonBuild, "VillageMode.ButtonBuild");
  w.Button(v.ButtonHunt, "VillageMode.ButtonHunt");
  w.Row(v.TableUnit, "VillageMode.TableUnit");
  w.Need(v.ScrollRectUnitTable, "VillageMode.ScrollRectUnitTable");
  w.Need(v.RectTableUnitLine, "VillageMode.RectTableUnitLine");
  w.Need(v.ClipAddUnit, "VillageMode.ClipAddUnit");
  w.Need(v.ClipTraining, "VillageMode.ClipTraining");
  w.Need(v.ClipVoiceAnger, "VillageMode.ClipVoiceAnger");
  w.Need(v.ClipUpParameter, "VillageMode.ClipUpParameter");
  w.Need(v.ClipCelebration, "VillageMode.ClipCelebration");
  w.Need(v.Manager, "VillageMode.Manager");
  // A null UnitOriginal is already recorded above, so its fields are simply skipped.
  if (const Unit* u = v.UnitOriginal) {
    w.Need(u->ThisTransform, "UnitOriginal.ThisTransform");
    w.Need(u->ThisRigidbody, "UnitOriginal.ThisRigidbody");
    w.Need(u->ThisAnimator, "UnitOriginal.ThisAnimator");
    w.Need(u->ThisIKController, "UnitOriginal.ThisIKController");
    w.Need(u->ThisCollider, "UnitOriginal.ThisCollider");
    w.Need(u->ThisColliderHit, "UnitOriginal.ThisColliderHit");
    w.Need(u->RendererShirt, "UnitOriginal.RendererShirt");
    w.Need(u->RendererShorts, "UnitOriginal.RendererShorts");
    w.Need(u->ThisPos頭上, "UnitOriginal.ThisPos頭上");
    w.Need(u->ThisPosHandsUpRight, "UnitOriginal.ThisPosHandsUpRight");
    w.Need(u->ThisPosHandsUpLeft, "UnitOriginal.ThisPosHandsUpLeft");
    w.Need(u->ThisParticleDash, "UnitOriginal.ThisParticleDash");
    w.Need(u->Manager, "UnitOriginal.Manager");
    // A hair style is one digit of the stored villager.
    if (u->ArrayRendererHair.empty() || u->ArrayRendererHair.size() > 10)
      w.missing.push_back("UnitOriginal.ArrayRendererHair (1 to 10 styles)");
    // The length is judged above, so this mainly finds null entries. An empty array is recorded
    // twice, here as "(0 of 1)".
    w.NeedEntries(u->ArrayRendererHair, 1, 0, "UnitOriginal.ArrayRendererHair");
  }

  const game::HuntMode& h = *HuntMode;
  w.Need(h.FollowSelectUnit, "HuntMode.FollowSelectUnit");
  w.Need(h.FollowLockAnimal, "HuntMode.FollowLockAnimal");
  w.Need(h.FollowLine, "HuntMode.FollowLine");
  w.Need(h.FollowParameter, "HuntMode.FollowParameter");
  w.Need(h.FollowParaAnimal, "HuntMode.FollowParaAnimal");
  // EnumCount is 4 here, so the array needs entries 0 to 3. Entry 0 belongs to Nothing and may be
  // null, but it still counts towards the length.
  w.NeedEntries(h.ArrayAnimal, EnumCount<EnumAnimal>(), 1, "HuntMode.ArrayAnimal");
  // Null entries were recorded by NeedEntries; only the animals that are set are looked into.
  for (size_t i = 1; i < h.ArrayAnimal.size(); ++i)
    if (const Animal* a = h.ArrayAnimal[i]) {
      const std::string name = "HuntMode.ArrayAnimal[" + std::to_string(i) + "]";
      w.Need(a->ThisTransform, name + ".ThisTransform");
      w.Need(a->ThisRigidbody, name + ".ThisRigidbody");
      w.Need(a->ThisAnimator, name + ".ThisAnimator");
      w.Need(a->ThisCollider, name + ".ThisCollider");
      w.Need(a->ThisColliderCaution, name + ".ThisColliderCaution");
      w.Need(a->ThisPos頭上, name + ".ThisPos頭上");
      w.Need(a->ThisParticleDash, name + ".ThisParticleDash");
      w.Need(a->Manager, name + ".Manager");
    }
  w.Button(h.ButtonSwichSelect, "HuntMode.ButtonSwichSelect");
  w.Button(h.ButtonStopHunt, "HuntMode.ButtonStopHunt");
  w.Need(h.TransformAreaHunt, "HuntMode.TransformAreaHunt");
  w.Need(h.CanvasHunt, "HuntMode.CanvasHunt");
  w.Need(h.ClipObservation, "HuntMode.ClipObservation");
  w.Need(h.ClipVoiceAttack, "HuntMode.ClipVoiceAttack");
  w.Need(h.ClipHit, "HuntMode.ClipHit");
  w.Need(h.Manager, "HuntMode.Manager");

  const game::BuildSys& b = *BuildSys;
  w.NeedEntries(b.ArrayTransBuild, EnumCount<EnumBuild>(), 1, "BuildSys.ArrayTransBuild");
  w.Need(b.ClipBuild, "BuildSys.ClipBuild");
  w.Need(b.TransBoxBuild, "BuildSys.TransBoxBuild");
  w.Need(b.Manager, "BuildSys.Manager");

  const game::SoundSys& s = *SoundSys;
  w.Need(s.ClipClose, "SoundSys.ClipClose");
  w.Need(s.ClipSwichMode, "SoundSys.ClipSwichMode");
  w.Need(s.ClipTap, "SoundSys.ClipTap");
  w.Need(s.ClipFast, "SoundSys.ClipFast");
  w.Need(s.LoopRest, "SoundSys.LoopRest");
  w.Need(s.LoopChase, "SoundSys.LoopChase");
  w.NeedEntries(s.ArrayAudioSourceAnimal, EnumCount<EnumAnimal>(), 1, "SoundSys.ArrayAudioSourceAnimal");
  w.Need(s.AudioSourceVillage, "SoundSys.AudioSourceVillage");
  w.Need(s.ThisAudioSource, "SoundSys.ThisAudioSource");
  w.Need(s.Manager, "SoundSys.Manager");

  const game::TextSys& t = *TextSys;
  w.Need(t.FollowText, "TextSys.FollowText");
  w.Row(t.TableCommon, "TextSys.TableCommon");
  w.Need(t.TextResult, "TextSys.TextResult");
  // Start switches this parent object off, so the label must have one.
  if (t.TextResult) w.Need(pel::ObjectOf(t.TextResult)->parentObject(), "TextSys.TextResult's banner panel");
  w.Need(t.Manager, "TextSys.Manager");

  const game::TutorialSys& u = *TutorialSys;
  w.Need(u.FollowMask, "TutorialSys.FollowMask");
  w.Need(u.CanvasTutorial, "TutorialSys.CanvasTutorial");
  w.Need(u.NameTutorial, "TutorialSys.NameTutorial");
  w.Need(u.DisTutorial, "TutorialSys.DisTutorial");
  w.Need(u.ClipTutorialNew, "TutorialSys.ClipTutorialNew");
  w.Need(u.Manager, "TutorialSys.Manager");

  const game::EffectSys& e = *EffectSys;
  w.Need(e.TransEffectUp, "EffectSys.TransEffectUp");
  w.Need(e.TransEffectHit, "EffectSys.TransEffectHit");
  w.Need(e.TransEffectBuild, "EffectSys.TransEffectBuild");
  w.Need(e.Manager, "EffectSys.Manager");
  w.Need(SaveSys->Manager, "SaveSys.Manager");

  // Every button of the scene, wherever it sits.
  if (pel::GameObject* self = pel::ObjectOf(this))
    for (ButtonSys* button : self->scene().All<ButtonSys>()) {
      // A button already checked through its system turns up again under its object's name, so one
      // unset field can be listed twice.
      pel::GameObject* o = pel::ObjectOf(button);
      w.Button(button, "ButtonSys " + (o ? o->name : std::string("?")));
    }
  return w.missing;
}

void Manager::Start() {
  // A missing wire would only show later as a crash far from its cause.
  const std::vector<std::string> missing = UnwiredFields();
  if (!missing.empty()) {
    // All gaps are logged before the abort, so that one run shows the whole list.
    for (const std::string& field : missing) pel::LogError("scene wiring: " + field + " is not set");
    pel::LogError("scene wiring incomplete: the game cannot start");
    std::abort();
  }

  // Not set to true here until the last line, so whatever tests it during the set-up calls below
  // finds the game not yet started.
  boolGameStart = false;
  VillageMode->PosVillage = {0, 0, -10};

  // The interface objects that start hidden.
  TransformMeat->parent()->gameObject().SetActive(false);
  HideObjectOf(HuntMode->FollowLockAnimal);
  HideObjectOf(HuntMode->FollowLine);
  HideObjectOf(HuntMode->FollowParameter);
  HideObjectOf(HuntMode->FollowParaAnimal);
  HideObjectOf(HuntMode->ButtonSwichSelect);
  pel::ObjectOf(TextSys->TextResult)->parentObject()->SetActive(false);
  HideObjectOf(TextSys->FollowText);
  HideObjectOf(TextSys->TableCommon);
  HideObjectOf(VillageMode->TableUnit);
  BuildSys->TransBoxBuild->SetActive(false);
  TutorialSys->CanvasTutorial->SetActive(false);
  HideObjectOf(TutorialSys->FollowMask);

  SoundSys->LoopInitialize();

  // The fills must precede Load and SetBuildObject: FillTutorial and FillBuild reset their flag
  // arrays to 0, so a later fill would wipe flags set by then. Among themselves the five are
  // independent. A missing table is logged and does not stop the start; its arrays keep their full
  // length with default entries.
  CsvSys->SetArrayParameter();
  CsvSys->SetArrayTutorial();
  CsvSys->SetArrayBuild();
  CsvSys->SetArrayAnimal();
  CsvSys->SetArrayRank();

  // A direct call, made although the line's object was hidden above.
  HuntMode->FollowLine->Set設定();
  CameraSys->AxisTransform->localRotation = pel::Euler(20, 180, 0);

  // The stored meat is the only sign of a saved game.
  if (pel::Prefs().HasKey("intMeat")) {
    SaveSys->Load();
    // Has to follow the hiding of the banner panel above, which would otherwise take this "welcome
    // back" message down again.
    TextSys->SetTextResult("おかえりなさい");
  } else {
    // The key's presence decides, not its value: a saved count of 0 still loads, and only a game
    // without the key starts with 1 meat.
    intMeat = 1;
  }
  // Placed after both branches so that the label shows the restored count as well as the new one.
  NumMeat->SetText(std::to_string(intMeat));

  // Called for a restored game too, so it comes after Load. It must also stay ahead of
  // SetVillageMode, or a time scale set for the page would remain in force.
  TutorialSys->SetTutorial(EnumTutorial::Start);
  // Entering the village sets the time scale to 1: the first page is up while the village runs.
  CameraSys->SetVillageMode();
  // Needs the build arrays filled by SetArrayBuild and any saved state already loaded.
  BuildSys->SetBuildObject();

  boolGameStart = true;
}

}  // namespace game
