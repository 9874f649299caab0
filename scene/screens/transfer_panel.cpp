#include "scene/screens/transfer_panel.h"

#include <functional>

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "game/ui/button_sys.h"
#include "game/ui/transfer_sys.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::GameObject;
using pel::Vec2;

namespace {

// A modal panel: over the result banner, so that a message never hides the
// panel's own, and over the developer controls beside it; under the tutorial page.
constexpr int kSortTransfer = 60;

// Canvas units. The box fits the 1400 units of a landscape screen's height
// below the HUD bar, and the 1080 of a portrait phone's width.
constexpr Vec2 kBox{1000, 1070};
constexpr float kBoxDrop = 80;  // below the screen's middle: clear of the HUD bar
constexpr float kTransferPad = 40;
constexpr float kTitleTop = 40, kTitleHeight = 80;
constexpr float kLineTop = 130, kLineHeight = 60;
constexpr float kFieldTop = 210, kFieldHeight = 310;
constexpr float kFieldPad = 22;
constexpr float kRowTop = 550;  // コピー and 貼り付け
constexpr Vec2 kRowButton{420, 150};
constexpr float kRowGap = 40;
constexpr float kMessageTop = 720, kMessageHeight = 160;
constexpr Vec2 kCloseButton{420, 140};
constexpr float kCloseBottom = 36;
constexpr float kQuestionTop = 150, kQuestionHeight = 520;
constexpr float kText = 40;  // 26 px on a 720-wide phone, 20 px in a 1280 x 720 window

// A child stretched over the box's width, top units down from its top edge.
void Band(pel::RectTransform* rt, float top, float height, float inset) {
  rt->anchorMin = {0, 1};
  rt->anchorMax = {1, 1};
  rt->SetOffsets({inset, -(top + height)}, {-inset, -top});
}

pel::Label* BandText(GameObject* parent, const char* name, const std::string& text, float size, pel::Color color,
                     float top, float height) {
  pel::Label* l = CreateText(parent, name, text, size, color);
  Band(pel::RectOf(pel::ObjectOf(l)), top, height, kTransferPad);
  return l;
}

// A game button whose tap runs action instead of the game's dispatch.
GameButton PanelButton(GameObject* parent, const char* name, const ButtonLook& look, const char* text,
                       game::Manager* manager, std::function<void()> action) {
  GameButton b = CreateGameButton(parent, name, look, text, manager);
  b.sys->ThisButton->onClick.clear();
  b.sys->ThisButton->AddListener(std::move(action));
  return b;
}

}  // namespace

TransferPanel BuildTransferPanel(pel::Scene& scene, game::Manager* manager, const GameButton& opener) {
  TransferPanel p;
  auto* sys = scene.CreateObject("TransferSys")->AddComponent<game::TransferSys>();
  sys->Manager = manager;
  p.sys = sys;
  scene.OnLate<game::TransferSys>(&game::TransferSys::LateUpdate);

  p.canvas = pel::CreateCanvas(scene, "CanvasTransfer", style::kReference, kSortTransfer);
  GameObject* shade = pel::CreatePanel(p.canvas, "Shade", style::kShade);
  pel::RectOf(shade)->Stretch();

  Card box = CreateCard(p.canvas, "Box", style::kBark, style::kBarkDeep, style::kRadiusPanel);
  pel::Place(pel::RectOf(box.object), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kBoxDrop}, kBox);

  // --- the code ---
  GameObject* code = pel::CreateUiObject(box.object, "BoxCode");
  pel::RectOf(code)->Stretch();
  BandText(code, "TitleTransfer", "引き継ぎコード", style::kTextTitle, style::kSun, kTitleTop, kTitleHeight);
  BandText(code, "LineTransfer", "このコードで村をほかの端末へ移せます。", kText, style::kBone, kLineTop, kLineHeight);
  GameObject* field = pel::CreatePanel(code, "FieldCode", style::kParchment, style::kRadiusRow);
  Band(pel::RectOf(field), kFieldTop, kFieldHeight, kTransferPad);
  sys->TextCode = CreateText(field, "TextCode", "", kText, style::kInk, pel::TextAlignH::Center);
  Inset(pel::RectOf(pel::ObjectOf(sys->TextCode)), kFieldPad, kFieldPad, kFieldPad, kFieldPad);

  const float rowY = -(kRowTop + kRowButton.y * 0.5f);
  const float rowX = (kRowButton.x + kRowGap) * 0.5f;
  p.buttonCopy =
      PanelButton(code, "ButtonCopyCode", looks::Ochre(style::kTextLarge), "コピー", manager, [sys] { sys->Copy(); });
  pel::Place(pel::RectOf(p.buttonCopy.object), {0.5f, 1}, {0.5f, 0.5f}, {-rowX, rowY}, kRowButton);
  p.buttonPaste = PanelButton(code, "ButtonPasteCode", looks::Leaf(style::kTextLarge), "貼り付け", manager,
                              [sys] { sys->Paste(); });
  pel::Place(pel::RectOf(p.buttonPaste.object), {0.5f, 1}, {0.5f, 0.5f}, {rowX, rowY}, kRowButton);
  sys->ButtonCopy = p.buttonCopy.sys;
  sys->ButtonPaste = p.buttonPaste.sys;

  sys->TextMessage = BandText(code, "TextMessage", "", kText, style::kSun, kMessageTop, kMessageHeight);
  p.buttonClose = PanelButton(code, "ButtonCloseTransfer", looks::Stone(style::kTextLarge), "閉じる", manager,
                              [sys] { sys->Close(); });
  pel::Place(pel::RectOf(p.buttonClose.object), {0.5f, 0}, {0.5f, 0}, {0, kCloseBottom}, kCloseButton);

  // --- the question before a pasted code replaces the village ---
  GameObject* confirm = pel::CreateUiObject(box.object, "BoxConfirm");
  pel::RectOf(confirm)->Stretch();
  BandText(confirm, "TitleConfirm", "村を置き換えますか？", style::kTextTitle, style::kSun, kTitleTop, kTitleHeight);
  sys->TextConfirm =
      BandText(confirm, "TextConfirm", "", style::kTextBody + 2, style::kBone, kQuestionTop, kQuestionHeight);
  const float footX = (kCloseButton.x + kRowGap) * 0.5f;
  p.buttonConfirm = PanelButton(confirm, "ButtonConfirmTransfer", looks::Rust(style::kTextLarge), "置き換える", manager,
                                [sys] { sys->Confirm(); });
  pel::Place(pel::RectOf(p.buttonConfirm.object), {0.5f, 0}, {0.5f, 0}, {-footX, kCloseBottom}, kCloseButton);
  p.buttonCancel = PanelButton(confirm, "ButtonCancelTransfer", looks::Stone(style::kTextLarge), "やめる", manager,
                               [sys] { sys->Cancel(); });
  pel::Place(pel::RectOf(p.buttonCancel.object), {0.5f, 0}, {0.5f, 0}, {footX, kCloseBottom}, kCloseButton);

  sys->CanvasTransfer = p.canvas;
  sys->BoxCode = code;
  sys->BoxConfirm = confirm;
  confirm->SetActive(false);
  p.canvas->SetActive(false);

  opener.sys->ThisButton->onClick.clear();
  opener.sys->ThisButton->AddListener([sys] { sys->Open(); });
  return p;
}

}  // namespace scene
