/*
 * Builds the hidden panel in which tables of rows are shown. The shade and the panel, with its
 * scroll view and close button, hang under one root on the canvas. Only that root is switched off
 * at the end, so activating it brings them all up together.
 */
#include "scene/screens/common_table.h"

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

constexpr float kBoxWidth = 1010;
constexpr float kBoxTop = 220;          // below the bar at the top of the screen
constexpr float kBoxBottom = 90;
constexpr float kPad = 26;
constexpr float kFoot = 200;            // room for the close button under the rows
constexpr Vec2 kCloseSize{440, 150};
constexpr float kRowSpacing = 16;
constexpr float kCrest = 110;           // the ochre tab on the panel's top edge
constexpr Vec2 kCrestSize{300, 28};

}  // namespace

CommonTable BuildCommonTable(pel::Scene& scene, game::Manager* manager) {
  CommonTable c;
  c.canvas = pel::CreateCanvas(scene, "CanvasTable", style::kReference, style::kSortTable);

  c.transBoxBuild = pel::CreateUiObject(c.canvas, "TransBoxBuild");
  pel::RectOf(c.transBoxBuild)->Stretch();
  GameObject* shade = pel::CreatePanel(c.transBoxBuild, "Shade", style::kShade);
  pel::RectOf(shade)->Stretch();

  Card box = CreateCard(c.transBoxBuild, "Box", style::kBark, style::kBarkDeep, style::kRadiusPanel);
  pel::RectTransform* rt = pel::RectOf(box.object);
  // The width is fixed at 1010 and the height follows the parent: one 1900 high leaves 1900 - 90 -
  // 220 = 1590.
  rt->anchorMin = {0.5f, 0};
  rt->anchorMax = {0.5f, 1};
  rt->SetOffsets({-kBoxWidth * 0.5f, kBoxBottom}, {kBoxWidth * 0.5f, -kBoxTop});
  GameObject* crest = pel::CreatePanel(box.object, "Crest", style::kOchre, kCrestSize.y * 0.5f);
  // The centre lies 110 x 0.2 = 22 below the top edge.
  pel::Place(pel::RectOf(crest), {0.5f, 1}, {0.5f, 0.5f}, {0, -kCrest * 0.2f}, kCrestSize);

  pel::UiScrollView view = pel::CreateScrollView(box.object, "ScrollTableCommon");
  Inset(pel::RectOf(view.object), kPad, kFoot, kPad, kPad + 24);
  view.layout->spacing = kRowSpacing;
  c.scroll = view.scroll;
  c.tableCommon = CreateRowTemplate(&view.content->gameObject(), "TableCommon", BuildCommonRow, manager);

  c.buttonCloseTableCommon =
      CreateGameButton(box.object, "ButtonCloseTableCommon", looks::Stone(style::kTextLarge), "閉じる", manager);
  // The button starts 26 + 8 = 34 above the panel's bottom and reaches 184, so 16 stay free below
  // the rows, which end at 200.
  pel::Place(pel::RectOf(c.buttonCloseTableCommon.object), {0.5f, 0}, {0.5f, 0}, {0, kPad + 8}, kCloseSize);

  c.transBoxBuild->SetActive(false);
  return c;
}

}  // namespace scene
