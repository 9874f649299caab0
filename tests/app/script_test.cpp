/*
 * Checks the script reader, the two ways of running its commands, and the JSON writer. ParseScript
 * turns text into commands or an error naming the line. The commands then go to RunScript, which
 * plays them in one call, or to a ScriptStepper, which plays them frame by frame. Both act through
 * the callbacks of a ScriptTarget, so the tests pass lambdas that log calls, while dumps land in a
 * string stream.
 */
#include "app/runner/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/runner/json.h"

namespace pel::app {
namespace {

TEST(Script, ParsesEveryCommand) {
  std::istringstream in("# a comment\n\ntap ButtonHunt\ntap Rabbit@2\nwait 1.5\ndump\nshot out.png\r\n");
  ScriptParse p = ParseScript(in);
  ASSERT_EQ(p.error, "");
  ASSERT_EQ(p.commands.size(), 5u);
  EXPECT_EQ(p.commands[0].kind, Command::Kind::Tap);
  EXPECT_EQ(p.commands[0].name, "ButtonHunt");
  EXPECT_EQ(p.commands[0].index, 0);
  EXPECT_EQ(p.commands[1].name, "Rabbit");
  EXPECT_EQ(p.commands[1].index, 2);
  EXPECT_DOUBLE_EQ(p.commands[2].seconds, 1.5);
  EXPECT_EQ(p.commands[3].kind, Command::Kind::Dump);
  EXPECT_EQ(p.commands[4].name, "out.png");
  EXPECT_EQ(p.commands[4].line, 7);
}

TEST(Script, RefusesMalformedLines) {
  const char* bad[] = {"tap", "tap X@", "tap X@-1", "tap X@two", "wait", "wait -1", "wait 1s", "dump now", "shot",
                       "jump 3"};
  for (const char* line : bad) {
    std::istringstream in(std::string("dump\n") + line + "\n");
    ScriptParse p = ParseScript(in);
    EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << line << " -> " << p.error;
  }
}

TEST(Script, RunsInOrderAndGoesOnAfterAMissingButton) {
  std::istringstream in("tap Missing\nwait 0.25\ndump\n");
  std::vector<std::string> calls;
  ScriptTarget t;
  t.tap = [&](const std::string& n, int k) {
    calls.push_back("tap " + n + "@" + std::to_string(k));
    // False means no such button, yet the run goes on and still ends with 0, unlike a failed shot.
    return false;
  };
  t.wait = [&](double s) { calls.push_back("wait " + std::to_string(s)); };
  t.dump = [&] { return std::string("{}"); };
  t.shot = [](const std::string&) { return true; };
  std::ostringstream out;
  EXPECT_EQ(RunScript(ParseScript(in).commands, t, out), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"tap Missing@0", "wait 0.250000"}));
  EXPECT_EQ(out.str(), "{}\n");
}

// A window plays the script between its own frames: each wait lasts its
// frames, the commands after it run once the last of them is drawn.
TEST(Script, AStepperRunsEachCommandAfterTheFramesBeforeIt) {
  std::istringstream in("tap A\nwait 0.05\nshot one.png\nwait 0\ndump\nwait 0.02\nshot bad.png\n");
  std::vector<std::string> calls;
  int frame = 0;
  ScriptTarget t;
  t.tap = [&](const std::string& n, int) {
    calls.push_back(std::to_string(frame) + " tap " + n);
    return true;
  };
  t.dump = [&] {
    calls.push_back(std::to_string(frame) + " dump");
    return std::string("{}");
  };
  t.shot = [&](const std::string& f) {
    calls.push_back(std::to_string(frame) + " shot " + f);
    return f != "bad.png";
  };
  ScriptStepper stepper(ParseScript(in).commands);
  std::ostringstream out;
  // Frame 0 is the scene's first, as in the headless runner; then 3 frames
  // (0.05 s at 60 a second), none for wait 0, and 1 (0.02 s).
  while (stepper.Running() && frame < 100) {
    // The counter goes up after the step, so callbacks log the frame just drawn. The cap of 100
    // ends the loop should the stepper never finish.
    stepper.AfterFrame(t, out);
    ++frame;
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"0 tap A", "3 shot one.png", "3 dump", "4 shot bad.png"}));
  EXPECT_EQ(out.str(), "{}\n");
  EXPECT_EQ(stepper.Result(), 1) << "a shot that failed";
}

TEST(Json, WritesOneLineWithEscapes) {
  Json j;
  j.BeginObject().Key("a").Int(1).Key("s").String("お\"か\n").Key("l").BeginArray().Bool(true).Null().Number(0.5);
  j.EndArray().Key("o").BeginObject().EndObject().EndObject();
  // The quote and the newline are escaped; the Japanese text passes through as it is.
  EXPECT_EQ(j.str(), "{\"a\":1,\"s\":\"お\\\"か\\n\",\"l\":[true,null,0.5],\"o\":{}}");
}

}  // namespace
}  // namespace pel::app
