/*
 * Launches the built game through Scenario and checks what a first launch, a returning one and an
 * unreadable script give. Each test has its own data folder, so stored values don't carry over.
 */
#include <gtest/gtest.h>

#include "tests/app/scenario_support.h"

namespace pel::test {
namespace {

TEST(StartUp, FirstLaunchHasOneMeat) {
  Scenario s;
  RunResult r = s.Run("dump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  EXPECT_EQ(JsonField(r.dumps[0], "meat"), "1");
  // JsonField returns raw text, so a string value keeps its quotes.
  EXPECT_EQ(JsonField(r.dumps[0], "meatLabel"), "\"1\"");
  EXPECT_EQ(JsonField(r.dumps[0], "buildings"), "[0,0,0,0,0]");
}

TEST(StartUp, StoredMeatMakesAReturningLaunch) {
  Scenario s;
  int code = -1;
  // The value has to be stored before Run, which starts the game on the same folder.
  s.Prefs("set intMeat 7", &code);
  ASSERT_EQ(code, 0);
  RunResult r = s.Run("dump\nwait 0.5\ndump\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u) << r.out;
  EXPECT_EQ(JsonField(r.dumps[0], "meat"), "7");
  EXPECT_EQ(JsonField(r.dumps[1], "meatLabel"), "\"7\"");
}

TEST(StartUp, ScriptErrorsAreReportedWithTheirLine) {
  Scenario s;
  RunResult r = s.Run("dump\nwait soon\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_TRUE(r.dumps.empty()) << "nothing runs from a script that cannot be read";
}

}  // namespace
}  // namespace pel::test
