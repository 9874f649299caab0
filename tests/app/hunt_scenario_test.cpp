// Hunts through the runner: a dropped animal stays out of the chase, the
// fast-forward lasts until the selected hunter's next state, and taps that
// have nothing to act on do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/game_driver.h"

namespace pel::test {
namespace {

// Digits in parameter order: Nothing, Dash, Discernment, Stamina, Toughness,
// Compatibility, Rank, HairStyle, Evaluation.
const char* kKeenHunter = "059500100";    // watches 1 s before a chase
const char* kPatientHunter = "000000100";  // watches 10 s

// Every page seen, three villagers of one kind, in a hunt at the open ground.
JsonValue StartHunt(Play& p) {
  p.Tap("ButtonHunt");
  p.Wait(0.2);
  p.Tap("DwarfPronghorn");
  p.Wait(0.1);
  return p.Dump();
}

// The first is the one selected when the hunt starts.
void ThreeHunters(const Scenario& s, const char* first, const char* others) {
  StoredGame game;
  game.villagers = {first, others, others};
  for (size_t i = 0; i < game.villagers.size(); ++i) game.villagers[i][5] = static_cast<char>('0' + i);
  game.Level(game::EnumBuild::MeetingPlace, 2).WriteTo(s.dataDir());
}

const JsonValue& Selected(const JsonValue& d) {
  const JsonValue* v = Play::Villager(d, d["selected"].s);
  return v ? *v : JsonValue::None();
}

// One hunter of each kind, followed frame by frame: it watches its first
// prey 10 - Discernment seconds, chases until it has run 5 / (10 - Stamina)
// + 5 seconds, and rests 3 s.
TEST(HuntScenario, WatchChaseAndRestLastAsTheHuntersParametersSay) {
  struct Case {
    const char* digits;
    double watch, chase;
  } cases[] = {
      {"009000000", 1.0, 5.5},   // Discernment 9, Stamina 0
      {"005900000", 5.0, 10.0},  // Discernment 5, Stamina 9
      {"000500000", 10.0, 6.0},  // Discernment 0, Stamina 5
  };
  const double kFrame = 1.0 / 60, kSlack = 0.05;  // a frame and a fixed step
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    Scenario s;
    StoredGame game;
    game.villagers = {c.digits};
    game.WriteTo(s.dataDir());
    Play p(s.dataDir(), 2);
    JsonValue d = StartHunt(p);
    ASSERT_TRUE(Play::InHunt(d));
    // Each state's first and last frame, in seconds of the run.
    std::vector<std::pair<std::string, double>> spans;  // state, start
    double t = 0, staminaAtRest = -1, lastStamina = 0;
    while (t < 60 && spans.size() < 4) {
      const JsonValue& v = d["villagers"][0];
      const std::string state = v["state"].s;
      if (spans.empty() || spans.back().first != state) {
        if (state == "Rest" && !spans.empty() && spans.back().first == "Chase") staminaAtRest = lastStamina;
        if (state == "Observation" || !spans.empty()) spans.emplace_back(state, t);
      }
      lastStamina = v["stamina"].n;
      p.Wait(kFrame);
      t += kFrame;
      d = p.Dump();
    }
    ASSERT_GE(spans.size(), 4u) << p.lastLine();
    ASSERT_EQ(spans[0].first, "Observation");
    ASSERT_EQ(spans[1].first, "Chase");
    ASSERT_EQ(spans[2].first, "Rest") << "no catch at Dash 0";
    EXPECT_NEAR(spans[1].second - spans[0].second, c.watch, kSlack);
    EXPECT_NEAR(spans[2].second - spans[1].second, c.chase, kSlack);
    EXPECT_NEAR(staminaAtRest, c.chase, kSlack);
    EXPECT_NEAR(spans[3].second - spans[2].second, 3.0, kSlack);
  }
}

TEST(HuntScenario, ADroppedAnimalIsNeverChosenAgain) {
  Scenario s;
  ThreeHunters(s, kKeenHunter, kKeenHunter);
  Play p(s.dataDir(), 5);
  JsonValue d = StartHunt(p);
  ASSERT_TRUE(Play::InHunt(d)) << p.lastLine();

  // Wait for the selected hunter's first prey, then drop it.
  for (int i = 0; i < 200 && Selected(d)["prey"].isNull(); ++i) {
    p.Wait(0.1);
    d = p.ClosePages();
  }
  ASSERT_FALSE(Selected(d)["prey"].isNull()) << p.lastLine();
  const std::string hunter = d["selected"].s;
  const int dropped = Selected(d)["prey"].i();
  p.Tap("ButtonOutAnimal");
  p.Wait(0.05);
  d = p.ClosePages();
  const JsonValue& animal = d["animals"][static_cast<size_t>(dropped)];
  EXPECT_TRUE(animal["excluded"].b) << p.lastLine();
  EXPECT_FALSE(animal["target"].b);
  EXPECT_NE((*Play::Villager(d, hunter))["prey"].str(), std::to_string(dropped)) << p.lastLine();

  // A choice is watched for at least 1 s: sampling at 0.5 s sees every one.
  // Felled animals leave the chase too; the one dropped alive stays out.
  int choices = 0;
  for (double t = 0; t < 120 && Play::InHunt(d); t += 0.5) {
    int droppedAlive = 0;
    for (const JsonValue& a : d["animals"].items) droppedAlive += a["excluded"].b && !a["felled"].b ? 1 : 0;
    ASSERT_EQ(droppedAlive, 1) << "the drop stands for the whole hunt\n" << p.lastLine();
    for (const JsonValue& v : d["villagers"].items) {
      if (v["prey"].isNull()) continue;
      ++choices;
      const JsonValue& prey = d["animals"][static_cast<size_t>(v["prey"].i())];
      // A butcher keeps its carcass as its prey.
      ASSERT_FALSE(prey["excluded"].b && !prey["felled"].b) << v["name"].s << " chose the dropped animal\n"
                                                             << p.lastLine();
    }
    p.Wait(0.5);
    d = p.ClosePages();
  }
  EXPECT_GT(choices, 0) << "the hunters went on choosing other prey";
}

TEST(HuntScenario, TheFellingHitCountsOneMeatAndTheButcherCarriesItHomeTenSecondsLater) {
  Scenario s;
  ThreeHunters(s, kKeenHunter, kKeenHunter);
  Play p(s.dataDir(), 12);
  JsonValue d = StartHunt(p), before = d;
  for (int i = 0; i < 3000 && Play::InHunt(d) && d["hunt"]["meatGet"].i() == 0; ++i) {
    before = d;
    p.Wait(0.1);
    d = p.ClosePages();
  }
  ASSERT_EQ(d["hunt"]["meatGet"].i(), 1) << p.lastLine();
  const std::string butcher = d["hunt"]["success"][0].s;
  const JsonValue* b = Play::Villager(d, butcher);
  ASSERT_TRUE(b);
  EXPECT_EQ((*b)["state"].s, "Get");
  EXPECT_EQ(d["meatLabel"].s, std::to_string(d["meat"].i()) + " +1");
  ASSERT_FALSE((*b)["prey"].isNull()) << "the butcher keeps its carcass";
  const JsonValue& carcass = d["animals"][static_cast<size_t>((*b)["prey"].i())];
  EXPECT_TRUE(carcass["felled"].b);
  EXPECT_FALSE(carcass["target"].b);
  if (before["selected"].s == butcher) {
    EXPECT_NE(d["selected"].s, butcher) << "the selection moves on to a hunter still hunting";
  }
  const size_t animals = d["animals"].size();

  p.Wait(9.5);
  d = p.ClosePages();
  ASSERT_TRUE(Play::InHunt(d));
  EXPECT_EQ((*Play::Villager(d, butcher))["state"].s, "Get") << "butchering lasts 10 s";
  p.Wait(1);
  d = p.ClosePages();
  ASSERT_TRUE(Play::InHunt(d));
  b = Play::Villager(d, butcher);
  EXPECT_EQ((*b)["state"].s, "GoVillage") << p.lastLine();
  EXPECT_TRUE((*b)["item"].b) << "the meat is carried overhead";
  EXPECT_TRUE((*b)["prey"].isNull());
  EXPECT_EQ(d["animals"].size(), animals - 1) << "the carcass is gone";
  EXPECT_EQ(d["hunt"]["meatGet"].i(), 1);
}

TEST(HuntScenario, TheHuntEndsWhenNoTargetIsLeft) {
  Scenario s;
  StoredGame game;
  game.villagers = {kKeenHunter};
  game.WriteTo(s.dataDir());
  Play p(s.dataDir(), 8);
  JsonValue d = StartHunt(p);
  // Every prey the hunter picks is dropped as soon as the drop button shows.
  JsonValue last = d;
  for (int i = 0; i < 3000 && Play::InHunt(d); ++i) {
    if (!Selected(d)["prey"].isNull() && Play::Enabled(d, "ButtonOutAnimal")) p.Tap("ButtonOutAnimal");
    last = d;
    p.Wait(0.1);
    d = p.ClosePages();
  }
  ASSERT_FALSE(Play::InHunt(d)) << p.lastLine();
  int dropped = 0;
  for (const JsonValue& a : last["animals"].items) dropped += a["excluded"].b && !a["felled"].b ? 1 : 0;
  // The last dump of the hunt: nine dropped, and the tap on the tenth ended it.
  EXPECT_EQ(dropped, 9) << last.str();
  ASSERT_FALSE(Selected(last)["prey"].isNull()) << last.str();
  EXPECT_FALSE(last["animals"][static_cast<size_t>(Selected(last)["prey"].i())]["excluded"].b);
  EXPECT_TRUE(Play::HasResult(d, "村へ帰還"));
  EXPECT_EQ(d["meat"].i(), 1) << "nothing caught";
  EXPECT_EQ(d["animals"].size(), 0u);
}

TEST(HuntScenario, FastForwardLastsUntilTheSelectedHuntersNextState) {
  Scenario s;
  ThreeHunters(s, kPatientHunter, kKeenHunter);
  Play p(s.dataDir(), 9);
  JsonValue d = StartHunt(p);
  ASSERT_TRUE(Play::InHunt(d)) << p.lastLine();
  // Right after the selected hunter starts watching: 10 s of game time
  // before its next state, 1 s of real time at ten times the speed.
  for (int i = 0; i < 400 && Selected(d)["state"].s != "Observation"; ++i) {
    p.Wait(1.0 / 60);
    d = p.ClosePages();
  }
  ASSERT_EQ(Selected(d)["state"].s, "Observation") << p.lastLine();
  const std::string hunter = d["selected"].s;
  ASSERT_TRUE(Play::Enabled(d, "ButtonSelectUnit")) << p.lastLine();
  p.Tap("ButtonSelectUnit");
  p.Wait(1.0 / 60);
  d = p.Dump();
  ASSERT_EQ(d["timeScale"].n, 10) << p.lastLine();

  auto states = [&](const JsonValue& dump) {
    std::vector<std::string> r;
    for (const JsonValue& v : dump["villagers"].items)
      if (v["name"].s != hunter) r.push_back(v["state"].s + "/" + v["prey"].str());
    return r;
  };
  const std::vector<std::string> othersAtFirst = states(d);
  bool othersChanged = false;
  int dumps = 0;
  while (Selected(d)["state"].s == "Observation" && dumps++ < 200) {
    ASSERT_EQ(d["timeScale"].n, 10) << "the fast-forward ended before " << hunter << " changed state\n"
                                    << p.lastLine();
    othersChanged = othersChanged || states(d) != othersAtFirst;
    p.Wait(0.05);
    d = p.Dump();
  }
  ASSERT_EQ(d["selected"].s, hunter);
  ASSERT_NE(Selected(d)["state"].s, "Observation") << p.lastLine();
  EXPECT_EQ(d["timeScale"].n, 1) << "the selected hunter's new state ends the fast-forward\n" << p.lastLine();
  EXPECT_TRUE(othersChanged) << "the other hunters' states changed on the way without ending it";
}

// What a dump says about the game itself, without what moves on its own.
std::string Standing(const JsonValue& d) {
  std::string r = d["mode"].str() + d["timeScale"].str() + d["meat"].str() + d["meatLabel"].str() +
                  d["buildings"].str() + d["results"].str() + d["buttons"].str() + std::to_string(d["animals"].size()) +
                  d["selected"].str() + d["hunt"].str();
  for (const JsonValue& v : d["villagers"].items) r += v["name"].s + v["params"].str();
  return r;
}

TEST(HuntScenario, HuntButtonsDoNothingWithoutAHunt) {
  Scenario s;
  StoredGame game;
  game.villagers = {kKeenHunter};
  game.WriteTo(s.dataDir());
  Play p(s.dataDir(), 3);
  const char* huntButtons[] = {"ButtonStopHunt", "ButtonSwichSelect", "ButtonOutAnimal", "ButtonSelectUnit"};
  p.Wait(0.5);
  // In the village, and with the table of grounds open.
  for (const char* moment : {"village", "table of grounds"}) {
    if (std::string(moment) != "village") {
      p.Tap("ButtonHunt");
      p.Wait(0.2);
    }
    const std::string before = Standing(p.Dump());
    for (const char* name : huntButtons) {
      p.Tap(name);
      p.Wait(0.05);
      JsonValue d = p.Dump();
      EXPECT_EQ(Standing(d), before) << name << " in the " << moment << "\n" << p.lastLine();
      EXPECT_EQ(d["mode"].s, "Village");
    }
  }
}

TEST(HuntScenario, TheReturnTappedTwiceReturnsOnce) {
  Scenario s;
  StoredGame game;
  game.villagers = {"000000000"};  // a newcomer: one success, one promotion
  game.WriteTo(s.dataDir());
  Play p(s.dataDir(), 4);
  JsonValue d = StartHunt(p);
  ASSERT_TRUE(Play::InHunt(d));
  p.Wait(5.5);  // the return unlocks after 5 s of real time
  d = p.Dump();
  ASSERT_TRUE(d["hunt"]["stop"]["enabled"].b) << p.lastLine();
  p.Send("tap ButtonStopHunt\ntap ButtonStopHunt\nwait 0.05\n");
  d = p.Dump();
  EXPECT_EQ(d["mode"].s, "Village");
  std::vector<std::string> results = d["results"].strings();
  EXPECT_EQ(std::count(results.begin(), results.end(), "村へ帰還"), 1) << p.lastLine();
  EXPECT_EQ(d["villagers"][0]["rank"].i(), 1) << "promoted once";
  EXPECT_EQ(d["meat"].i(), 1) << "nothing caught, nothing paid";
}

TEST(HuntScenario, DisabledTrainingRecruitBuildAndClosedGroundsDoNothing) {
  Scenario s;
  StoredGame game;
  game.meat = 0;  // a rank-1 villager trains for 1 meat
  game.villagers = {"011100100"};
  game.Level(game::EnumBuild::TrainingPlace, 1).WriteTo(s.dataDir());
  Play p(s.dataDir(), 6);
  p.Wait(0.5);
  JsonValue d = p.Dump();
  const JsonValue* training = nullptr;
  for (const JsonValue& b : d["buttons"].items)
    if (b["label"].s == "肉不足") training = &b;
  ASSERT_TRUE(training) << "the row's training button asks for meat\n" << p.lastLine();
  EXPECT_FALSE((*training)["enabled"].b);
  const std::string trainingName = (*training)["name"].s;
  // No meat to recruit with, one villager only to build with.
  EXPECT_FALSE(Play::Enabled(d, "ButtonAddUnit"));
  EXPECT_FALSE(Play::Enabled(d, "ButtonBuild"));
  std::string before = Standing(d);
  for (const std::string& name : {trainingName, std::string("ButtonAddUnit"), std::string("ButtonBuild")}) {
    p.Tap(name);
    p.Wait(0.4);
    d = p.Dump();
    EXPECT_EQ(Standing(d), before) << name << "\n" << p.lastLine();
  }

  // Tower 0 opens one ground: the other grounds' rows start nothing.
  p.Tap("ButtonHunt");
  p.Wait(0.2);
  d = p.Dump();
  before = Standing(d);
  for (const char* ground : {"Rabbit", "AncientBison", "Nothing"}) {
    const JsonValue* b = Play::Button(d, ground);
    EXPECT_TRUE(!b || !(*b)["enabled"].b) << ground << " is closed at Tower 0";
    p.Tap(ground);
    p.Wait(0.1);
    d = p.Dump();
    EXPECT_EQ(Standing(d), before) << ground << "\n" << p.lastLine();
  }
  EXPECT_TRUE(Play::Enabled(d, "DwarfPronghorn")) << "the open ground still waits for its tap";
}

}  // namespace
}  // namespace pel::test
