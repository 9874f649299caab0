#include "engine/store/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pel {

namespace {
std::string& Root() {
  static std::string root = [] {
    const char* env = std::getenv("PELMORA_ASSETS");
    return std::string(env && *env ? env : "assets");
  }();
  return root;
}

std::optional<std::string> ReadWhole(const std::string& file) {
  // A folder (or a device) in place of a resource is no resource: an ifstream
  // opens a folder and then reads nothing, which would look like an empty file.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void SetAssetRoot(std::string root) {
  const char* env = std::getenv("PELMORA_ASSETS");
  Root() = env && *env ? std::string(env) : std::move(root);
}
const std::string& AssetRoot() { return Root(); }

std::string AssetPath(std::string_view relative) { return Root() + "/" + std::string(relative); }

std::optional<std::string> LoadTextResource(std::string_view path) {
  // Resource names never climb out of the asset folder.
  if (path.find("..") != std::string_view::npos) return std::nullopt;
  std::string base = AssetPath(path);
  if (auto t = ReadWhole(base + ".txt")) return t;
  return ReadWhole(base + ".csv");
}

}  // namespace pel
