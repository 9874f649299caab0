/*
 * Builds the shared parts of the screens from plain objects, images and labels. Buttons and cards
 * stack their layers as siblings or children in draw order, and Inset sizes those layers relative
 * to their parent, so a caller can place or resize the root and the parts follow. The meat icon
 * instead has a size fixed at creation. The creation functions return pointers to the parts a
 * caller may want to adjust, while a button row writes its results into the caller's GameButton
 * variables.
 */
#include "scene/screens/screen_parts.h"

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "game/ui/button_sys.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::Color;
using pel::GameObject;
using pel::Image;
using pel::Label;

namespace {
constexpr float kMeatBoneTilt = 40;  // degrees the drumstick leans
}  // namespace

namespace looks {
// The four looks differ only in the face and lip colours. The values follow the field order of
// ButtonLook: face, lip, text, font size, radius.
ButtonLook Leaf(float s) { return {style::kLeaf, style::kLeafDeep, style::kBone, s, style::kRadiusButton}; }
ButtonLook Ochre(float s) { return {style::kOchre, style::kOchreDeep, style::kBone, s, style::kRadiusButton}; }
ButtonLook Rust(float s) { return {style::kRust, style::kRustDeep, style::kBone, s, style::kRadiusButton}; }
ButtonLook Stone(float s) { return {style::kStone, style::kStoneDeep, style::kBone, s, style::kRadiusButton}; }
}  // namespace looks

// Right and top are negated because offsets at the upper corner count inwards as negative. A
// negative inset pushes that edge outside the parent, which CreateCard uses for its shadow.
void Inset(pel::RectTransform* rt, float left, float bottom, float right, float top) {
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->SetOffsets({left, bottom}, {-right, -top});
}

GameButton CreateGameButton(GameObject* parent, const std::string& name, const ButtonLook& look,
                            const std::string& text, game::Manager* manager) {
  GameButton b;
  b.object = pel::CreateUiObject(parent, name);
  // The lip covers the whole button and is the image that receives the tap, since the face above
  // it is turned off as a target.
  Image* lip = pel::AddImage(b.object, look.lip, look.radius);
  pel::Button* button = b.object->AddComponent<pel::Button>();
  pel::CanvasGroup* group = b.object->AddComponent<pel::CanvasGroup>();

  GameObject* face = pel::CreateUiObject(b.object, "Face");
  // The face stands on the lip: the lip shows below it, a thin rim elsewhere.
  Inset(pel::RectOf(face), 3, style::kLip, 3, 3);
  // The radius shrinks by the same 3 units as the inset, so the corners stay parallel: 30 on the
  // lip gives 27 on the face.
  b.face = pel::AddImage(face, look.face, look.radius - 3);
  b.face->raycastTarget = false;

  b.label = CreateText(face, "Text", text, look.fontSize, look.text);
  Inset(pel::RectOf(pel::ObjectOf(b.label)), 10, 4, 10, 4);

  b.sys = b.object->AddComponent<game::ButtonSys>();
  b.sys->ThisButton = button;
  b.sys->ThisOutLine = lip;
  b.sys->ThisIcon = b.face;
  b.sys->ThisText = b.label;
  b.sys->ThisCanvasGroup = group;
  b.sys->ThisRectTransform = pel::RectOf(b.object);
  b.sys->Manager = manager;
  // A local copy lets the listener capture the component pointer by value rather than refer to b,
  // which is gone after the return. A caller that wants another action must clear onClick first,
  // or TapThis runs too.
  game::ButtonSys* sys = b.sys;
  button->AddListener([sys] { sys->TapThis(); });
  return b;
}

