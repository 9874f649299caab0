#include "scene/screens/result_banner.h"

#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "scene/screens/follow_widgets.h"
#include "scene/screens/screen_parts.h"
#include "scene/screens/screen_style.h"

namespace scene {

using pel::GameObject;
using pel::Vec2;

namespace {

// Wide enough for the longest result on one line: a building name of four
// characters and "がアップグレードしました！".
constexpr Vec2 kBannerSize{1000, 150};
constexpr float kBannerHeight = 0.66f;   // of the screen, from the bottom
constexpr float kTail = 48;        // the ribbon's folded ends stick out this far
constexpr float kTailDrop = 18;

}  // namespace

ResultBanner BuildResultBanner(pel::Scene& scene) {
  ResultBanner r;
  r.canvas = pel::CreateCanvas(scene, "CanvasResult", style::kReference, style::kSortResult);
  r.panel = pel::CreateUiObject(r.canvas, "BoxResult");
  pel::Place(pel::RectOf(r.panel), {0.5f, kBannerHeight}, {0.5f, 0.5f}, {0, 0}, kBannerSize);

  // Folded ribbon ends behind the band.
  for (int side = -1; side <= 1; side += 2) {
    GameObject* tail = pel::CreatePanel(r.panel, side < 0 ? "TailLeft" : "TailRight", style::kOchreDeep, 14);
    pel::Place(pel::RectOf(tail), {side < 0 ? 0.0f : 1.0f, 0.5f}, {0.5f, 0.5f}, {side * kTail * 0.6f, -kTailDrop},
               {kTail * 2, kBannerSize.y - 40});
  }
  Card band = CreateCard(r.panel, "Band", style::kOchre, style::kBarkDeep, 28);
  pel::RectOf(band.object)->Stretch();
  r.textResult = CreateText(r.panel, "TextResult", "", style::kTextLarge + 4, style::kBone);
  Inset(pel::RectOf(pel::ObjectOf(r.textResult)), 30, 12, 30, 12);
  PassTaps(r.panel);
  r.panel->SetActive(false);
  return r;
}

}  // namespace scene
