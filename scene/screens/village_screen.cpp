#include "scene/screens/village_screen.h"

#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/vertical_layout.h"
#include "scene/screens/screen_style.h"
#include "scene/screens/table_rows.h"

namespace scene {

using pel::GameObject;
using pel::Vec2;

namespace {

// --- footer ---
constexpr float kFooterHeight = 262;
constexpr float kFooterEdge = 10;            // the ochre line along its top
constexpr Vec2 kFooterButton{326, 204};
constexpr float kFooterGap = 24;
constexpr float kFooterLift = 26;            // buttons above the screen's bottom
// --- villager table ---
constexpr float kTableWidth = 1040;
// Of the screen's height. The village centre, where the villagers live, must
// show: on a phone held upright it sits in the middle of the frame, so the
// table stays below it; on a wide screen the table stands at the right-hand
// side and may be taller.
constexpr float kTableTopPortrait = 0.40f;
constexpr float kTableTopLandscape = 0.56f;
constexpr float kTableSide = 24;             // from the right-hand edge on a wide screen
constexpr float kTableGap = 22;              // between the table and the footer
constexpr float kTableHeader = 96;
constexpr float kTablePad = 18;
constexpr float kRowSpacing = 18;            // leaves room for the 12.5-unit separator line
constexpr float kLineThickness = 12.5f;

void Footer(GameObject* canvas, VillageScreen& v, game::Manager* manager) {
  GameObject* footer = pel::CreatePanel(canvas, "Footer", style::kBark);
  pel::RectTransform* rt = pel::RectOf(footer);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->SetOffsets({0, 0}, {0, kFooterHeight});
  GameObject* edge = pel::CreatePanel(footer, "Edge", style::kOchre);
  pel::RectTransform* e = pel::RectOf(edge);
  e->anchorMin = {0, 1};
  e->anchorMax = {1, 1};
  e->SetOffsets({0, -kFooterEdge}, {0, 0});

  // The three buttons side by side, centred whatever the screen's width.
  CreateButtonRow(footer,
                  {
                      {&v.buttonAddUnit, "ButtonAddUnit", looks::Leaf(style::kTextLarge), "仲間を\n増やす"},
                      {&v.buttonBuild, "ButtonBuild", looks::Ochre(style::kTextLarge), "建物を\n建てる"},
                      {&v.buttonHunt, "ButtonHunt", looks::Rust(style::kTextLarge), "狩りに\n出る"},
                  },
                  kFooterButton, kFooterGap, kFooterLift, manager);
}

void UnitTable(GameObject* canvas, VillageScreen& v, game::Manager* manager) {
  Card card = CreateCard(canvas, "TableUnitBox", style::kParchment, style::kBark, style::kRadiusPanel);
  pel::RectTransform* rt = pel::RectOf(card.object);
  v.tableBox = rt;

  pel::Label* title = CreateText(card.object, "Title", "村人たち", style::kTextLarge, style::kInk, pel::TextAlignH::Left);
  pel::RectTransform* t = pel::RectOf(pel::ObjectOf(title));
  t->anchorMin = {0, 1};
  t->anchorMax = {1, 1};
  t->SetOffsets({kTablePad + 16, -kTableHeader}, {-kTablePad, -8});
  pel::Label* hint =
      CreateText(card.object, "Hint", "序列・ランク・評価", style::kTextTiny, style::kInkSoft, pel::TextAlignH::Right);
  pel::RectTransform* h = pel::RectOf(pel::ObjectOf(hint));
  h->anchorMin = {0, 1};
  h->anchorMax = {1, 1};
  h->SetOffsets({kTablePad, -kTableHeader}, {-(kTablePad + 16), -8});

  pel::UiScrollView view = pel::CreateScrollView(card.object, "ScrollRectUnitTable");
  Inset(pel::RectOf(view.object), kTablePad, kTablePad, kTablePad, kTableHeader);
  view.layout->spacing = kRowSpacing;
  view.layout->paddingBottom = kRowSpacing;  // the line under the last row stays inside
  v.scrollRectUnitTable = view.scroll;

  v.tableUnit = CreateRowTemplate(&view.content->gameObject(), "TableUnit", BuildVillagerRow, manager);

  // The separator line waits beside the rows until the game puts it under one.
  GameObject* line = pel::CreatePanel(&view.viewport->gameObject(), "RectTableUnitLine", style::kFire, 4);
  pel::RectTransform* l = pel::RectOf(line);
  l->anchorMin = {0, 0};
  l->anchorMax = {1, 0};
  l->pivot = {0.5f, 1};
  l->SetOffsets({0, -kLineThickness}, {0, 0});
  line->GetComponent<pel::Image>()->raycastTarget = false;
  line->SetActive(false);
  v.rectTableUnitLine = l;
}

}  // namespace

VillageScreen BuildVillageScreen(pel::Scene& scene, game::Manager* manager) {
  VillageScreen v;
  v.canvas = pel::CreateCanvas(scene, "CanvasVillage", style::kReference, style::kSortScreens);
  UnitTable(v.canvas, v, manager);
  Footer(v.canvas, v, manager);
  FitVillageScreen(v, {style::kReference.x * 2, style::kReference.y});  // until the screen is known
  return v;
}

void FitVillageScreen(const VillageScreen& v, pel::Vec2 screen) {
  pel::RectTransform* rt = v.tableBox;
  if (!rt) return;
  const float bottom = kFooterHeight + kTableGap;
  if (screen.y > screen.x) {
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {0.5f, kTableTopPortrait};
    rt->SetOffsets({-kTableWidth * 0.5f, bottom}, {kTableWidth * 0.5f, 0});
  } else {
    rt->anchorMin = {1, 0};
    rt->anchorMax = {1, kTableTopLandscape};
    rt->SetOffsets({-kTableWidth - kTableSide, bottom}, {-kTableSide, 0});
  }
}

}  // namespace scene
