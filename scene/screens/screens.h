// Every canvas of the game, built in code, and how the game's systems are
// pointed at them.
//
//   canvas          sort  what
//   CanvasVillage    10   villager table, footer (ButtonAddUnit, ButtonBuild, ButtonHunt)
//   CanvasHunt       10   world widgets first, then the hunt footer (hidden until a hunt)
//   CanvasHud        20   meat counter (Manager.NumMeat), transfer and share controls, both modes
//   CanvasTable      30   the common table (TransBoxBuild) with its shade (hidden)
//   CanvasResult     40   result banner (hidden)
//   CanvasDev        50   ButtonTest (shown with the developer flag only)
//   CanvasTransfer   60   transfer panel, opened from the HUD (hidden)
//   CanvasTutorial  100   tutorial page over everything, taking every tap (hidden)
#pragma once
#include "scene/screens/common_table.h"
#include "scene/screens/dev_controls.h"
#include "scene/screens/hud_bar.h"
#include "scene/screens/hunt_screen.h"
#include "scene/screens/result_banner.h"
#include "scene/screens/transfer_panel.h"
#include "scene/screens/tutorial_page.h"
#include "scene/screens/village_screen.h"

namespace game {
class TextSys;
class TutorialSys;
class VillageMode;
class HuntMode;
class BuildSys;
}  // namespace game

namespace scene {

struct Screens {
  HudBar hud;
  VillageScreen village;
  HuntScreen hunt;
  CommonTable table;
  ResultBanner result;
  TransferPanel transfer;
  TutorialPage tutorial;
  DevControls dev;
};

// Builds every canvas; what starts hidden is built hidden. manager goes into
// every ButtonSys, Table and FollowUi.
Screens BuildScreens(pel::Scene& scene, game::Manager* manager, bool dev);

// The systems whose interface fields the screens fill; any may be null.
struct ScreenSystems {
  game::Manager* manager = nullptr;
  game::TextSys* textSys = nullptr;
  game::TutorialSys* tutorialSys = nullptr;
  game::VillageMode* villageMode = nullptr;
  game::HuntMode* huntMode = nullptr;
  game::BuildSys* buildSys = nullptr;
};
void WireScreens(const Screens& screens, const ScreenSystems& systems);

}  // namespace scene
