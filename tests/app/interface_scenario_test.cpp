// The interface through the headless runner: the first tutorial page, the
// welcome-back banner on real time, the developer controls.
#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "game/core/enums.h"
#include "game/save/pref_array.h"
#include "tests/app/scenario_support.h"

namespace pel::test {
namespace {

bool Has(const std::string& json, const std::string& piece) { return json.find(piece) != std::string::npos; }

TEST(InterfaceScenario, FirstLaunchShowsTheStartPageOverTheRunningVillageAndItsButtonClosesIt) {
  Scenario s;
  // The first footer refresh asks for the recruit page: it waits behind Start.
  RunResult r = s.Run(
      "dump\nwait 1\ntap ButtonTutorial\nwait 0.1\ndump\nwait 1.1\ntap ButtonTutorial\nwait 0.1\ndump\n"
      "tap ButtonTutorial\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u) << r.out;
  const std::string& open = r.dumps[0];
  EXPECT_EQ(JsonField(open, "mode"), "\"Village\"");
  EXPECT_EQ(JsonField(open, "queue"), "[\"Start\",\"AddUnit\"]");
  EXPECT_EQ(JsonField(open, "shown"), "\"Start\"");
  EXPECT_EQ(JsonField(open, "flags").substr(0, 5), "[0,1,") << "the page counts as shown once it is up";
  EXPECT_EQ(JsonField(open, "timeScale"), "1") << "entering the village runs the game under the first page";
  EXPECT_TRUE(Has(open, "{\"name\":\"ButtonTutorial\",\"enabled\":true,\"label\":\"OK\"}")) << open;
  EXPECT_FALSE(Has(open, "ButtonTest")) << "developer controls only with --dev";

  const std::string& next = r.dumps[1];
  EXPECT_EQ(JsonField(next, "queue"), "[\"AddUnit\"]");
  EXPECT_EQ(JsonField(next, "shown"), "\"AddUnit\"");
  EXPECT_EQ(JsonField(next, "timeScale"), "0") << "the next page holds the game";

  const std::string& closed = r.dumps[2];
  EXPECT_EQ(JsonField(closed, "queue"), "[]");
  EXPECT_EQ(JsonField(closed, "shown"), "null");
  EXPECT_EQ(JsonField(closed, "timeScale"), "1");
  EXPECT_FALSE(Has(closed, "ButtonTutorial")) << closed;
  EXPECT_EQ(JsonField(r.dumps[3], "timeScale"), "1") << "a tap where the page was changes nothing";
}

TEST(InterfaceScenario, WelcomeBackBannerKeepsRealTimeWhileThePageHoldsTheGame) {
  Scenario s;
  int code = -1;
  s.Prefs("set intMeat 4", &code);
  ASSERT_EQ(code, 0);
  // "おかえりなさい": six characters, so it closes 3.75 s after it opens and is
  // gone 0.25 s later, although the recruit page after Start keeps the time scale at 0.
  RunResult r = s.Run("tap ButtonTutorial\ndump\nwait 3.6\ndump\nwait 0.6\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u) << r.out;
  EXPECT_EQ(JsonField(r.dumps[0], "results"), "[\"おかえりなさい\"]");
  EXPECT_EQ(JsonField(r.dumps[0], "meat"), "4");
  EXPECT_EQ(JsonField(r.dumps[1], "timeScale"), "0");
  EXPECT_EQ(JsonField(r.dumps[1], "results"), "[\"おかえりなさい\"]");
  EXPECT_EQ(JsonField(r.dumps[2], "results"), "[]");
}

TEST(InterfaceScenario, ASavedGameThatSawTheStartPageDoesNotShowItAgain) {
  Scenario s;
  {
    PrefStore store;
    ASSERT_TRUE(store.OpenDir(s.dataDir()));
    store.SetInt("intMeat", 2);
    std::vector<std::string> names;
    std::vector<int32_t> flags;
    for (game::EnumTutorial t : game::EnumValues<game::EnumTutorial>()) {
      names.emplace_back(game::EnumName(t));
      flags.push_back(t == game::EnumTutorial::Start || t == game::EnumTutorial::AddUnit ? 1 : 0);
    }
    ASSERT_TRUE(game::SetStringArray("ENUMTUTORIAL", names, store));
    ASSERT_TRUE(game::SetIntArray("INTTUTORIALFLAG", flags, store));
    ASSERT_TRUE(store.Commit());
  }
  RunResult r = s.Run("dump\n");
  ASSERT_EQ(r.dumps.size(), 1u) << r.err;
  EXPECT_EQ(JsonField(r.dumps[0], "queue"), "[]");
  EXPECT_EQ(JsonField(r.dumps[0], "timeScale"), "1");
  EXPECT_EQ(JsonField(r.dumps[0], "results"), "[\"おかえりなさい\"]");
}

TEST(InterfaceScenario, TheTestButtonShowsWithTheDeveloperFlagAndSetsTimeScaleFive) {
  Scenario s;
  // Both first pages closed (Start, then the recruit page), so that nothing covers the button.
  RunResult r = s.Run("tap ButtonTutorial\nwait 1.1\ntap ButtonTutorial\nwait 0.1\ntap ButtonTest\nwait 0.1\ndump\n",
                      "--dev");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  EXPECT_EQ(JsonField(r.dumps[0], "timeScale"), "5");
}

TEST(InterfaceScenario, RequestedPagesQueueWithoutRepeatsAndShowOnePerTap) {
  Scenario s;
  // The button pops after a tap (gone for half a second, back after one):
  // each tap waits for it.
  RunResult r = s.Run(
      "ask tutorial AddUnit\nask tutorial HuntMode\nask tutorial AddUnit\nask tutorial Start\nask tutorial Nothing\n"
      "dump\nwait 1.1\ntap ButtonTutorial\ndump\nwait 1.1\ntap ButtonTutorial\ndump\nwait 1.1\n"
      "tap ButtonTutorial\ndump\n",
      "--dev");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u) << r.out;
  EXPECT_EQ(JsonField(r.dumps[0], "queue"), "[\"Start\",\"AddUnit\",\"HuntMode\"]");
  EXPECT_EQ(JsonField(r.dumps[1], "shown"), "\"AddUnit\"");
  EXPECT_EQ(JsonField(r.dumps[1], "timeScale"), "0") << "every page holds the game again";
  EXPECT_EQ(JsonField(r.dumps[1], "flags").substr(0, 7), "[0,1,1,");
  EXPECT_EQ(JsonField(r.dumps[2], "queue"), "[\"HuntMode\"]");
  EXPECT_EQ(JsonField(r.dumps[3], "queue"), "[]");
  EXPECT_EQ(JsonField(r.dumps[3], "timeScale"), "1");
  EXPECT_TRUE(Has(JsonField(r.dumps[2], "sounds"), "\"TutorialNew\"")) << "each page chimes";
}

// Three one-character messages: each is on screen 3.5 s, then closes in 0.25 s
// (the close sound as it starts closing); the next opens when it has closed.
class BannerPace : public ::testing::TestWithParam<const char*> {};

TEST_P(BannerPace, ThreeMessagesFollowEachOtherOnRealTimeWithTheCloseSound) {
  Scenario s;
  std::string setUp = GetParam();
  RunResult r = s.Run(setUp +
                          "ask result あ\nask result い\nask result う\nwait 0.1\ndump\n"
                          "wait 3.8\ndump\nwait 3.75\ndump\nwait 3.75\ndump\n",
                      "--dev");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 4u) << r.out;
  EXPECT_EQ(JsonField(r.dumps[0], "results"), "[\"あ\",\"い\",\"う\"]");
  EXPECT_EQ(JsonField(r.dumps[1], "results"), "[\"い\",\"う\"]");
  EXPECT_TRUE(Has(JsonField(r.dumps[1], "sounds"), "\"Close\"")) << r.dumps[1];
  EXPECT_EQ(JsonField(r.dumps[2], "results"), "[\"う\"]");
  EXPECT_EQ(JsonField(r.dumps[3], "results"), "[]");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BannerPace,
                         ::testing::Values("",  // the village runs under the Start page
                                           "tap ButtonTutorial\nask timescale 10\n"));

TEST(InterfaceScenario, AFloatingTextLivesOnGameTime) {
  struct Case {
    const char* setUp;
    const char* early;  // still there after this wait
    const char* late;   // gone after this further wait
    bool gone;
  };
  // "HIT!" jumps in over 0.21 s and is destroyed 1.5 s of game time later.
  const Case cases[] = {
      {"tap ButtonTutorial\nwait 0.1\nask timescale 10\n", "wait 0.1", "wait 0.2", true},
      {"", "wait 1.5", "wait 0.4", true},  // the village runs under the Start page
      {"tap ButtonTutorial\nwait 0.1\n", "wait 1.5", "wait 3", false},  // the recruit page stops the game clock
  };
  for (const Case& c : cases) {
    Scenario s;
    RunResult r = s.Run(std::string(c.setUp) + "ask floattext HIT!\n" + c.early + "\ndump\n" + c.late + "\ndump\n",
                        "--dev");
    ASSERT_EQ(r.dumps.size(), 2u) << r.err;
    EXPECT_EQ(JsonField(r.dumps[0], "floatingTexts"), "1") << c.setUp;
    EXPECT_EQ(JsonField(r.dumps[1], "floatingTexts"), c.gone ? "0" : "1") << c.setUp;
  }
}

TEST(InterfaceScenario, AskIsOnlyForDevelopers) {
  Scenario s;
  RunResult r = s.Run("ask result x\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("ask needs --dev"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace pel::test
