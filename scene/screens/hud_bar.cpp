#include "scene/screens/hud_bar.h"

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "game/ui/button_sys.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::GameObject;

namespace {

constexpr pel::Vec2 kMargin{32, 36};         // from the screen's top corners
constexpr pel::Vec2 kBadgeSize{480, 148};  // room for "123 +10" on one line
constexpr float kMeatIcon = 118;
constexpr float kCounterLeft = 150;          // the number starts right of the icon
constexpr pel::Vec2 kShareSize{150, 140};
constexpr pel::Vec2 kTransferSize{200, 140};  // room for "引継ぎ" at button size
constexpr float kControlGap = 20;             // between the transfer and the share control
constexpr float kCameraBody[2] = {74, 52};   // the share control's camera, canvas units

// A small camera drawn with shapes: the share control captures the screen.
void CameraIcon(GameObject* parent) {
  auto part = [parent](const char* name, pel::Color c, pel::Vec2 pos, pel::Vec2 size, float radius) {
    GameObject* o = pel::CreatePanel(parent, name, c, radius);
    pel::Place(pel::RectOf(o), {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    o->GetComponent<pel::Image>()->raycastTarget = false;
  };
  part("Hump", style::kBone, {-8, 28}, {30, 18}, 6);
  part("Body", style::kBone, {0, 0}, {kCameraBody[0], kCameraBody[1]}, 12);
  part("LensRim", style::kOchreDeep, {2, -1}, {36, 36}, 18);
  part("Lens", style::kBarkDeep, {2, -1}, {24, 24}, 12);
}

}  // namespace

HudBar BuildHudBar(pel::Scene& scene, game::Manager* manager) {
  HudBar h;
  h.canvas = pel::CreateCanvas(scene, "CanvasHud", style::kReference, style::kSortHud);

  Card badge = CreateCard(h.canvas, "MeatBadge", style::kBark, style::kBarkDeep, kBadgeSize.y * 0.5f);
  h.meatBadge = badge.object;
  pel::Place(pel::RectOf(badge.object), {0, 1}, {0, 1}, {kMargin.x, -kMargin.y}, kBadgeSize);
  GameObject* icon = CreateMeatIcon(badge.object, "IconMeat", kMeatIcon);
  pel::Place(pel::RectOf(icon), {0, 0.5f}, {0.5f, 0.5f}, {kMeatIcon * 0.5f + 22, 0}, {kMeatIcon, kMeatIcon});

  h.numMeat = CreateText(badge.object, "NumMeat", "0", style::kTextHuge, style::kBone, pel::TextAlignH::Left);
  h.numMeat->SetWrapping(false);  // a count never breaks between its digits
  Inset(pel::RectOf(pel::ObjectOf(h.numMeat)), kCounterLeft, 6, 24, 6);

  h.share = CreateGameButton(h.canvas, "ButtonShare", looks::Ochre(style::kTextSmall), "", manager);
  pel::Place(pel::RectOf(h.share.object), {1, 1}, {1, 1}, {-kMargin.x, -kMargin.y}, kShareSize);
  CameraIcon(pel::ObjectOf(h.share.face));
  // The share control is not one of the dispatched buttons: its tap shares.
  pel::Button* button = h.share.sys->ThisButton;
  button->onClick.clear();
  game::ButtonSys* sys = h.share.sys;
  button->AddListener([sys] { sys->Share(); });

  // Left of the share control; the transfer panel binds its tap.
  h.transfer = CreateGameButton(h.canvas, "ButtonTransfer", looks::Ochre(style::kTextLarge), "引継ぎ", manager);
  pel::Place(pel::RectOf(h.transfer.object), {1, 1}, {1, 1}, {-(kMargin.x + kShareSize.x + kControlGap), -kMargin.y},
             kTransferSize);
  return h;
}

}  // namespace scene
