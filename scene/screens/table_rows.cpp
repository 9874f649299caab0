/*
 * Fills a bare object with the parts of one table row and ties them to a game::Table component.
 * Both builders go the same way: size the row's rect, add the Table, then create the children and
 * store their pointers in it. Children are created in drawing order, so a later one covers an
 * earlier one. CreateRowTemplate wraps either builder in a callback for the scene, so the template
 * and its copies are put together by the same code and each Table points at its own row's parts.
 */
#include "scene/screens/table_rows.h"

#include "engine/text/label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "game/ui/button_sys.h"
#include "game/ui/table.h"
#include "scene/screens/screen_parts.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::Color;
using pel::GameObject;
using pel::Image;
using pel::TextAlignH;
using pel::TextAlignV;
using pel::Vec2;

namespace {

// --- villager row, canvas units ---
constexpr float kNumLeft = 18;
// The left side is laid out by hand: the disc covers 18 to 122, the lamp, centred on 142, covers
// 129 to 155, and the text starts at 176. A change to one of these has to leave the others clear.
constexpr float kNumDisc = 104;
constexpr float kLampX = 142;
constexpr float kLampSize = 26;
constexpr float kTextLeft = 176;   // name, evaluation and notice start here
constexpr float kTextRight = 284;  // and stop this far from the right edge
// With its margin the button takes 250 + 16 = 266 units from the right edge, so a name that stops
// at 284 keeps 18 units away from it.
constexpr float kTrainingSize[2] = {250, 124};
constexpr float kRowButtonMargin = 16;
constexpr float kCoverAlpha = 0.78f;  // how dark an exiled row goes
constexpr Color kEvalColor = style::kInkSoft;

// --- common row ---
constexpr float kCommonPad = 28;
constexpr float kCommonTextRight = 300;
constexpr float kCommonNameHeight = 72;
constexpr float kCommonButton[2] = {252, 196};
constexpr float kBandAlpha = 0.55f;  // the game's black band, softened over the wood
constexpr Color kDescription = Color::Rgb(0xeddcba);

// A band across the row between two heights (fractions), inset from the sides.
void Band(pel::RectTransform* rt, float y0, float y1, float left, float right, float bottom, float top) {
  // Positive insets point inwards, so right and top are negated. With y0 equal to y1 the height
  // comes from the insets alone: (1, 1, ..., -50, 12) gives a strip from 12 to 50 units below the
  // row's top edge.
  rt->anchorMin = {0, y0};
  rt->anchorMax = {1, y1};
  rt->SetOffsets({left, bottom}, {-right, -top});
}

void MakeRowRect(GameObject* row, float height) {
  pel::RectTransform* rt = pel::RectOf(row);
  if (!rt) {
    // An object that was not created as a UI object has no rect yet; one that has it keeps it, so
    // no second one is added.
    rt = row->AddComponent<pel::RectTransform>();
    rt->BindOwner(row);
  }
  // Both anchors sit on one point, so sizeDelta is the row's real size, and the pivot on the top
  // edge makes a taller row grow downwards.
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {1000, height};
}

Image* Lamp(GameObject* row, Vec2 anchor, Vec2 pos) {
  GameObject* o = pel::CreatePanel(row, "Ramp", style::kFire, kLampSize * 0.5f);
  pel::Place(pel::RectOf(o), anchor, {0.5f, 0.5f}, pos, {kLampSize, kLampSize});
  Image* lamp = o->GetComponent<Image>();
  lamp->raycastTarget = false;
  // The lamp is off because its Image is disabled while its object stays active, so lighting it
  // means setting enabled on the returned pointer.
  lamp->enabled = false;
  return lamp;
}

}  // namespace

game::Table* BuildVillagerRow(GameObject* row, game::Manager* manager) {
  MakeRowRect(row, kVillagerRowHeight);
  auto* t = row->AddComponent<game::Table>();
  t->Manager = manager;
  t->ThisRectTransform = pel::RectOf(row);

  Card base = CreateCard(row, "Base", style::kBone, style::kHide, style::kRadiusRow, false);
  pel::RectOf(base.object)->Stretch();

  GameObject* disc = pel::CreatePanel(row, "NumDisc", style::kOchre, kNumDisc * 0.5f);
  pel::Place(pel::RectOf(disc), {0, 0.5f}, {0, 0.5f}, {kNumLeft, 0}, {kNumDisc, kNumDisc});
  t->ThisNum = CreateText(disc, "Num", "1", style::kTextBody, style::kBone);

  t->ThisRamp = Lamp(row, {0, 0.5f}, {kLampX, kVillagerRowHeight * 0.22f});

  t->ThisName = CreateText(row, "Name", "", style::kTextBody + 2, style::kInk, TextAlignH::Left);
  // In the 150-unit row the name's box runs from 71 to 140 above the bottom and the evaluation's
  // from 12 to 79; the negative insets let the two cross the middle line.
  Band(pel::RectOf(pel::ObjectOf(t->ThisName)), 0.5f, 1, kTextLeft, kTextRight, -4, 10);
  t->ThisEvaluation = CreateText(row, "Evaluation", "", style::kTextShrinking, kEvalColor, TextAlignH::Left);
  Band(pel::RectOf(pel::ObjectOf(t->ThisEvaluation)), 0, 0.5f, kTextLeft, kTextRight - 20, 12, -4);

  GameButton training = CreateGameButton(row, kVillagerRowButton, looks::Leaf(style::kTextShrinking), "訓練", manager);
  pel::Place(pel::RectOf(training.object), {1, 0.5f}, {1, 0.5f}, {-kRowButtonMargin, 0},
             {kTrainingSize[0], kTrainingSize[1]});
  training.object->SetActive(false);  // shown by the game where training is offered
  t->ThisButton = training.sys;

  // Created after the disc, lamp, texts and button so that it darkens all of them; anything added
  // below this point stays bright.
  GameObject* cover = pel::CreatePanel(row, "Back", style::kBarkDeep, style::kRadiusRow);
  pel::RectOf(cover)->Stretch();
  cover->AddComponent<pel::CanvasGroup>()->alpha = kCoverAlpha;
  cover->SetActive(false);
  // ThisBack is the Image, but what hides the cover is its inactive object, so enabling the Image
  // alone would not show it.
  t->ThisBack = cover->GetComponent<Image>();

  t->ThisNotice = CreateText(row, "Notice", "", style::kTextBody, style::kFire, TextAlignH::Right);
  Band(pel::RectOf(pel::ObjectOf(t->ThisNotice)), 0.5f, 1, kTextLeft, kTextRight, -4, 10);
  return t;
}

