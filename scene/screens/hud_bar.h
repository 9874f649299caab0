// The bar over both modes' screens: the meat counter (Manager.NumMeat, which
// also reads "12 +3" during a hunt), the transfer control and the share control.
#pragma once
#include "engine/scene/scene.h"
#include "scene/screens/screen_parts.h"

namespace pel {
class Label;
}  // namespace pel

namespace scene {

struct HudBar {
  pel::GameObject* canvas = nullptr;  // "CanvasHud"
  pel::GameObject* meatBadge = nullptr;
  pel::Label* numMeat = nullptr;      // "NumMeat"
  GameButton share;                   // "ButtonShare": its tap runs ButtonSys.Share
  GameButton transfer;                // "ButtonTransfer": its tap opens the transfer panel
};

HudBar BuildHudBar(pel::Scene& scene, game::Manager* manager);

}  // namespace scene
