// The result banner (TextSys.TextResult and its parent panel): a ribbon over
// the upper middle of the screen that opens sideways, above the screens and
// the common table; it takes no taps.
#pragma once
#include "engine/scene/scene.h"

namespace pel {
class Label;
}  // namespace pel

namespace scene {

struct ResultBanner {
  pel::GameObject* canvas = nullptr;  // "CanvasResult"
  pel::GameObject* panel = nullptr;   // "BoxResult": scaled, shown and hidden by the banner queue
  pel::Label* textResult = nullptr;   // "TextResult", a child of the panel
};

ResultBanner BuildResultBanner(pel::Scene& scene);

}  // namespace scene
