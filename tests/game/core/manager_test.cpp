// The start-up's check of the scene: every field the scene supplies is set
// before anything runs, and a missing one stops the game with its name.
#include "game/core/manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/button_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "scene/game_world.h"

namespace game::testing {
namespace {

// Opens a fresh in-memory store before the world is built. No frame has run on return, so a test
// can clear fields ahead of the start-up check.
std::unique_ptr<scene::GameWorld> World() {
  pel::Prefs().OpenInMemory();
  return std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
}

bool Has(const std::vector<std::string>& all, const std::string& one) {
  return std::find(all.begin(), all.end(), one) != all.end();
}

TEST(ManagerWiring, TheBuiltSceneSuppliesEveryField) {
  auto world = World();
  EXPECT_EQ(world->manager->UnwiredFields(), std::vector<std::string>{});
}

TEST(ManagerWiring, MissingFieldsAreNamedWhereverTheySit) {
  auto world = World();
  Manager& m = *world->manager;
  m.VillageMode->ButtonBuild = nullptr;
  m.BuildSys->ArrayTransBuild[2] = nullptr;
  m.HuntMode->ButtonStopHunt->ThisText = nullptr;
  const std::vector<std::string> missing = m.UnwiredFields();
  EXPECT_TRUE(Has(missing, "VillageMode.ButtonBuild")) << ::testing::PrintToString(missing);
  EXPECT_TRUE(Has(missing, "BuildSys.ArrayTransBuild[2]"));
  EXPECT_TRUE(Has(missing, "HuntMode.ButtonStopHunt.ThisText"));
  // The same text is reported twice, once through HuntMode and once through the buttons of the
  // scene.
  EXPECT_TRUE(Has(missing, "ButtonSys ButtonStopHunt.ThisText")) << "every button of the scene is looked at";

  m.HuntMode = nullptr;
  // The gaps made above are still there, yet only HuntMode is named: with one of the Manager's own
  // parts missing, the check does not go on into the others.
  EXPECT_EQ(m.UnwiredFields(), std::vector<std::string>{"Manager.HuntMode"});
}

TEST(ManagerWiringDeathTest, AnIncompleteSceneStopsAtStartUpNamingTheField) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process. Echo is switched on so that the message reaches the error
  // stream the pattern is matched against, and the first Frame is what runs the check.
  EXPECT_DEATH(
      {
        pel::SetLogEcho(true);
        auto world = World();
        world->manager->VillageMode->RectTableUnitLine = nullptr;
        world->Frame(1.0f / 60);
      },
      "scene wiring: VillageMode.RectTableUnitLine is not set");
}

}  // namespace
}  // namespace game::testing
