/*
 * Creates the screens in one step and connects them to the game in another. BuildScreens gathers
 * the pointers in a Screens value, and WireScreens copies them into the fields of whichever game
 * systems exist. It must run on a filled Screens, since it copies pointers without checking them.
 */
#include "scene/screens/screens.h"

#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "scene/screens/screen_style.h"

namespace scene {

// The order matters for the transfer panel, which takes the transfer button that BuildHudBar has
// made.
Screens BuildScreens(pel::Scene& scene, game::Manager* manager, bool dev) {
  Screens s;
  s.village = BuildVillageScreen(scene, manager);
  s.hunt = BuildHuntScreen(scene, manager);
  s.hud = BuildHudBar(scene, manager);
  s.table = BuildCommonTable(scene, manager);
  s.result = BuildResultBanner(scene);
  s.transfer = BuildTransferPanel(scene, manager, s.hud.transfer);
  s.dev = BuildDevControls(scene, manager, dev);
  s.tutorial = BuildTutorialPage(scene, manager);
  return s;
}

// Each system is optional: a null pointer skips its block and leaves the others unaffected.
void WireScreens(const Screens& s, const ScreenSystems& sys) {
  if (game::Manager* m = sys.manager) m->NumMeat = s.hud.numMeat;
  if (game::TextSys* t = sys.textSys) {
    t->FollowText = s.hunt.followText;
    t->TableCommon = s.table.tableCommon;
    t->TextResult = s.result.textResult;
  }
  if (game::TutorialSys* t = sys.tutorialSys) {
    t->FollowMask = s.tutorial.followMask;
    t->CanvasTutorial = s.tutorial.canvas;
    t->NameTutorial = s.tutorial.nameTutorial;
    t->DisTutorial = s.tutorial.disTutorial;
  }
  if (game::VillageMode* v = sys.villageMode) {
    // The mode gets the ButtonSys of each button, not the GameButton that wraps it.
    v->ButtonAddUnit = s.village.buttonAddUnit.sys;
    v->ButtonBuild = s.village.buttonBuild.sys;
    v->ButtonHunt = s.village.buttonHunt.sys;
    v->TableUnit = s.village.tableUnit;
    v->ScrollRectUnitTable = s.village.scrollRectUnitTable;
    v->RectTableUnitLine = s.village.rectTableUnitLine;
    v->CanvasVillage = s.village.canvas;
  }
  if (game::HuntMode* h = sys.huntMode) {
    h->FollowParameter = s.hunt.followParameter;
    h->FollowParaAnimal = s.hunt.followParaAnimal;
    h->ButtonSwichSelect = s.hunt.buttonSwichSelect.sys;
    h->ButtonStopHunt = s.hunt.buttonStopHunt.sys;
    h->CanvasHunt = s.hunt.canvas;
    // A colour rather than a part of the screen, passed along here so that the palette stays in
    // one place.
    h->ColorGaugeFill = style::kColorGaugeFill;
  }
  // The build box belongs to the common table, so BuildSys and TextSys both work on parts of that
  // one table.
  if (game::BuildSys* b = sys.buildSys) b->TransBoxBuild = s.table.transBoxBuild;
}

}  // namespace scene
