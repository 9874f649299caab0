/*
 * Assembles objects and components into ready-made interface parts. Every helper goes through
 * AddRect, so each object made here has a RectTransform bound to it, and the larger helpers are
 * built from the smaller ones: a panel is an object with an image, a button adds a child label to
 * that. Nothing is laid out or scaled here; only fields are set, which later syncs and the
 * canvas's Apply read.
 */
#include "engine/ui/ui_build.h"

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout.h"

namespace pel {

namespace {
// Reuses a RectTransform the object already has. Binding the owner here spares gameObject() the
// lookup through the scene.
RectTransform* AddRect(GameObject* o) {
  RectTransform* rt = RectOf(o);
  if (!rt) rt = o->AddComponent<RectTransform>();
  rt->BindOwner(o);
  return rt;
}
}  // namespace

GameObject* CreateCanvas(Scene& scene, const std::string& name, Vec2 referenceResolution, int sortOrder) {
  GameObject* o = scene.CreateObject(name);
  AddRect(o);
  Canvas* c = o->AddComponent<Canvas>();
  c->BindOwner(o);
  c->referenceResolution = referenceResolution;
  c->sortOrder = sortOrder;
  return o;
}

GameObject* CreateUiObject(GameObject* parent, const std::string& name) {
  GameObject* o = parent->scene().CreateObject(name, parent);
  AddRect(o);
  return o;
}

void Place(RectTransform* rt, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  // With both anchors at one point their span is zero, so sizeDelta is the full size whatever the
  // parent's.
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
}

Image* AddImage(GameObject* o, Color color, float cornerRadius) {
  Image* img = o->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = cornerRadius;
  return img;
}

GameObject* CreatePanel(GameObject* parent, const std::string& name, Color color, float cornerRadius) {
  GameObject* o = CreateUiObject(parent, name);
  AddImage(o, color, cornerRadius);
  return o;
}

Label* AddLabel(GameObject* o, const std::string& text, float fontSize, Color color) {
  Label* l = o->AddComponent<Label>();
  l->SetText(text);
  l->SetFontSize(fontSize);
  l->SetColor(color);
  l->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
  return l;
}

GameObject* CreateLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                        Color color) {
  GameObject* o = CreateUiObject(parent, name);
  // The default sizeDelta of 100 by 100 would make a small box at the parent's centre; stretching
  // replaces it with the parent's full rectangle.
  RectOf(o)->Stretch();
  AddLabel(o, text, fontSize, color);
  return o;
}

UiButton CreateButton(GameObject* parent, const std::string& name, Color color, const std::string& text,
                      float fontSize, float cornerRadius) {
  UiButton b;
  b.object = CreateUiObject(parent, name);
  b.image = AddImage(b.object, color, cornerRadius);
  b.button = b.object->AddComponent<Button>();
  // The group sits on the button's own object, so its alpha and tap settings cover the image and
  // the child label alike.
  b.group = b.object->AddComponent<CanvasGroup>();
  b.label = CreateLabel(b.object, "Text", text, fontSize, Color::Rgb(0x2b1d14))->GetComponent<Label>();
  return b;
}

UiScrollView CreateScrollView(GameObject* parent, const std::string& name, Color background) {
  UiScrollView v;
  v.object = CreateUiObject(parent, name);
  // The background catches presses between the rows, so the whole view drags.
  AddImage(v.object, background);
  v.scroll = v.object->AddComponent<ScrollRect>();
  v.scroll->BindOwner(v.object);

  GameObject* viewport = CreateUiObject(v.object, "Viewport");
  v.viewport = RectOf(viewport);
  v.viewport->Stretch();
  viewport->AddComponent<RectMask>();

  GameObject* content = CreateUiObject(viewport, "Content");
  v.content = RectOf(content);
  // Anchored along the viewport's top edge: the width follows the viewport and the height is
  // sizeDelta.y alone, zero until it is set. With the pivot at the top, a height of 900 spans -900
  // to 0 from that edge, so growing content extends downwards and its top stays put.
  v.content->anchorMin = {0, 1};
  v.content->anchorMax = {1, 1};
  v.content->pivot = {0.5f, 1};
  v.content->anchoredPosition = {0, 0};
  v.content->sizeDelta = {0, 0};
  v.layout = content->AddComponent<VerticalLayout>();

  // ScrollRect measures content against this viewport; left unset, it would fall back to the
  // scroll object's own rectangle.
  v.scroll->viewport = viewport->RefTo(v.viewport);
  v.scroll->content = content->RefTo(v.content);
  return v;
}

}  // namespace pel
