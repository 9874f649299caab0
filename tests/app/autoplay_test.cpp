// The machine players through the built binary: the autoplay player's lines
// and the monkey's replay script.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/runner/options.h"
#include "tests/app/scenario_support.h"

namespace pel::test {
namespace {

// pelmora --headless --data-dir DIR ARGS: stdout, the exit code in *code.
std::string RunGame(const Scenario& s, const std::string& args, int* code) {
  const std::string out = s.dataDir() + "/run-out.txt";
  const std::string cmd = std::string("'") + PELMORA_BINARY + "' --headless --data-dir '" + s.dataDir() + "' " +
                          args + " >'" + out + "' 2>/dev/null";
  const int status = std::system(cmd.c_str());
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ReadFile(out);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l.front() == '{') lines.push_back(l);
  return lines;
}

TEST(AutoplayTest, PlaysHuntsToTheEndAndReportsEachWithASummary) {
  Scenario s;
  int code = -1;
  std::vector<std::string> lines = Lines(RunGame(s, "--seed 4 --autoplay 3", &code));
  EXPECT_EQ(code, 0);
  ASSERT_EQ(lines.size(), 5u);  // the start, three hunts, the summary
  EXPECT_EQ(JsonField(lines[0], "start"), "true");
  EXPECT_EQ(JsonField(lines[0], "meat"), "1");  // a first launch
  for (int k = 1; k <= 3; ++k) {
    const std::string& h = lines[static_cast<size_t>(k)];
    EXPECT_EQ(JsonField(h, "hunt"), std::to_string(k));
    EXPECT_EQ(JsonField(h, "ground"), "\"DwarfPronghorn\"");  // the only ground the Tower opens at level 0
    const int before = std::stoi(JsonField(h, "meatBefore")), after = std::stoi(JsonField(h, "meatAfter"));
    EXPECT_EQ(std::stoi(JsonField(h, "caught")), after - before) << h;
    EXPECT_GT(std::stod(JsonField(h, "gameSeconds")), 0) << h;
    for (const char* five : {"ranks", "buildings"}) {
      const std::string list = JsonField(h, five);
      EXPECT_EQ(std::count(list.begin(), list.end(), ','), 4) << five << " in " << h;
    }
  }
  // The first launch's pages are closed as they come.
  EXPECT_NE(JsonField(lines[1], "pages").find("\"Start\""), std::string::npos);
  const std::string summary = lines[4];  // a copy: lines is read anew below
  EXPECT_EQ(JsonField(summary, "summary"), "true");
  EXPECT_EQ(JsonField(summary, "hunts"), "3");
  EXPECT_EQ(JsonField(summary, "softLocks"), "0");
  EXPECT_EQ(JsonField(summary, "bisonHunt"), "null");
  EXPECT_FALSE(JsonField(summary, "firstBuildingHunt").empty());
  EXPECT_FALSE(JsonField(summary, "realMs").empty());

  // A restart goes on from the saved village.
  lines = Lines(RunGame(s, "--seed 5 --autoplay 1", &code));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(JsonField(lines[0], "meat"), JsonField(summary, "meat"));
}

// Seed 9's monkey pastes the village's own transfer code and confirms it,
// then taps the recruit button in the gap before the next frame: the tap once
// reached the new world before its start-up and took the meat to -1. The run
// must keep every invariant, and its script must replay it exactly.
TEST(AutoplayTest, MonkeyKeepsTheInvariantsAndItsScriptReplaysTheRun) {
  Scenario monkey;
  const std::string script = monkey.dataDir() + "/replay.txt";
  int code = -1;
  std::vector<std::string> lines =
      Lines(RunGame(monkey, "--seed 9 --monkey 400 --monkey-script '" + script + "'", &code));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(JsonField(lines[0], "monkey"), "\"ok\"") << lines[0];
  EXPECT_EQ(code, 0);

  Scenario replay;
  RunResult r = replay.Run(ReadFile(script), "--seed 9");
  ASSERT_FALSE(r.dumps.empty());
  auto strip = [](std::string dump) {
    // What was logged and heard since the last dump differs: the monkey dumps once.
    for (const char* key : {"log", "sounds"}) {
      const std::string field = JsonField(dump, key);
      dump.replace(dump.find("\"" + std::string(key) + "\":"), field.size() + std::string(key).size() + 3, "");
    }
    return dump;
  };
  EXPECT_EQ(strip(r.dumps.back()), strip(lines[1]));
  EXPECT_EQ(JsonField(r.dumps.back(), "transfer").find("\"open\""), 1u);
}

TEST(AutoplayTest, OptionsOfTheMachinePlayers) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--headless", "--autoplay", "3"}, true},
      {{"--headless", "--autoplay", "3", "--soak"}, true},
      {{"--headless", "--monkey", "10", "--monkey-script", "f"}, true},
      {{"--headless", "--autoplay", "0"}, false},
      {{"--headless", "--autoplay", "x"}, false},
      {{"--headless", "--soak"}, false},
      {{"--headless", "--autoplay", "2", "--script", "f"}, false},
      {{"--headless", "--autoplay", "2", "--monkey", "5"}, false},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("pelmora")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    app::ParseResult r = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(r.error.empty(), c.ok) << c.args.size() << " args, error: " << r.error;
  }
}

}  // namespace
}  // namespace pel::test
