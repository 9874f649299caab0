// The store tool on what the game reads: keys it reads as ints take only
// ints, and a saved game leaves one folder as a code and enters another.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/store/prefs_tool_run.h"
#include "tests/engine/store/store_test_dir.h"

namespace game {
namespace {

using pel::ToolRun;

// The tool on a data folder, with what it says on stderr.
ToolRun Tool(const pel::StoreTestDir& dir, const std::vector<std::string>& args) {
  return pel::RunPrefsTool(dir.path, args, pel::ToolStderr::Merged);
}

TEST(PrefsToolGameTest, TheMeatTakesOnlyWhatTheGameReadsBackAsAnInt) {
  pel::StoreTestDir dir;
  ASSERT_EQ(Tool(dir, {"set", "intMeat", "12"}).exit, 0);
  const std::vector<std::vector<std::string>> refused = {
      {"set", "intMeat", "abc"}, {"set", "intMeat", "2147483648"}, {"set", "intMeat", "1.5"},
      {"set", "intMeat", ""},    {"--text", "set", "intMeat", "5"},
  };
  for (const auto& args : refused) {
    const ToolRun run = Tool(dir, args);
    EXPECT_EQ(run.exit, 1) << args.back();
    EXPECT_NE(run.out.find("intMeat"), std::string::npos) << run.out;
  }
  EXPECT_EQ(Tool(dir, {"list"}).out, "intMeat\tint\t12\n");
  // Other keys take texts as before.
  EXPECT_EQ(Tool(dir, {"set", "note", "abc"}).exit, 0);
}

TEST(PrefsToolGameTest, ASavedGameMovesToAnotherFolderByCode) {
  pel::StoreTestDir from, to, untouched;
  ASSERT_EQ(Tool(from, {"set", "intMeat", "7"}).exit, 0);
  ASSERT_EQ(Tool(from, {"set", "ARRAYPARAMETER", "AwkJ|000002030012301151"}).exit, 0);
  ASSERT_EQ(Tool(from, {"set", "ENUMPARAMETER", "AwcECwcJDQQJCg==|NothingDashDiscernmentStaminaToughnessCompatibilityRankHairStyleEvaluation"}).exit, 0);
  const ToolRun exported = Tool(from, {"export"});
  ASSERT_EQ(exported.exit, 0) << exported.out;
  const std::string code = exported.out.substr(0, exported.out.find('\n'));

  const ToolRun imported = Tool(to, {"import", code});
  EXPECT_EQ(imported.exit, 0) << imported.out;
  EXPECT_EQ(imported.out, "引き継ぎが完了しました。\n");
  EXPECT_EQ(Tool(to, {"get", "intMeat"}).out, "7\n");
  EXPECT_EQ(Tool(to, {"get", "ARRAYPARAMETER"}).out, "AwkJ|000002030012301151\n");

  const ToolRun broken = Tool(untouched, {"import", code.substr(0, code.size() - 2) + "zz"});
  EXPECT_EQ(broken.exit, 1);
  EXPECT_NE(broken.out.find("引き継ぎコード"), std::string::npos) << broken.out;
  EXPECT_EQ(Tool(untouched, {"list"}).out, "");
  EXPECT_EQ(Tool(untouched, {"export"}).exit, 1);  // nothing saved there
}

}  // namespace
}  // namespace game
