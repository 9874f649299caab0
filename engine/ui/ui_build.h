// Building screens from code. Each helper makes one object with the parts it
// needs and returns them; the caller then places it with its RectTransform.
//
//   GameObject* canvas = CreateCanvas(scene, "CanvasVillage", {1080, 1920});
//   GameObject* panel = CreatePanel(canvas, "Footer", Color::Rgb(0x3b2a20), 24);
//   Place(RectOf(panel), {0.5f, 0}, {0.5f, 0}, {0, 40}, {1000, 220});
//   UiButton add = CreateButton(panel, "ButtonAddUnit", Color::Rgb(0xe0a040), "仲間を増やす", 40);
//   add.button->AddListener([] { ... });
#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"

namespace pel {

class Button;
class CanvasGroup;
class Image;
class Label;
class ScrollRect;
class VerticalLayout;

// A root object with a Canvas scaled from the reference resolution.
GameObject* CreateCanvas(Scene& scene, const std::string& name, Vec2 referenceResolution = {1080, 1920},
                         int sortOrder = 0);
// An object with a RectTransform under parent.
GameObject* CreateUiObject(GameObject* parent, const std::string& name);

// Anchors and pivot at one point, the pivot at position from it, that size.
void Place(RectTransform* rt, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);

// An image on the object; a corner radius makes a rounded panel.
Image* AddImage(GameObject* o, Color color, float cornerRadius = 0);
GameObject* CreatePanel(GameObject* parent, const std::string& name, Color color, float cornerRadius = 0);
// A label that fills its parent, centred, that does not catch taps.
Label* AddLabel(GameObject* o, const std::string& text, float fontSize, Color color = {});
GameObject* CreateLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                        Color color = {});

struct UiButton {
  GameObject* object = nullptr;
  Button* button = nullptr;
  Image* image = nullptr;
  CanvasGroup* group = nullptr;
  Label* label = nullptr;  // on the child "Text"
};
// A button named name (the name taps find it by), with a rounded image, a
// canvas group and a child label.
UiButton CreateButton(GameObject* parent, const std::string& name, Color color, const std::string& text,
                      float fontSize, float cornerRadius = 16);

struct UiScrollView {
  GameObject* object = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* viewport = nullptr;  // the child "Viewport", clipping
  RectTransform* content = nullptr;   // the child "Content" of the viewport: add rows here
  VerticalLayout* layout = nullptr;   // on the content, fitting its height to the rows
};
// A vertical scroll view filling its own rectangle; rows go under content.
UiScrollView CreateScrollView(GameObject* parent, const std::string& name, Color background = {0, 0, 0, 0});

}  // namespace pel
