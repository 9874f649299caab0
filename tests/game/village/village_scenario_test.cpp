// The village through the headless runner: recruiting under the same-rank
// limit, the build button's two villagers, and taps on disabled buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/pref_store.h"
#include "game/core/enums.h"
#include "game/save/pref_array.h"
#include "tests/app/scenario_support.h"

namespace pel::test {
namespace {

// Names and values of an enumeration, as the saved game keeps them.
template <class E>
void StoreFlags(PrefStore& store, const char* names, const char* flags, std::vector<int32_t> values) {
  // Names and values are two parallel arrays matched by position, so the caller passes one value
  // per enumerator, in the order EnumValues lists them.
  std::vector<std::string> all;
  for (E e : game::EnumValues<E>()) all.emplace_back(game::EnumName(e));
  ASSERT_TRUE(game::SetStringArray(names, all, store));
  ASSERT_TRUE(game::SetIntArray(flags, values, store));
}

// A returning game with no villager, every page seen, this much meat and this
// meeting place.
void SavedVillage(const Scenario& s, int meat, int meetingPlace) {
  // The store is opened on the scenario's own data directory, so this has to run before s.Run for
  // the game to start from this save.
  PrefStore store;
  ASSERT_TRUE(store.OpenDir(s.dataDir()));
  store.SetInt("intMeat", meat);
  StoreFlags<game::EnumTutorial>(store, "ENUMTUTORIAL", "INTTUTORIALFLAG",
                                 std::vector<int32_t>(game::EnumCount<game::EnumTutorial>(), 1));
  // Every building starts at level 0 and only the meeting place is raised, so the recruiting limit
  // is the one thing that differs between the saves.
  std::vector<int32_t> levels(game::EnumCount<game::EnumBuild>(), 0);
  levels[game::ToInt(game::EnumBuild::MeetingPlace)] = meetingPlace;
  StoreFlags<game::EnumBuild>(store, "ENUMBUILD", "INTBUILDFLAG", levels);
  // The values are set on the store first and committed together at the end.
  ASSERT_TRUE(store.Commit());
}

bool Has(const std::string& json, const std::string& piece) { return json.find(piece) != std::string::npos; }
std::string Button(const std::string& name, bool enabled) {
  // The piece stops before the closing brace, so it matches whatever fields follow. It does rely
  // on the dump writing name and then enabled, without spaces.
  return "{\"name\":\"" + name + "\",\"enabled\":" + (enabled ? "true" : "false");
}
int Villagers(const std::string& dump) {
  const std::string list = JsonField(dump, "villagers");
  int n = 0;
  // Counts the "name" keys inside the villagers field only, so names of buttons elsewhere in the
  // dump don't add to it. An empty list gives 0.
  for (size_t at = list.find("\"name\""); at != std::string::npos; at = list.find("\"name\"", at + 1)) ++n;
  return n;
}

// The add button pops for a second after each tap: each tap waits for it.
const char* kTwoRecruits = "tap ButtonAddUnit\nwait 1.1\ndump\ntap ButtonAddUnit\nwait 1.1\ndump\n";

TEST(VillageScenario, AtMeetingPlaceZeroASecondRecruitWaitsUntilTheFirstIsPromoted) {
  Scenario s;
  SavedVillage(s, 5, 0);
  RunResult r = s.Run(kTwoRecruits);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u) << r.out;
  // Both dumps must look the same: the first tap takes the meat from 5 to 4, and the second
  // changes nothing.
  for (const std::string& d : r.dumps) {
    EXPECT_EQ(Villagers(d), 1) << d;
    EXPECT_EQ(JsonField(d, "meat"), "4");
    EXPECT_TRUE(Has(d, Button("ButtonAddUnit", false))) << "one newcomer fills rank 0";
    EXPECT_TRUE(Has(d, Button("ButtonBuild", false))) << "building needs two villagers";
    EXPECT_TRUE(Has(d, Button("ButtonHunt", true)));
  }
  EXPECT_TRUE(Has(JsonField(r.dumps[0], "sounds"), "\"AddUnit\""));
  // The first recruit's sound must be gone here, so this check relies on each dump listing only
  // the sounds since the one before.
  EXPECT_FALSE(Has(JsonField(r.dumps[1], "sounds"), "\"AddUnit\"")) << "the disabled button took no tap";
}

TEST(VillageScenario, TheMeetingPlaceMakesRoomAndTwoVillagersOpenBuilding) {
  Scenario s;
  SavedVillage(s, 5, 1);
  RunResult r = s.Run(kTwoRecruits);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u) << r.out;
  EXPECT_TRUE(Has(r.dumps[0], Button("ButtonBuild", false)));
  EXPECT_EQ(Villagers(r.dumps[1]), 2);
  // Two recruits at one meat each: 5 - 2 = 3. Meat is left over, so it is the rank limit that
  // closes the add button below.
  EXPECT_EQ(JsonField(r.dumps[1], "meat"), "3");
  EXPECT_TRUE(Has(r.dumps[1], Button("ButtonAddUnit", false))) << "two newcomers at level 1";
  EXPECT_TRUE(Has(r.dumps[1], Button("ButtonBuild", true)));
}

TEST(VillageScenario, DisabledButtonsDoNothing) {
  Scenario s;
  SavedVillage(s, 1, 0);
  // Nobody to hunt or build with; then the one meat recruits, and recruiting
  // and building stay closed.
  RunResult r = s.Run(
      "tap ButtonHunt\ntap ButtonBuild\nwait 0.5\ndump\n"
      "tap ButtonAddUnit\nwait 1.1\ndump\ntap ButtonAddUnit\ntap ButtonBuild\nwait 0.5\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u) << r.out;
  const std::string& empty = r.dumps[0];
  EXPECT_TRUE(Has(empty, Button("ButtonHunt", false))) << empty;
  EXPECT_TRUE(Has(empty, Button("ButtonBuild", false)));
  // An opened table would show as a changed time scale or as a close button in the dump, so both
  // are checked.
  EXPECT_EQ(JsonField(empty, "timeScale"), "1") << "no table opened";
  EXPECT_FALSE(Has(empty, "ButtonCloseTableCommon"));
  EXPECT_FALSE(Has(JsonField(empty, "sounds"), "\"Training\""));

  EXPECT_EQ(Villagers(r.dumps[1]), 1);
  const std::string& after = r.dumps[2];
  EXPECT_TRUE(Has(after, Button("ButtonAddUnit", false))) << after;
  EXPECT_TRUE(Has(after, Button("ButtonBuild", false)));
  EXPECT_EQ(Villagers(after), 1);
  // The single meat went to the first recruit, 1 - 1 = 0, and the refused second tap must not take
  // it below zero.
  EXPECT_EQ(JsonField(after, "meat"), "0");
  EXPECT_EQ(JsonField(after, "timeScale"), "1");
  EXPECT_FALSE(Has(after, "ButtonCloseTableCommon"));
  EXPECT_FALSE(Has(JsonField(after, "sounds"), "\"AddUnit\""));
  EXPECT_FALSE(Has(JsonField(after, "sounds"), "\"Training\""));
}

}  // namespace
}  // namespace pel::test
