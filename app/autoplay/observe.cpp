/*
 * Turns the state of a running game world into the few facts the machine players steer and check
 * by. The mode, page and table queries read the managers afresh on each call, while Look and
 * CountLive hand back snapshots that go stale once a frame runs or a tap lands.
 */
#include "app/autoplay/observe.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/animals/animal.h"
#include "game/animals/collider_touch.h"
#include "game/core/manager.h"
#include "game/modes/camera_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/table.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/villagers/ik_controller.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace pel::autoplay {

bool InHunt(scene::GameWorld& w) {
  // Without a CameraSys the answer is false, which callers take as being in the village.
  return w.manager->CameraSys && w.manager->CameraSys->SlotEnumMode == game::EnumMode::Hunt;
}

game::EnumTutorial PageShown(scene::GameWorld& w) {
  const game::TutorialSys* t = w.manager->TutorialSys;
  // A listed page is not enough: the canvas and its parents must be active too, or the page counts
  // as not shown.
  if (!t || t->ListEnumTutorial.empty() || !t->CanvasTutorial || !t->CanvasTutorial->activeInHierarchy())
    return game::EnumTutorial::Nothing;
  return t->ListEnumTutorial.front();
}

bool CommonTableOpen(scene::GameWorld& w) {
  const game::TextSys* t = w.manager->TextSys;
  if (!t) return false;
  // Null entries do not count, so a list holding nothing else means a closed table.
  for (const auto& row : t->ListTableCommon)
    if (row) return true;
  return false;
}

// The pointer leads into buttons and dies with this Screen.
const UiSystem::ButtonInfo* Screen::Find(const std::string& name, bool enabledOnly) const {
  for (const UiSystem::ButtonInfo& b : buttons)
    if (b.name == name && (b.enabled || !enabledOnly)) return &b;
  return nullptr;
}

// Counts earlier entries of the same name: for A, B, A, entry 2 gives 1. An i past the end is not
// checked.
int Screen::IndexOf(size_t i) const {
  int k = 0;
  for (size_t j = 0; j < i; ++j)
    if (buttons[j].name == buttons[i].name) ++k;
  return k;
}

Screen Look(scene::GameWorld& w) { return Screen{w.ui.VisibleButtons()}; }

namespace {
template <class... T>
size_t CountOf(const Scene& s) {
  return (s.All<T>().size() + ...);
}
}  // namespace

LiveCounts CountLive(scene::GameWorld& w) {
  LiveCounts c;
  // Objects are counted whatever they carry, components only for the kinds listed, so an extra
  // component of another kind on a surviving object changes neither number.
  c.objects = w.scene.objectCount();
  // Every kind a villager, an animal, a row, a marker or a floating text brings.
  c.components = CountOf<game::Unit, game::Animal, game::ColliderTouch, game::IKController, game::Table,
                         game::FollowUi, game::FollowWorld, game::ButtonSys, Collider, Rigidbody, Animator, Label,
                         Image>(w.scene);
  c.tweens = w.tweens.activeCount();
  return c;
}

std::string LiveCounts::Json() const {
  return "{\"objects\":" + std::to_string(objects) + ",\"components\":" + std::to_string(components) +
         ",\"tweens\":" + std::to_string(tweens) + "}";
}

}  // namespace pel::autoplay
