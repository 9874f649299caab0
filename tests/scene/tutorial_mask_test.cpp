// The tutorial page over the running game: the mask's frame and arrow point at
// a footer button and leave the page's own button free, in either orientation.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/store/pref_store.h"
#include "engine/ui/ui_system.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/ui/tutorial_sys.h"
#include "scene/game_world.h"

namespace scene {
namespace {

// Two rectangles are apart when one ends before the other begins on either axis. Touching edges
// count as apart: a box from 0 to 10 and one starting at 10 pass.
bool Apart(const pel::UiRect& a, const pel::UiRect& b) {
  return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

TEST(TutorialMask, ItsArrowLeavesThePagesButtonFree) {
  using game::EnumTutorial;
  for (pel::Vec2 screen : {pel::Vec2{720, 1280}, pel::Vec2{1280, 720}}) {
    for (EnumTutorial page : {EnumTutorial::AddUnit, EnumTutorial::HuntMode, EnumTutorial::Build}) {
      SCOPED_TRACE(std::string(game::EnumName(page)) + (screen.x < screen.y ? " portrait" : " landscape"));
      // Each page and orientation gets empty preferences in memory and the same random seed, so no
      // world inherits saves or chance from the one before.
      pel::Prefs().OpenInMemory();
      pel::Random::Seed(1);
      pel::SetLogEcho(false);
      auto world = std::make_unique<GameWorld>(
          WorldOptions{static_cast<int>(screen.x), static_cast<int>(screen.y), false});
      // One frame runs before the page opens, so it appears over a game already under way. The 30
      // frames after it are half a second for page and mask to settle.
      world->Frame(1 / 60.0f);
      world->manager->TutorialSys->ShowTutorial(page);
      for (int i = 0; i < 30; ++i) world->Frame(1 / 60.0f);
      const pel::UiTree& tree = world->ui.Refresh();
      // A missing object, or one outside the interface tree, is recorded as a failure and yields
      // an empty rectangle instead of an index of -1.
      auto bounds = [&](const char* name) {
        pel::GameObject* o = world->scene.FindObject(name);
        int i = o ? tree.IndexOf(o) : -1;
        EXPECT_GE(i, 0) << name;
        return i >= 0 ? tree.elements()[i].bounds : pel::UiRect{};
      };
      ASSERT_TRUE(world->scene.FindObject("FollowMask")->activeInHierarchy());
      const pel::UiRect arrow = bounds("Arrow"), ok = bounds("ButtonTutorial");
      EXPECT_TRUE(Apart(arrow, ok)) << "arrow " << arrow.x << "," << arrow.y << " " << arrow.width << "x"
                                    << arrow.height << ", button " << ok.x << "," << ok.y << " " << ok.width << "x"
                                    << ok.height;
      pel::SetLogEcho(true);
    }
  }
}

}  // namespace
}  // namespace scene
