// The screen widgets that ride over the world: the selected hunter's gauge
// widget (HuntMode.FollowParameter), the prey's widget (FollowParaAnimal)
// and the floating-text template (TextSys.FollowText). Each is a FollowUi
// anchored at the centre of a full-screen layer, pivot in its middle, so
// that its anchored position is its offset from the screen's centre; none of
// them takes a tap.
#pragma once
#include "engine/scene/scene.h"

namespace game {
class FollowUi;
class Manager;
}  // namespace game

namespace scene {

inline constexpr int kIconsPerRow = 9;

// Rank name, then the gauge: the limit band (GaugeLimit) under the running
// fill (Gauge), both horizontal fills of one trough.
game::FollowUi* BuildGaugeWidget(pel::GameObject* layer, game::Manager* manager);
// The prey's name, then two rows of nine point icons (white; the game tints
// the used ones and hides those beyond the animal's value).
game::FollowUi* BuildAnimalWidget(pel::GameObject* layer, game::Manager* manager);
// A hidden template: a short text on a dark pill, cloned per floating text.
game::FollowUi* BuildFollowTextTemplate(pel::GameObject* layer, game::Manager* manager);

// Every image under o stops taking taps.
void PassTaps(pel::GameObject* o);

}  // namespace scene
