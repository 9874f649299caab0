/*
 * Builds three UI objects that stand above a point in the world: a gauge widget, an animal widget
 * and a template for short floating texts. The first two share a frame made of pointer, card and
 * title, then add their own contents; the template is assembled inside a callback. Each builder
 * stores its parts in a FollowUi, through which the game later fills and moves them. Children are
 * created back to front, because later siblings are drawn over earlier ones, and PassTaps comes
 * last so that it reaches the finished tree.
 */
#include "scene/screens/follow_widgets.h"

#include <string>

#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "game/ui/follow_ui.h"
#include "scene/screens/screen_parts.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::Color;
using pel::GameObject;
using pel::Image;
using pel::Vec2;

namespace {

// --- gauge widget ---
constexpr Vec2 kGaugeSize{360, 136};
constexpr float kGaugeTrough = 38;
constexpr float kGaugePad = 22;
// --- animal widget ---
constexpr Vec2 kAnimalSize{482, 190};
constexpr float kIcon = 28;
constexpr float kIconStep = 36;
constexpr float kIconsLeft = 136;   // the captions sit left of the icons
// Rows are 36 units high (kIcon + 8), so row A covers 78 to 114 below the top and row B 128 to
// 164. The title ends at 68, which leaves 10 units above row A and 14 between the rows.
constexpr float kRowA = -96;        // icon rows' centres below the widget's top
constexpr float kRowB = -146;
constexpr Color kSocket{0.1f, 0.06f, 0.03f, 0.55f};
// --- floating text ---
constexpr Vec2 kFollowTextSize{400, 84};  // "追跡対象から除外" fits on one line
constexpr float kFollowTextRise = 0.35f;  // of its height, above the point it follows
constexpr Color kPill{0.1f, 0.06f, 0.03f, 0.42f};
// --- shared ---
constexpr float kPointer = 32;      // the diamond under a widget, pointing at its object
constexpr float kPointerReach = 22; // how far its tip hangs below the widget
constexpr float kWidgetRadius = 26;

// Anchored at the layer's centre (the screen's), the pivot at the pointer's
// tip: the widget stands above the point it follows instead of covering it.
GameObject* Widget(GameObject* layer, const char* name, Vec2 size) {
  GameObject* o = pel::CreateUiObject(layer, name);
  // A negative pivot lies below the bottom edge: for the gauge widget -22 / 136 is about -0.16,
  // for the animal widget -22 / 190 about -0.12. Dividing by the height keeps the distance at 22
  // units for both sizes.
  pel::Place(pel::RectOf(o), {0.5f, 0.5f}, {0.5f, -kPointerReach / size.y}, {0, 0}, size);
  return o;
}

Image* Pointer(GameObject* widget) {
  // With 32 units a side, half the diagonal is about 22.6, so the centre sits 0.6 above the
  // widget's bottom edge and the tip 22 below it. That matches the pivot set in Widget;
  // kPointerReach must stay shared by both or the tip misses the followed point.
  GameObject* p = pel::CreatePanel(widget, "Badge", style::kBarkDeep, 6);
  // A square turned 45°: its tip reaches half its diagonal below the centre.
  pel::Place(pel::RectOf(p), {0.5f, 0}, {0.5f, 0.5f}, {0, kPointer * 0.7071f - kPointerReach}, {kPointer, kPointer});
  p->transform.localRotation = pel::Euler(0, 0, 45);
  return p->GetComponent<Image>();
}

// A follow widget's frame: the component, its pointer, its card and its title
// along the top edge (offsets from the top corners, left-bottom and right-top).
game::FollowUi* CreateWidgetFrame(GameObject* layer, const char* name, Vec2 size, game::Manager* manager,
                                  const char* titleName, Color titleColor, Vec2 titleMin, Vec2 titleMax) {
  GameObject* w = Widget(layer, name, size);
  auto* f = w->AddComponent<game::FollowUi>();
  f->Manager = manager;
  f->ThisRectTransform = pel::RectOf(w);
  // Made before the card, so the card covers the upper half of the turned square and only a
  // triangle shows.
  f->ThisBadge = Pointer(w);
  Card card = CreateCard(w, "Back", style::kBark, style::kBarkDeep, kWidgetRadius);
  pel::RectOf(card.object)->Stretch();
  f->ThisBack = card.face;
  f->ThisText = CreateText(w, titleName, "", style::kTextSmall, titleColor);
  pel::RectTransform* t = pel::RectOf(pel::ObjectOf(f->ThisText));
  t->anchorMin = {0, 1};
  t->anchorMax = {1, 1};
  t->SetOffsets(titleMin, titleMax);
  return f;
}

// A coloured bar, 5 units inside its parent on each side, that shows the share amount (0 to 1) of
// its width. In the 316 x 38 trough of the gauge widget the full bar is 306 x 28.
Image* Fill(GameObject* parent, const char* name, Color color, float amount) {
  GameObject* o = pel::CreatePanel(parent, name, color, 8);
  Inset(pel::RectOf(o), 5, 5, 5, 5);
  Image* img = o->GetComponent<Image>();
  img->fillMethod = Image::FillMethod::Horizontal;
  img->fillOrigin = 0;
  img->fillAmount = amount;
  return img;
}

// Builds one captioned row and returns its icons from left to right, so index i is the icon for
// point i + 1. Only the icons are returned; the sockets stay as fixed decoration.
std::vector<Image*> IconRow(GameObject* widget, const char* name, const char* caption, float y) {
  GameObject* row = pel::CreateUiObject(widget, name);
  pel::RectTransform* rt = pel::RectOf(row);
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0, y};
  // The anchors span the widget's width, so a width delta of 0 means exactly as wide as the
  // widget.
  rt->sizeDelta = {0, kIcon + 8};
  pel::Label* label = CreateText(row, "Caption", caption, style::kTextTiny, style::kParchment, pel::TextAlignH::Left);
  pel::RectTransform* l = pel::RectOf(pel::ObjectOf(label));
  l->anchorMin = {0, 0};
  l->anchorMax = {0, 1};
  l->pivot = {0, 0.5f};
  // Both anchors are on the left edge, so these offsets are plain distances from it: the caption
  // runs from 20 to 132 and stops 4 units short of the first icon.
  l->SetOffsets({20, 0}, {kIconsLeft - 4, 0});
  std::vector<Image*> icons;
  for (int i = 0; i < kIconsPerRow; ++i) {
    // Centre of icon i: 150 for the first and 438 for the ninth, whose socket ends at 452 of the
    // widget's 482 units. More icons per row or a wider step needs a wider kAnimalSize.
    float x = kIconsLeft + kIconStep * i + kIcon * 0.5f;
    // The socket is an object of its own, under the icon, so it remains as an empty place when the
    // icon is hidden. The icon is 6 units smaller, which leaves a 3-unit ring around it.
    GameObject* socket = pel::CreatePanel(row, ("Socket" + std::to_string(i)).c_str(), kSocket, kIcon * 0.5f);
    pel::Place(pel::RectOf(socket), {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kIcon, kIcon});
    GameObject* icon = pel::CreatePanel(row, ("Icon" + std::to_string(i)).c_str(), Color{1, 1, 1, 1}, kIcon * 0.5f - 4);
    pel::Place(pel::RectOf(icon), {0, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kIcon - 6, kIcon - 6});
    icons.push_back(icon->GetComponent<Image>());
  }
  return icons;
}

}  // namespace

