// The transfer panel through the built game, as a player on two devices uses
// it: the code copied on one, pasted and confirmed on the other, the same
// village there and after its next launch; and pastes that change nothing.
#include <gtest/gtest.h>

#include "tests/app/game_driver.h"
#include "tests/app/json_value.h"
#include "tests/app/scenario_support.h"

namespace game {
namespace {

using pel::test::JsonValue;
using pel::test::ReadFile;
using pel::test::RunResult;
using pel::test::Scenario;
using pel::test::StoredGame;

// The first two pages of a first launch closed, as a new player does.
constexpr const char* kPastFirstPages = "tap ButtonTutorial\nwait 1\ntap ButtonTutorial\nwait 1\n";

// Parses the dump lines in order. A line that does not parse fails the test but leaves an empty
// value in its place, so callers can dereference every entry.
std::vector<std::unique_ptr<JsonValue>> Dumps(const RunResult& r) {
  std::vector<std::unique_ptr<JsonValue>> out;
  for (const std::string& line : r.dumps) {
    std::string error;
    out.push_back(JsonValue::Parse(line, &error));
    EXPECT_TRUE(out.back()) << error;
    if (!out.back()) out.back() = std::make_unique<JsonValue>();
  }
  return out;
}

// Joins the villagers' parameters in dump order, so one string comparison covers their number,
// order and values.
std::string Villagers(const JsonValue& dump) {
  std::string out;
  for (const JsonValue& v : dump["villagers"].items) out += v["params"].str() + " ";
  return out;
}

TEST(TransferScenario, AVillageCopiedOnOneDeviceAndPastedOnAnotherStartsThereAsItWasLeft) {
  Scenario home, away;
  StoredGame village;
  village.meat = 6;
  village.villagers = {"012001130", "000302250", "000000310"};
  village.Level(EnumBuild::FirePlace, 1).Level(EnumBuild::Tower, 1);
  // Written before the launch, so the game starts with this village instead of a first launch.
  village.WriteTo(home.dataDir());

  const RunResult copied = home.Run("tap ButtonTransfer\nwait 0.5\ntap ButtonCopyCode\nwait 0.2\ndump\n");
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  auto homeDumps = Dumps(copied);
  ASSERT_EQ(homeDumps.size(), 1u);
  const JsonValue& h = *homeDumps[0];
  const std::string code = h["transfer"]["clipboard"].s;
  int exit = -1;
  // The exported text is the code plus a line end. Comparing them ties the code on the clipboard
  // to what the store holds.
  EXPECT_EQ(code + "\n", home.Prefs("export", &exit));
  EXPECT_EQ(h["transfer"]["message"].s, "コードをコピーしました。");

  // The second device has no stored village, so the first tutorial pages must be closed before the
  // transfer panel can be used. The script dumps twice, once with the question open and once after
  // the yes.
  const RunResult pasted = away.Run(std::string(kPastFirstPages) + "ask clipboard " + code +
                                        "\ntap ButtonTransfer\nwait 0.5\ntap ButtonPasteCode\nwait 0.5\ndump\n"
                                        "tap ButtonConfirmTransfer\nwait 1\ndump\n",
                                    "--dev");
  ASSERT_EQ(pasted.exitCode, 0) << pasted.err;
  auto awayDumps = Dumps(pasted);
  ASSERT_EQ(awayDumps.size(), 2u);
  const JsonValue& asked = *awayDumps[0];
  EXPECT_TRUE(asked["transfer"]["confirm"].b);
  EXPECT_EQ(asked["villagers"].size(), 0u) << "nothing changes before the yes";
  const JsonValue& moved = *awayDumps[1];
  EXPECT_FALSE(moved["transfer"]["open"].b);
  // Compared with the first device's dump rather than with the records written above, so both
  // sides have been through the same loading.
  EXPECT_EQ(Villagers(moved), Villagers(h));
  EXPECT_EQ(moved["meat"].i(), 6);
  EXPECT_EQ(moved["buildings"].str(), h["buildings"].str());
  EXPECT_EQ(moved["tutorial"]["flags"].str(), h["tutorial"]["flags"].str());
  const std::vector<std::string> results = moved["results"].strings();
  // Searched for in the list, since other banners may have been shown in the same run.
  EXPECT_NE(std::find(results.begin(), results.end(), "引き継ぎが完了しました。"), results.end());

  // A launch without any input can show the village only if the transfer reached the store.
  const RunResult relaunched = away.Run("dump\n");
  auto again = Dumps(relaunched);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(Villagers(*again[0]), Villagers(h)) << "the moved village is on disk";
  // Exporting again gives the same code, so nothing was lost on the way in or changed by the
  // relaunch.
  EXPECT_EQ(away.Prefs("export", &exit), code + "\n");
}

TEST(TransferScenario, APasteThatIsRefusedOrDeclinedLeavesTheStoreAsItWas) {
  Scenario s;
  StoredGame village;
  village.meat = 2;
  village.villagers = {"000000310"};
  village.WriteTo(s.dataDir());
  Scenario other;
  StoredGame otherVillage;
  // Differs from the 2 in the first store, so a village taken over by mistake would show in the
  // meat count.
  otherVillage.meat = 9;
  otherVillage.WriteTo(other.dataDir());
  int exit = -1;
  std::string good = other.Prefs("export", &exit);
  // The line end has to go, because the code is placed inside a single line of the script.
  good = good.substr(0, good.find('\n'));
  std::string damaged = good;
  char& mid = damaged[damaged.size() / 2];  // every bit of a middle character counts
  // Swapping in B for A, and A for anything else, guarantees that the character really changes.
  mid = mid == 'A' ? 'B' : 'A';

  struct Case {
    const char* what;
    std::string script;
    const char* message;
  } cases[] = {
      {"an empty clipboard", "ask clipboard\ntap ButtonPasteCode\n",
       "クリップボードが空です。\nコードをコピーしてから貼り付けてください。"},
      {"a sentence", "ask clipboard 村の名前\ntap ButtonPasteCode\n",
       "引き継ぎコードではありません。\nコードをもう一度コピーしてください。"},
      {"a damaged code", "ask clipboard " + damaged + "\ntap ButtonPasteCode\n",
       "引き継ぎコードが壊れています。\nコードをもう一度コピーしてください。"},
      {"a good code declined", "ask clipboard " + good + "\ntap ButtonPasteCode\nwait 0.2\ntap ButtonCancelTransfer\n",
       "置き換えをやめました。\n今の村はそのままです。"},
  };
  const std::string before = ReadFile(s.dataDir() + "/prefs.dat");
  // If the file could not be read, two empty strings would compare equal below and prove nothing.
  ASSERT_FALSE(before.empty());
  // The cases share one store and are compared with the same first bytes, so a change made by one
  // run cannot become the baseline of the next.
  for (const Case& c : cases) {
    const RunResult r = s.Run("tap ButtonTransfer\nwait 0.5\n" + c.script + "wait 0.5\ndump\n", "--dev");
    ASSERT_EQ(r.exitCode, 0) << c.what << r.err;
    auto dumps = Dumps(r);
    ASSERT_EQ(dumps.size(), 1u) << c.what;
    const JsonValue& d = *dumps[0];
    EXPECT_EQ(d["transfer"]["message"].s, c.message) << c.what;
    // Holds for both outcomes: a refused code leaves no question open, and declining a good one
    // closes it.
    EXPECT_FALSE(d["transfer"]["confirm"].b) << c.what;
    EXPECT_EQ(d["meat"].i(), 2) << c.what;
    EXPECT_EQ(d["villagers"].size(), 1u) << c.what;
    // Compares the raw bytes, so even a rewrite that kept the same village but stored it
    // differently would fail.
    EXPECT_EQ(ReadFile(s.dataDir() + "/prefs.dat"), before) << c.what;
  }
}

}  // namespace
}  // namespace game
