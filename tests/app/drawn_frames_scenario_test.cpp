// The game plays the same whether its frames are drawn or not: the runner
// without --render writes no bones, and nothing the game decides may hang on
// them. A hunt with catches, the meat carried home overhead and the return,
// then the village, replayed with and without --render.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/game_driver.h"

namespace pel::test {
namespace {

constexpr int kNoGlContext = 3;  // the runner's exit code when --render has no context

// Three keen hunters (they watch 1 s before a chase), every page seen.
void KeenHunters(const Scenario& s) {
  StoredGame game;
  game.villagers = {"059500100", "059510100", "059520100"};
  game.Level(game::EnumBuild::MeetingPlace, 2).WriteTo(s.dataDir());
}

// The hunt ends by itself within 75 s: every hunter makes a catch and
// carries it home; then 15 s of the village, where they wander and talk.
std::string HuntAndVillageScript() {
  std::string script = "wait 1\ndump\ntap ButtonHunt\nwait 0.2\ntap DwarfPronghorn\n";
  for (int i = 0; i < 30; ++i) script += "wait 3\ndump\n";
  return script;
}

TEST(DrawnFrames, AHuntAndTheVillageGiveTheSameDumpsDrawnOrNot) {
  Scenario plain, drawn;
  KeenHunters(plain);
  KeenHunters(drawn);
  // The smallest picture: what is compared is the game, not the drawing.
  RunResult a = plain.Run(HuntAndVillageScript(), "--seed 5 --size 16x16");
  RunResult b = drawn.Run(HuntAndVillageScript(), "--seed 5 --size 16x16 --render");
  if (b.exitCode == kNoGlContext) GTEST_SKIP() << "no GL context for --render: " << b.err;
  ASSERT_EQ(a.exitCode, 0) << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.err;
  ASSERT_EQ(a.dumps.size(), 31u) << a.err;

  // The run covers what the poses serve: chases and strikes, the meat held
  // overhead on the way home, the return, and the village's wandering.
  bool carried = false, returned = false;
  int caught = 0;
  for (const std::string& line : a.dumps) {
    auto d = JsonValue::Parse(line);
    ASSERT_TRUE(d) << line;
    caught = std::max(caught, static_cast<int>((*d)["hunt"]["meatGet"].i()));
    for (size_t v = 0; v < (*d)["villagers"].size(); ++v) carried = carried || (*d)["villagers"][v]["item"].b;
    returned = returned || (caught > 0 && !Play::InHunt(*d));
  }
  EXPECT_GE(caught, 2);
  EXPECT_TRUE(carried) << "no meat was carried overhead";
  EXPECT_TRUE(returned) << "the hunt did not end by itself";

  ASSERT_EQ(a.dumps.size(), b.dumps.size()) << b.err;
  for (size_t i = 0; i < a.dumps.size(); ++i) ASSERT_EQ(a.dumps[i], b.dumps[i]) << "the runs part at dump " << i;
}

}  // namespace
}  // namespace pel::test
