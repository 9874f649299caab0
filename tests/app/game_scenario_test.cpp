// Whole games through the runner: from the first launch through a hunt that
// ends by itself to the welcome back, and the same run twice from one seed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app/game_driver.h"

namespace pel::test {
namespace {

constexpr double kLongestHunt = 900;  // seconds; a hunt that runs longer is stuck

TEST(GameScenario, FirstLaunchRecruitHuntReturnAndRestart) {
  Scenario s;
  JsonValue home;  // the village as the first session leaves it
  {
    Play p(s.dataDir(), 21);
    JsonValue d = p.Dump();
    EXPECT_EQ(d["mode"].s, "Village");
    EXPECT_EQ(d["meat"].i(), 1);
    EXPECT_EQ(d["tutorial"]["shown"].s, "Start");
    EXPECT_EQ(d["villagers"].size(), 0u);
    EXPECT_FALSE(Play::HasResult(d, "おかえりなさい")) << "a first launch is no return";

    d = p.ClosePages();
    ASSERT_TRUE(Play::Enabled(d, "ButtonAddUnit")) << p.lastLine();
    p.Tap("ButtonAddUnit");
    p.Wait(1.1);
    d = p.ClosePages();
    ASSERT_EQ(d["villagers"].size(), 1u) << p.lastLine();
    EXPECT_EQ(d["villagers"][0]["name"].s, "Unit1");
    EXPECT_EQ(d["villagers"][0]["rank"].i(), 0);
    EXPECT_EQ(d["villagers"][0]["place"].i(), 1);
    EXPECT_EQ(d["meat"].i(), 0);
    EXPECT_FALSE(Play::Enabled(d, "ButtonAddUnit")) << "the one meat is spent";

    ASSERT_TRUE(Play::Enabled(d, "ButtonHunt")) << p.lastLine();
    p.Tap("ButtonHunt");
    p.Wait(0.2);
    d = p.ClosePages();
    EXPECT_EQ(d["timeScale"].n, 0) << "the table of grounds holds the game";
    ASSERT_TRUE(Play::Enabled(d, "DwarfPronghorn")) << "the open ground\n" << p.lastLine();
    p.Tap("DwarfPronghorn");
    p.Wait(0.1);
    d = p.Dump();
    ASSERT_TRUE(Play::InHunt(d)) << p.lastLine();
    EXPECT_EQ(d["timeScale"].n, 1);
    EXPECT_EQ(d["animals"].size(), 10u);
    EXPECT_EQ(d["selected"].s, "Unit1");
    EXPECT_TRUE(Play::HasResult(d, "狩りを開始！"));
    EXPECT_TRUE(d["hunt"]["stop"]["visible"].b);
    EXPECT_FALSE(d["hunt"]["stop"]["enabled"].b) << "the return is locked for the first 5 s";

    // The hunt runs by itself; nobody taps the return.
    bool chased = false, stopUnlocked = false;
    int caught = 0;
    for (double t = 0; t < kLongestHunt && Play::InHunt(d); t += 1) {
      p.Wait(1);
      d = p.ClosePages();
      if (!Play::InHunt(d)) break;
      const JsonValue& hunter = d["villagers"][0];
      chased = chased || hunter["state"].s == "Chase";
      stopUnlocked = stopUnlocked || d["hunt"]["stop"]["enabled"].b;
      caught = d["hunt"]["meatGet"].i();
      if (caught > 0) {
        EXPECT_EQ(d["meatLabel"].s, "0 +" + std::to_string(caught));
        EXPECT_EQ(d["hunt"]["success"].strings(), std::vector<std::string>{"Unit1"});
      }
    }
    ASSERT_FALSE(Play::InHunt(d)) << "the hunt did not end by itself\n" << p.lastLine();
    EXPECT_TRUE(chased);
    EXPECT_TRUE(stopUnlocked);
    ASSERT_EQ(caught, 1) << "the one hunter's catch ends the hunt";

    // Home: the meat paid out, the newcomer who made a kill promoted twice.
    EXPECT_EQ(d["meat"].i(), 1);
    EXPECT_EQ(d["meatLabel"].s, "1");
    EXPECT_TRUE(Play::HasResult(d, "村へ帰還")) << p.lastLine();
    EXPECT_EQ(d["villagers"][0]["rank"].i(), 2);
    EXPECT_EQ(d["villagers"][0]["prey"].type, JsonValue::Type::Null);
    EXPECT_EQ(d["animals"].size(), 0u) << "the ground is cleared";
    EXPECT_EQ(d["hunt"]["meatGet"].i(), 0);
    EXPECT_EQ(d["hunt"]["success"].size(), 0u);
    EXPECT_TRUE(d["selected"].isNull());
    EXPECT_EQ(d["camera"]["zoom"].n, 3);
    EXPECT_FALSE(d["hunt"]["stop"]["visible"].b);

    // The caught meat recruits a second villager, under the first.
    p.Wait(5);
    d = p.ClosePages();
    ASSERT_TRUE(Play::Enabled(d, "ButtonAddUnit")) << p.lastLine();
    p.Tap("ButtonAddUnit");
    p.Wait(1.1);
    home = p.ClosePages();
    ASSERT_EQ(home["villagers"].strings(), (std::vector<std::string>{"Unit1", "Unit2"}));
    EXPECT_EQ(home["meat"].i(), 0);
    EXPECT_EQ(p.Close(), 0);
  }

  Play again(s.dataDir(), 22);
  JsonValue d = again.Dump();
  EXPECT_TRUE(Play::HasResult(d, "おかえりなさい")) << again.lastLine();
  EXPECT_TRUE(d["tutorial"]["queue"].size() == 0) << "every page seen stays seen";
  EXPECT_EQ(d["meat"].i(), home["meat"].i());
  EXPECT_EQ(d["buildings"].str(), home["buildings"].str());
  EXPECT_EQ(d["tutorial"]["flags"].str(), home["tutorial"]["flags"].str());
  ASSERT_EQ(d["villagers"].size(), home["villagers"].size());
  for (size_t i = 0; i < home["villagers"].size(); ++i) {
    EXPECT_EQ(d["villagers"][i]["name"].s, home["villagers"][i]["name"].s);
    EXPECT_EQ(d["villagers"][i]["params"].str(), home["villagers"][i]["params"].str()) << i;
    EXPECT_EQ(d["villagers"][i]["place"].i(), static_cast<int>(i) + 1);
  }
  EXPECT_EQ(again.Close(), 0);
}

// Three recruits under a meeting place of level 2, every page seen; one hunt
// at the open ground, a dump every 5 s until 60 s after the return.
std::string WholeHuntScript() {
  std::string script = "tap ButtonAddUnit\nwait 1.1\ntap ButtonAddUnit\nwait 1.1\ntap ButtonAddUnit\nwait 1.1\n"
                       "tap ButtonHunt\nwait 0.2\ntap DwarfPronghorn\n";
  for (int i = 0; i < 120; ++i) script += "wait 5\ndump\n";
  return script;
}

RunResult WholeHunt(uint64_t seed) {
  Scenario s;
  StoredGame game;
  game.meat = 3;
  game.Level(game::EnumBuild::MeetingPlace, 2).WriteTo(s.dataDir());
  return s.Run(WholeHuntScript(), "--seed " + std::to_string(seed));
}

TEST(GameScenario, TheSameSeedAndTapsGiveTheSameHuntTwice) {
  RunResult first = WholeHunt(7), second = WholeHunt(7), other = WholeHunt(8);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(first.dumps.size(), 120u) << first.err;

  // The dumps show a whole hunt: three hunters out, a catch, and the return.
  auto at = [&](size_t i) {
    auto v = JsonValue::Parse(first.dumps[i]);
    return v ? *v : JsonValue();
  };
  JsonValue start = at(0);
  ASSERT_TRUE(Play::InHunt(start)) << first.dumps[0];
  EXPECT_EQ(start["villagers"].size(), 3u);
  size_t end = 0;
  while (end < first.dumps.size() && Play::InHunt(at(end))) ++end;
  ASSERT_LT(end + 12, first.dumps.size()) << "the hunt did not end by itself with a minute to spare";
  EXPECT_GT(at(end)["meat"].i(), 0) << first.dumps[end];

  for (size_t i = 0; i < first.dumps.size(); ++i)
    ASSERT_EQ(first.dumps[i], second.dumps[i]) << "the runs part at dump " << i;
  EXPECT_NE(first.dumps, other.dumps) << "another seed, another hunt";
}

}  // namespace
}  // namespace pel::test
