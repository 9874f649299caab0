// A scene with one pixel-for-unit canvas on a 1000 x 800 screen, boxes placed
// by their lower-left corner, and buttons that log their taps by name.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_system.h"

namespace pel {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : ui(scene) {
    scene.MakeCurrent();
    canvas = CreateCanvas(scene, "Canvas");
    canvas->GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    ui.SetScreenSize({1000, 800});
  }

  // An object whose rectangle covers r in its parent's units, from the parent's lower-left corner.
  GameObject* Box(GameObject* parent, const std::string& name, UiRect r) {
    GameObject* o = CreateUiObject(parent, name);
    Place(RectOf(o), {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    return o;
  }
  GameObject* Panel(GameObject* parent, const std::string& name, UiRect r) {
    GameObject* o = Box(parent, name, r);
    AddImage(o, Color::Rgb(0x808080));
    return o;
  }
  UiButton Btn(GameObject* parent, const std::string& name, UiRect r, const std::string& text = "") {
    UiButton b = CreateButton(parent, name, Color::Rgb(0xe0a040), text, 30);
    Place(RectOf(b.object), {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
    std::string tag = name;
    b.button->AddListener([this, tag] { taps.push_back(tag); });
    return b;
  }
  void Tap(Vec2 p) {
    ui.PointerDown(p);
    ui.PointerUp(p);
    ui.DispatchPointerEvents();
  }
  // Frames of the per-frame update, seconds of real time.
  void Run(float seconds, float step = 1.0f / 60) {
    for (float t = 0; t < seconds; t += step) ui.Update(step);
  }

  Scene scene;
  UiSystem ui;
  GameObject* canvas = nullptr;
  std::vector<std::string> taps;
};

}  // namespace pel