// Works once, on the images present at the time of the call; an image added afterwards keeps its
// own setting.
void PassTaps(GameObject* o) {
  for (Image* img : o->GetComponentsInChildren<Image>(true)) img->raycastTarget = false;
}

game::FollowUi* BuildGaugeWidget(GameObject* layer, game::Manager* manager) {
  game::FollowUi* f = CreateWidgetFrame(layer, "FollowParameter", kGaugeSize, manager, "RankName", style::kBone,
                                        {kGaugePad, -64}, {-kGaugePad, -10});
  GameObject* w = pel::ObjectOf(f);

  GameObject* trough = pel::CreatePanel(w, "Trough", style::kTrough, 12);
  pel::RectTransform* tr = pel::RectOf(trough);
  tr->anchorMin = {0, 0};
  tr->anchorMax = {1, 0};
  // The trough covers 22 to 60 above the bottom edge. The title's box ends 64 below the top, at 72
  // in a 136-unit widget, so 12 units stay free between them.
  tr->SetOffsets({kGaugePad, kGaugePad}, {-kGaugePad, kGaugePad + kGaugeTrough});
  f->ThisBackSub = trough->GetComponent<Image>();
  // The limit band comes first so that the running fill is drawn over it. They start full and
  // empty.
  f->GaugeLimit = Fill(trough, "GaugeLimit", style::kGaugeLimit, 1);
  f->Gauge = Fill(trough, "Gauge", style::kGaugeRun, 0);
  PassTaps(w);
  return f;
}

game::FollowUi* BuildAnimalWidget(GameObject* layer, game::Manager* manager) {
  game::FollowUi* f = CreateWidgetFrame(layer, "FollowParaAnimal", kAnimalSize, manager, "AnimalName", style::kSun,
                                        {22, -68}, {-22, -10});
  GameObject* w = pel::ObjectOf(f);

  f->ArrayIconA = IconRow(w, "IconsA", "頑丈", kRowA);
  f->ArrayIconB = IconRow(w, "IconsB", "体力", kRowB);
  PassTaps(w);
  return f;
}

game::FollowUi* BuildFollowTextTemplate(GameObject* layer, game::Manager* manager) {
  // The callback captures the manager pointer by value and nothing of this function's locals.
  GameObject* tmpl = layer->scene().CreateTemplate("FollowText", layer, [manager](GameObject* o) {
    // The transform is added and bound by hand here, where the other widgets get theirs from
    // CreateUiObject. It has to exist before Place and before FollowUi stores it.
    auto* rt = o->AddComponent<pel::RectTransform>();
    rt->BindOwner(o);
    pel::Place(rt, {0.5f, 0.5f}, {0.5f, -kFollowTextRise}, {0, 0}, kFollowTextSize);
    auto* f = o->AddComponent<game::FollowUi>();
    f->Manager = manager;
    f->ThisRectTransform = rt;
    // The pill is an image on the root itself, with half the height (42) as radius to round its
    // ends fully. This FollowUi gets no pointer, so ThisBadge is not set.
    f->ThisBack = pel::AddImage(o, kPill, kFollowTextSize.y * 0.5f);
    f->ThisText = CreateText(o, "Text", "", style::kTextLarge - 2, style::kSun);
    PassTaps(o);
  });
  tmpl->SetActive(false);
  return tmpl->GetComponent<game::FollowUi>();
}

}  // namespace scene
