/*
 * Builds the tutorial canvas from back to front: the shade that catches taps, the card with title,
 * text and button, and last the mask that marks a target. The texts start empty, and the returned
 * TutorialPage carries the pointers through which they are filled. The canvas and the mask are
 * hidden separately, so showing the page does not yet show the mask.
 */
#include "scene/screens/tutorial_page.h"

#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "game/ui/follow_ui.h"
#include "scene/screens/follow_widgets.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::Color;
using pel::GameObject;
using pel::Vec2;

namespace {

// --- panel ---
constexpr Vec2 kPanelSize{1010, 700};
// Clear of the village footer's buttons and of the mask's arrow over them.
constexpr float kPanelBottom = 400;
constexpr float kTitleBand = 128;
constexpr float kTextSide = 46;
// The button reaches 28 + 140 = 168 units above the card's bottom, which leaves 8 units below the
// text.
constexpr float kTextBottom = 176;    // room for the button
constexpr Vec2 kButtonSize{380, 140};
// The text box is 1010 - 2 x 46 = 918 units wide, and 21 full-width characters of 42 take 882. It
// is 700 - 176 - 158 = 366 high, 61 for each of six lines.
constexpr float kPageDescription = 42;    // type size: six lines of 21 characters fit
// --- mask ---
constexpr Vec2 kMaskSize{372, 250};    // a footer button and a margin
constexpr float kFrame = 10;
constexpr Color kGlow{1.0f, 0.92f, 0.6f, 0.2f};
constexpr float kArrowSize = 84;

// The anchors pin the bar to one edge of the mask and the offsets give its thickness, so the frame
// keeps its width if the mask is resized.
void FrameBar(GameObject* mask, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 lo, Vec2 hi) {
  GameObject* bar = pel::CreatePanel(mask, name, style::kSun, kFrame * 0.5f);
  pel::RectTransform* rt = pel::RectOf(bar);
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->SetOffsets(lo, hi);
}

game::FollowUi* Mask(GameObject* canvas, game::Manager* manager) {
  GameObject* mask = pel::CreateUiObject(canvas, "FollowMask");
  pel::Place(pel::RectOf(mask), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kMaskSize);
  auto* f = mask->AddComponent<game::FollowUi>();
  f->Manager = manager;
  f->ThisRectTransform = pel::RectOf(mask);
  f->ThisBack = pel::AddImage(mask, kGlow, style::kRadiusButton);
  FrameBar(mask, "FrameTop", {0, 1}, {1, 1}, {0, -kFrame}, {0, 0});
  FrameBar(mask, "FrameBottom", {0, 0}, {1, 0}, {0, 0}, {0, kFrame});
  FrameBar(mask, "FrameLeft", {0, 0}, {0, 1}, {0, 0}, {kFrame, 0});
  FrameBar(mask, "FrameRight", {1, 0}, {1, 1}, {-kFrame, 0}, {0, 0});
  f->ThisText = CreateText(mask, "Arrow", "▼", kArrowSize, style::kSun);
  // The arrow stands outside the mask's rect, its foot 6 units above the top edge.
  pel::Place(pel::RectOf(pel::ObjectOf(f->ThisText)), {0.5f, 1}, {0.5f, 0}, {0, 6}, {kArrowSize * 1.5f, kArrowSize * 1.2f});
  // Called once for the whole mask, after the bars and the arrow exist. A tap on the mask then
  // goes on to what lies under it, which is the blocker or the card.
  PassTaps(mask);
  mask->SetActive(false);
  return f;
}

}  // namespace

TutorialPage BuildTutorialPage(pel::Scene& scene, game::Manager* manager) {
  TutorialPage t;
  t.canvas = pel::CreateCanvas(scene, "CanvasTutorial", style::kReference, style::kSortTutorial);

  // Every tap lands here unless it is on the page's own button.
  t.blocker = pel::CreatePanel(t.canvas, "Blocker", style::kShade);
  pel::RectOf(t.blocker)->Stretch();

  Card card = CreateCard(t.canvas, "PanelTutorial", style::kBone, style::kBark, style::kRadiusPanel);
  t.panel = card.object;
  // The card covers 400 to 1100 units above the bottom. A mask centred on a footer button (middle
  // at 128) ends at 253, and its arrow at about 360, still below the card.
  pel::Place(pel::RectOf(card.object), {0.5f, 0}, {0.5f, 0}, {0, kPanelBottom}, kPanelSize);

  // The band lies inside the card's border, so its corner radius is smaller by the border's width
  // and the two curves stay parallel.
  GameObject* band = pel::CreatePanel(card.object, "TitleBand", style::kOchre, style::kRadiusPanel - style::kBorder);
  pel::RectTransform* b = pel::RectOf(band);
  b->anchorMin = {0, 1};
  b->anchorMax = {1, 1};
  b->SetOffsets({style::kBorder, -kTitleBand}, {-style::kBorder, -style::kBorder});
  t.nameTutorial = CreateText(band, "NameTutorial", "", style::kTextTitle, style::kBone);

  t.disTutorial =
      CreateText(card.object, "DisTutorial", "", kPageDescription, style::kInk, pel::TextAlignH::Left, pel::TextAlignV::Top);
  Inset(pel::RectOf(pel::ObjectOf(t.disTutorial)), kTextSide, kTextBottom, kTextSide, kTitleBand + 30);

  // This button keeps the game's own dispatch, unlike the transfer panel's buttons, whose
  // listeners are replaced.
  t.buttonTutorial = CreateGameButton(card.object, "ButtonTutorial", looks::Leaf(style::kTextLarge), "OK", manager);
  pel::Place(pel::RectOf(t.buttonTutorial.object), {0.5f, 0}, {0.5f, 0}, {0, 28}, kButtonSize);

  t.followMask = Mask(t.canvas, manager);
  t.canvas->SetActive(false);
  return t;
}

}  // namespace scene
