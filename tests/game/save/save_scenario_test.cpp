// The built game on stores written by the store tool: a damaged village
// loads its usable part, and a village moved by transfer code starts as it was.
#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/save/pref_array.h"
#include "tests/app/scenario_support.h"

namespace game {
namespace {

using pel::test::JsonField;
using pel::test::Scenario;

// The stored form of a text array, as the game writes it.
std::string TextArray(const std::vector<std::string>& entries) {
  pel::PrefStore store;
  store.OpenInMemory();
  SetStringArray("k", entries, store);
  return store.GetString("k");
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SaveScenario, ADamagedVillageLoadsItsUsablePartWithOneLinePerDamagedEntry) {
  Scenario s;
  int code = -1;
  s.Prefs("set intMeat 3", &code);
  ASSERT_EQ(code, 0);
  const std::string names = TextArray(
      {"Nothing", "Dash", "Discernment", "Stamina", "Toughness", "Compatibility", "Rank", "HairStyle", "Evaluation"});
  s.Prefs("set ENUMPARAMETER '" + names + "'", &code);
  ASSERT_EQ(code, 0);
  s.Prefs("set ARRAYPARAMETER '" + TextArray({"000002030", "0000", "01x002030", "000009730", "0000020301"}) + "'", &code);
  ASSERT_EQ(code, 0);

  const pel::test::RunResult run = s.Run("dump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  const std::string villagers = JsonField(run.dumps[0], "villagers");
  EXPECT_EQ(Count(villagers, "\"name\""), 5);
  EXPECT_EQ(Count(villagers, "\"params\":[0,0,0,0,0,2,0,3,0]"), 2);  // the sound one and the long one
  EXPECT_EQ(Count(villagers, "\"params\":[0,0,0,0,0,0,0,0,0]"), 1);  // the short one
  EXPECT_EQ(Count(villagers, "\"params\":[0,1,0,0,0,2,0,3,0]"), 1);  // the one with a letter
  EXPECT_EQ(Count(villagers, "\"params\":[0,0,0,0,0,4,4,3,0]"), 1);  // Compatibility 9, Rank 7
  const std::string log = JsonField(run.dumps[0], "log");
  EXPECT_EQ(Count(log, "Load: villager 0 "), 0);
  EXPECT_EQ(Count(log, "Load: villager 1 "), 1);
  EXPECT_EQ(Count(log, "Load: villager 2 "), 1);
  EXPECT_EQ(Count(log, "Load: villager 3 "), 2);
  EXPECT_EQ(Count(log, "Load: villager 4 "), 1);
  EXPECT_EQ(JsonField(run.dumps[0], "meat"), "3");
}

TEST(SaveScenario, AVillageMovedByTransferCodeStartsAsItWasLeft) {
  Scenario home, away;
  // Close the first two pages, recruit (which saves), look.
  const pel::test::RunResult first =
      home.Run("tap ButtonTutorial\nwait 1\ntap ButtonTutorial\nwait 1\ntap ButtonAddUnit\nwait 2\ndump\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(first.dumps.size(), 1u);
  const std::string recruited = JsonField(JsonField(first.dumps[0], "villagers"), "params");
  ASSERT_FALSE(recruited.empty());

  int code = -1;
  std::string transfer = home.Prefs("export", &code);
  ASSERT_EQ(code, 0);
  transfer = transfer.substr(0, transfer.find('\n'));
  away.Prefs("import '" + transfer + "'", &code);
  ASSERT_EQ(code, 0);

  const pel::test::RunResult moved = away.Run("dump\n");
  ASSERT_EQ(moved.dumps.size(), 1u);
  EXPECT_EQ(JsonField(JsonField(moved.dumps[0], "villagers"), "params"), recruited);
  EXPECT_EQ(JsonField(moved.dumps[0], "meat"), JsonField(first.dumps[0], "meat"));
  EXPECT_EQ(JsonField(moved.dumps[0], "tutorial"), JsonField(home.Run("dump\n").dumps.at(0), "tutorial"));
}

}  // namespace
}  // namespace game