Card CreateCard(GameObject* parent, const std::string& name, Color face, Color border, float radius, bool shadow) {
  Card c;
  c.object = pel::CreateUiObject(parent, name);
  if (shadow) {
    GameObject* s = pel::CreatePanel(c.object, "Shadow", style::kShadow, radius);
    // Bottom -12 and top 12 move the shadow down by 12 units without changing its size.
    Inset(pel::RectOf(s), 0, -style::kShadowDrop, 0, style::kShadowDrop);
    s->GetComponent<Image>()->raycastTarget = false;
  }
  GameObject* outline = pel::CreatePanel(c.object, "Outline", border, radius);
  pel::RectOf(outline)->Stretch();
  c.border = outline->GetComponent<Image>();
  // The inner radius is the outer one less the border, so the outline keeps an even width at the
  // corners: 26 gives 18. A radius of 8 or less gives square inner corners instead of a negative
  // value.
  GameObject* inner = pel::CreatePanel(c.object, "Face", face, radius > style::kBorder ? radius - style::kBorder : 0);
  Inset(pel::RectOf(inner), style::kBorder, style::kBorder, style::kBorder, style::kBorder);
  c.face = inner->GetComponent<Image>();
  return c;
}

Label* CreateText(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                  pel::TextAlignH h, pel::TextAlignV v) {
  GameObject* o = pel::CreateLabel(parent, name, text, fontSize, color);
  Label* l = o->GetComponent<Label>();
  l->SetAlignment(h, v);
  return l;
}

GameObject* CreateMeatIcon(GameObject* parent, const std::string& name, float size) {
  GameObject* icon = pel::CreateUiObject(parent, name);
  pel::Place(pel::RectOf(icon), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
  // The lean sits on an inner object, so a caller can place the icon itself without touching the
  // rotation.
  GameObject* tilt = pel::CreateUiObject(icon, "Tilt");
  pel::RectOf(tilt)->Stretch();
  tilt->transform.localRotation = pel::Euler(0, 0, -kMeatBoneTilt);

  // Positions and sizes are fractions of size, but radius is passed in already multiplied.
  auto part = [&](const char* partName, Color color, pel::Vec2 pos, pel::Vec2 partSize, float radius) {
    GameObject* o = pel::CreatePanel(tilt, partName, color, radius);
    pel::Place(pel::RectOf(o), {0.5f, 0.5f}, {0.5f, 0.5f}, {pos.x * size, pos.y * size},
               {partSize.x * size, partSize.y * size});
    o->GetComponent<Image>()->raycastTarget = false;
  };
  // Fractions of the icon's size: the bone's shaft and knob below, the meat above.
  part("Shaft", style::kBone, {0, -0.22f}, {0.16f, 0.5f}, 0.08f * size);
  part("KnobLeft", style::kBone, {-0.08f, -0.44f}, {0.17f, 0.17f}, 0.085f * size);
  part("KnobRight", style::kBone, {0.08f, -0.44f}, {0.17f, 0.17f}, 0.085f * size);
  // Drawn after the bone, so it hides the shaft's upper end: the shaft reaches up to 0.03 and the
  // rim down to -0.21. The meat on top is smaller and sits slightly higher, so more of the rim
  // shows below it (0.06) than above (0.02).
  part("MeatRim", style::kRustDeep, {0, 0.14f}, {0.66f, 0.7f}, 0.33f * size);
  part("Meat", style::kRust, {0, 0.16f}, {0.58f, 0.62f}, 0.29f * size);
  part("Gloss", Color::Rgb(0xe0825c), {-0.1f, 0.28f}, {0.16f, 0.2f}, 0.08f * size);
  return icon;
}

// Needs at least one slot, and each slot must point to a GameButton that outlives the call. The
// row gets the exact width of its contents, which is what centres them.
void CreateButtonRow(pel::GameObject* parent, std::initializer_list<ButtonSlot> slots, pel::Vec2 size, float gap,
                     float lift, game::Manager* manager) {
  pel::GameObject* row = pel::CreateUiObject(parent, "Buttons");
  float n = static_cast<float>(slots.size());
  pel::Place(pel::RectOf(row), {0.5f, 0}, {0.5f, 0}, {0, lift}, {n * size.x + (n - 1) * gap, size.y});
  float x = 0;
  for (const ButtonSlot& s : slots) {
    *s.button = CreateGameButton(row, s.name, s.look, s.text, manager);
    // Replaces the default placement of CreateGameButton; x is the left edge measured from the
    // row's left. With 246-unit buttons and a gap of 16 the edges are 0, 262, 524 and 786.
    pel::Place(pel::RectOf(s.button->object), {0, 0}, {0, 0}, {x, 0}, size);
    x += size.x + gap;
  }
}

}  // namespace scene
