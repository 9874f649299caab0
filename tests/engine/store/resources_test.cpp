/*
 * Loads text resources from a temporary asset root and checks that a name stands for the .csv file
 * below that root, while a folder or an absent file gives no value.
 */
#include "engine/store/resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/store/store_test_dir.h"

namespace pel {
namespace {

TEST(TextResources, OnlyRegularFilesAreResources) {
  StoreTestDir dir;
  // The asset root outlives the test, so the old one is put back at the end.
  const std::string previous = AssetRoot();
  SetAssetRoot(dir.path);
  std::filesystem::create_directories(dir.File("Csv"));
  dir.Write("Csv/table.csv", "Key,Name\n");
  std::filesystem::create_directories(dir.File("Csv/folder.csv"));

  EXPECT_EQ(LoadTextResource("Csv/table"), std::optional<std::string>("Key,Name\n"));
  EXPECT_EQ(LoadTextResource("Csv/folder"), std::nullopt) << "a folder named like a table is a missing table";
  EXPECT_EQ(LoadTextResource("Csv/none"), std::nullopt);
  EXPECT_EQ(LoadTextResource("../Csv/table"), std::nullopt) << "names never climb out of the asset folder";
  SetAssetRoot(previous);
}

}  // namespace
}  // namespace pel
