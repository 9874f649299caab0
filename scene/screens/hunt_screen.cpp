/*
 * Assembles the hunt screen on its own canvas, from back to front: the layer of world widgets, the
 * footer band, then a row of four buttons. The returned struct holds the pointers that WireScreens
 * later hands to the game. The canvas is left inactive, and some parts are switched off on their
 * own as well.
 */
#include "scene/screens/hunt_screen.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "scene/screens/follow_widgets.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::GameObject;
using pel::Vec2;

namespace {

// Four buttons and three gaps take 4 * 246 + 3 * 16 = 1032 units, which leaves 24 on each side of
// a 1080-unit screen.
constexpr Vec2 kButton{246, 196};
constexpr float kGap = 16;
constexpr float kLift = 30;              // buttons above the screen's bottom
// Lower than the buttons, which reach from 30 to 226 and so rise 106 units above the band.
constexpr float kFooterHeight = 120;     // the dark band the buttons stand in
constexpr pel::Color kBand{0.16f, 0.1f, 0.06f, 0.55f};

}  // namespace

HuntScreen BuildHuntScreen(pel::Scene& scene, game::Manager* manager) {
  HuntScreen h;
  h.canvas = pel::CreateCanvas(scene, "CanvasHunt", style::kReference, style::kSortScreens);

  h.followLayer = pel::CreateUiObject(h.canvas, "FollowLayer");
  pel::RectOf(h.followLayer)->Stretch();
  // All three share one layer, so creation order decides overlaps: the gauge widget is drawn over
  // the animal widget.
  h.followText = BuildFollowTextTemplate(h.followLayer, manager);
  h.followParaAnimal = BuildAnimalWidget(h.followLayer, manager);
  h.followParameter = BuildGaugeWidget(h.followLayer, manager);

  GameObject* band = pel::CreatePanel(h.canvas, "FooterBand", kBand);
  pel::RectTransform* b = pel::RectOf(band);
  b->anchorMin = {0, 0};
  b->anchorMax = {1, 0};
  b->SetOffsets({0, 0}, {0, kFooterHeight});
  // The band is decoration; taps between the buttons go through to what lies behind.
  band->GetComponent<pel::Image>()->raycastTarget = false;

  // The row fills the fields of h through these pointers during the call, so the buttons can be
  // used right after it.
  CreateButtonRow(h.canvas,
                  {
                      {&h.buttonStopHunt, "ButtonStopHunt", looks::Rust(style::kTextBody), "村へ\n帰る"},
                      {&h.buttonSwichSelect, "ButtonSwichSelect", looks::Ochre(style::kTextBody), "狩人を\n切替"},
                      {&h.buttonOutAnimal, "ButtonOutAnimal", looks::Stone(style::kTextBody), "獲物を\n除外"},
                      {&h.buttonSelectUnit, "ButtonSelectUnit", looks::Leaf(style::kTextBody), "早送り\n▶▶"},
                  },
                  kButton, kGap, kLift, manager);

  // What the start-up and the mode switches show when they are wanted.
  h.canvas->SetActive(false);
  // Switched off separately from the canvas, so showing the canvas does not bring up these two
  // widgets or the switch button.
  pel::ObjectOf(h.followParameter)->SetActive(false);
  pel::ObjectOf(h.followParaAnimal)->SetActive(false);
  h.buttonSwichSelect.object->SetActive(false);
  return h;
}

}  // namespace scene
