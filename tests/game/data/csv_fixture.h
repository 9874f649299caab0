// A throw-away asset folder for table tests: the tables written into it are what
// pel::LoadTextResource("Csv/...") reads while the fixture lives.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/resources.h"

namespace game {

class CsvFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment override would win over the folder set below.
    if (const char* env = std::getenv("PELMORA_ASSETS")) savedEnv_ = env;
    unsetenv("PELMORA_ASSETS");
    savedRoot_ = pel::AssetRoot();
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("pelmora_csv_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(root_ / "Csv");
    pel::SetAssetRoot(root_.string());
    pel::SetLogEcho(false);
    pel::DrainLog();
  }
  void TearDown() override {
    pel::DrainLog();
    pel::SetLogEcho(true);
    if (savedEnv_) setenv("PELMORA_ASSETS", savedEnv_->c_str(), 1);
    pel::SetAssetRoot(savedRoot_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Points the asset root at another folder for the rest of the test.
  void UseAssetRoot(const std::string& root) { pel::SetAssetRoot(root); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "Csv" / (name + ".csv"), std::ios::binary) << text;
  }

  // Log lines written since the last call.
  std::vector<std::string> Lines() { return pel::DrainLog(); }

 private:
  std::filesystem::path root_;
  std::string savedRoot_;
  std::optional<std::string> savedEnv_;
};

}  // namespace game
