// The runner as a test client: a driver program on a pipe, and dumps that
// stay valid JSON whatever bytes the game holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/runner/json.h"
#include "tests/app/json_value.h"
#include "tests/app/scenario_support.h"

namespace pel::test {
namespace {

// Text in, the text a JSON reader gets back out of the escaped string.
TEST(JsonText, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string in, out;
  } cases[] = {
      {"おかえりなさい", "おかえりなさい"},
      {"\xF0\x9F\x8D\x96 meat", "\xF0\x9F\x8D\x96 meat"},  // four bytes
      {"tab\tquote\"back\\slash\x01", "tab\tquote\"back\\slash\x01"},
      {"\xFF", kBad},
      {"a\x80" "b", "a" + kBad + "b"},                          // a lone continuation byte
      {"\xC3", kBad},                                          // cut at the end
      {"\xE3\x81" "x", kBad + kBad + "x"},                     // cut before an ASCII byte
      {"\xC0\xAF", kBad + kBad},                               // overlong '/'
      {"\xE0\x80\xAF", kBad + kBad + kBad},                    // overlong, three bytes
      {"\xED\xA0\x80", kBad + kBad + kBad},                    // a surrogate
      {"\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},         // past U+10FFFF
      {"\xF8\x88\x80\x80\x80", kBad + kBad + kBad + kBad + kBad},
      {"Csv/Zel_Build - jp: \"\x93\xFA\" is not", "Csv/Zel_Build - jp: \"" + kBad + kBad + "\" is not"},
  };
  for (const Case& c : cases) {
    std::string json = "\"" + app::JsonEscape(c.in) + "\"";
    std::string error;
    auto v = JsonValue::Parse(json, &error);
    ASSERT_TRUE(v) << json << ": " << error;
    EXPECT_EQ(v->s, c.out) << json;
  }
}

TEST(Interactive, EachLineRunsAsItArrivesAndABadLineIsAnsweredInPlace) {
  Scenario s;
  Driver d(s.dataDir(), {"--seed", "3"});
  ASSERT_TRUE(d.started());
  std::string line;
  // Input stays open: an answer can only come if the line ran at once and its
  // output was flushed.
  ASSERT_TRUE(d.Send("dump\n"));
  ASSERT_TRUE(d.ReadLine(line)) << "no dump while the input is still open";
  auto first = JsonValue::Parse(line);
  ASSERT_TRUE(first) << line;
  EXPECT_EQ((*first)["mode"].s, "Village");

  ASSERT_TRUE(d.Send("# a comment\n\njump 3\ntap\n"));
  ASSERT_TRUE(d.ReadLine(line));
  EXPECT_EQ(line, "{\"error\":\"unknown command 'jump'\",\"line\":4}");
  ASSERT_TRUE(d.ReadLine(line));
  auto err = JsonValue::Parse(line);
  ASSERT_TRUE(err) << line;
  EXPECT_EQ((*err)["line"].i(), 5);
  EXPECT_FALSE((*err)["error"].s.empty());

  // The run goes on after the bad lines; a tap that finds no button prints
  // nothing on the driver's side.
  ASSERT_TRUE(d.Send("tap ButtonTutorial\nwait 0.5\ntap NoSuchButton\ndump\n"));
  ASSERT_TRUE(d.ReadLine(line));
  auto after = JsonValue::Parse(line);
  ASSERT_TRUE(after) << line;
  EXPECT_TRUE((*after).has("villagers"));
  EXPECT_NE((*after)["tutorial"]["queue"].str(), (*first)["tutorial"]["queue"].str())
      << "the tap on the page's OK ran before the dump";
  EXPECT_EQ(d.Close(), 0);
}

// A table damaged on disk: its bytes are quoted in the log, and the dump that
// carries the log stays valid UTF-8 JSON.
TEST(Interactive, ADamagedTableDoesNotBreakTheDump) {
  namespace fs = std::filesystem;
  Scenario s;
  const fs::path assets = fs::path(s.dataDir()) / "assets";
  const fs::path source = fs::path(PELMORA_BINARY).parent_path() / "assets";
  ASSERT_TRUE(fs::exists(source / "Csv")) << source;
  fs::copy(source, assets, fs::copy_options::recursive);
  const fs::path build = assets / "Csv" / "Zel_Build - jp.csv";
  std::string text = ReadFile(build.string());
  // The fire place's unlock level and its name as bytes from another encoding.
  const std::string named = "FirePlace,たき火,";
  size_t row = text.find(named);
  ASSERT_NE(row, std::string::npos);
  text.replace(row, named.size(), "FirePlace,\x82\xBD\x82\xAB\xFF\xFE,");
  size_t cell = text.find(",4,", row);
  ASSERT_NE(cell, std::string::npos);
  text.replace(cell, 3, ",\x93\xFA\x96\x7B,");
  std::ofstream(build, std::ios::binary | std::ios::trunc) << text;

  setenv("PELMORA_ASSETS", assets.c_str(), 1);
  RunResult r = s.Run("dump\ntap ButtonTutorial\nwait 0.5\ndump\n", "--seed 1");
  unsetenv("PELMORA_ASSETS");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u) << r.out;
  bool quoted = false;
  for (const std::string& dump : r.dumps) {
    std::string error;
    auto v = JsonValue::Parse(dump, &error);
    ASSERT_TRUE(v) << error << "\n" << dump;
    for (const std::string& logLine : (*v)["log"].strings())
      if (logLine.find("Zel_Build") != std::string::npos && logLine.find("\xEF\xBF\xBD") != std::string::npos)
        quoted = true;
  }
  EXPECT_TRUE(quoted) << "the damaged cell is logged with its bad bytes replaced\n" << r.dumps[0];
}

}  // namespace
}  // namespace pel::test