game::Table* BuildCommonRow(GameObject* row, game::Manager* manager) {
  MakeRowRect(row, kCommonRowHeight);
  auto* t = row->AddComponent<game::Table>();
  t->Manager = manager;
  t->ThisRectTransform = pel::RectOf(row);

  GameObject* tint = pel::CreateUiObject(row, "BackTint");
  pel::RectOf(tint)->Stretch();
  // The softening sits on a parent group and not in the Image's colour, so the game can overwrite
  // ThisBack's colour without losing it.
  tint->AddComponent<pel::CanvasGroup>()->alpha = kBandAlpha;
  GameObject* back = pel::CreatePanel(tint, "Back", Color{0, 0, 0, 1}, style::kRadiusRow);
  pel::RectOf(back)->Stretch();
  t->ThisBack = back->GetComponent<Image>();

  // An ochre edge on the left marks each entry.
  GameObject* edge = pel::CreatePanel(row, "Edge", style::kOchre, 5);
  pel::Place(pel::RectOf(edge), {0, 0.5f}, {0, 0.5f}, {10, 0}, {10, kCommonRowHeight - 60});
  edge->GetComponent<Image>()->raycastTarget = false;

  t->ThisNum = CreateText(row, "Num", "", style::kTextTiny, style::kHide, TextAlignH::Right, TextAlignV::Top);
  Band(pel::RectOf(pel::ObjectOf(t->ThisNum)), 1, 1, kCommonPad, kCommonTextRight, -50, 12);

  t->ThisName = CreateText(row, "Name", "", style::kTextTitle - 6, style::kSun, TextAlignH::Left);
  pel::RectTransform* name = pel::RectOf(pel::ObjectOf(t->ThisName));
  Band(name, 1, 1, kCommonPad + 12, kCommonTextRight, -(kCommonNameHeight + 18), 18);

  // Both kinds of row share the Table type, so the description goes into the field that holds the
  // evaluation in a villager row. Its box starts 102 units below the top and ends 16 above the
  // bottom, 182 units high.
  t->ThisEvaluation =
      CreateText(row, "Description", "", style::kTextSmall - 2, kDescription, TextAlignH::Left, TextAlignV::Top);
  Band(pel::RectOf(pel::ObjectOf(t->ThisEvaluation)), 0, 1, kCommonPad + 12, kCommonTextRight, 16,
       kCommonNameHeight + 30);

  // The lamp is centred 290 units from the right edge and reaches from 277 to 303, between the
  // button, which ends at 276, and the notice, which stops at 320.
  t->ThisRamp = Lamp(row, {1, 1}, {-kCommonTextRight + 10, -40});
  t->ThisNotice = CreateText(row, "Notice", "", style::kTextSmall, style::kSun, TextAlignH::Right);
  Band(pel::RectOf(pel::ObjectOf(t->ThisNotice)), 1, 1, kCommonPad, kCommonTextRight + 20, -(kCommonNameHeight + 18), 18);

  GameButton button = CreateGameButton(row, kCommonRowButton, looks::Leaf(style::kTextShrinking), "", manager);
  pel::Place(pel::RectOf(button.object), {1, 0.5f}, {1, 0.5f}, {-24, 0}, {kCommonButton[0], kCommonButton[1]});
  t->ThisButton = button.sys;
  return t;
}

game::Table* CreateRowTemplate(GameObject* parent, const std::string& name,
                               game::Table* (*build)(GameObject*, game::Manager*), game::Manager* manager) {
  // The callback holds build and manager by value because it is also used for copies made after
  // this function has returned; manager must outlive them. It drops the builder's result, so the
  // Table is fetched from the object afterwards.
  GameObject* tmpl = parent->scene().CreateTemplate(name, parent, [build, manager](GameObject* o) { build(o, manager); });
  tmpl->SetActive(false);
  return tmpl->GetComponent<game::Table>();
}

}  // namespace scene
