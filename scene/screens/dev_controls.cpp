#include "scene/screens/dev_controls.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "scene/screens/screen_style.h"

namespace scene {

namespace {
constexpr pel::Vec2 kSize{170, 130};
constexpr float kFromRight = 24;
constexpr float kHeight = 0.62f;  // of the screen, from the bottom: clear of the bar and the footers
}  // namespace

DevControls BuildDevControls(pel::Scene& scene, game::Manager* manager, bool dev) {
  DevControls d;
  d.canvas = pel::CreateCanvas(scene, "CanvasDev", style::kReference, style::kSortDev);
  d.buttonTest = CreateGameButton(d.canvas, "ButtonTest", looks::Stone(style::kTextSmall), "DEV\n×5", manager);
  pel::Place(pel::RectOf(d.buttonTest.object), {1, kHeight}, {1, 0.5f}, {-kFromRight, 0}, kSize);
  d.canvas->SetActive(dev);
  return d;
}

}  // namespace scene
