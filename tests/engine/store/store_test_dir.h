// A fresh folder below the system temp folder, removed with everything in it.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pel {

class StoreTestDir {
 public:
  StoreTestDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-store-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs a writable buffer. On failure
    // path stays empty; the EXPECT below reports that but does not stop the test.
    path = mkdtemp(pattern.data()) ? pattern : "";
    EXPECT_FALSE(path.empty());
  }
  ~StoreTestDir() {
    // With an error code, remove_all reports file errors without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  // A file that can't be opened reads as an empty string.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Replaces earlier content. Folders in the name must already exist.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  // Names of the entries of the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string path;
};

}  // namespace pel
