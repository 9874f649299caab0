// Drives the built pelmora-prefs binary on a temp data folder.
#include <gtest/gtest.h>

#include "engine/store/pref_store.h"
#include "tests/engine/store/prefs_tool_run.h"
#include "tests/engine/store/store_test_dir.h"

namespace pel {
namespace {

// Each test gets its own fresh folder. Within a test every Tool call is a new process, so a value
// set by one call reaches the next only through the files in that folder.
class PrefsToolTest : public ::testing::Test {
 protected:
  // withDir false hands over an empty path, and RunPrefsTool then leaves out --data-dir.
  ToolRun Tool(const std::vector<std::string>& args, bool withDir = true) {
    return RunPrefsTool(withDir ? dir.path : std::string(), args);
  }

  StoreTestDir dir;
};

TEST_F(PrefsToolTest, SetGetListDel) {
  EXPECT_EQ(Tool({"list"}).out, "");
  EXPECT_EQ(Tool({"set", "intMeat", "12"}).exit, 0);
  EXPECT_EQ(Tool({"set", "ENUMBUILD", "AwcJDQwF|NothingFire"}).exit, 0);
  // Without --text, digits that fit an int are stored as one, as intMeat is.
  EXPECT_EQ(Tool({"--text", "set", "digits", "42"}).exit, 0);
  // The lowest 32-bit int is still listed as int; 2147483648 on the next line is one past the
  // highest and is kept as text.
  EXPECT_EQ(Tool({"set", "neg", "-2147483648"}).exit, 0);
  EXPECT_EQ(Tool({"set", "big", "2147483648"}).exit, 0);
  EXPECT_EQ(Tool({"set", "tab", "a\tb"}).exit, 0);
  EXPECT_EQ(Tool({"set", "ja", "おかえりなさい"}).exit, 0);

  ToolRun get = Tool({"get", "intMeat"});
  EXPECT_EQ(get.exit, 0);
  EXPECT_EQ(get.out, "12\n");
  EXPECT_EQ(Tool({"get", "ja"}).out, "おかえりなさい\n");
  EXPECT_EQ(Tool({"list"}).out,
            "ENUMBUILD\ttext\tAwcJDQwF|NothingFire\n"
            "big\ttext\t2147483648\n"
            "digits\ttext\t42\n"
            "intMeat\tint\t12\n"
            "ja\ttext\tおかえりなさい\n"
            "neg\tint\t-2147483648\n"
            "tab\ttext\ta\\tb\n");

  // What the tool wrote is what the game reads.
  PrefStore store;
  store.OpenDir(dir.path);
  EXPECT_EQ(store.GetInt("intMeat"), 12);
  EXPECT_EQ(store.GetString("digits"), "42");

  EXPECT_EQ(Tool({"del", "intMeat"}).exit, 0);
  // Exit 1 means the key is absent, apart from 2 for a bad command line.
  EXPECT_EQ(Tool({"get", "intMeat"}).exit, 1);
  EXPECT_EQ(Tool({"del", "intMeat"}).exit, 1);
}

TEST_F(PrefsToolTest, BadArgumentsPrintUsageAndExit2) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate"}, {"get"}, {"set", "k"}, {"del", "a", "b"}, {"list", "x"}, {"--text", "get", "k"},
      {"--data-dir"}, {"--bogus", "list"},
  };
  // args[0] does not exist for the empty case, hence the check in the message.
  for (const auto& args : cases) EXPECT_EQ(Tool(args, false).exit, 2) << (args.empty() ? "" : args[0]);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace
}  // namespace pel
