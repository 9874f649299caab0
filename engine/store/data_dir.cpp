/*
 * Settles on one data folder for the process, taken from the environment at first use unless one
 * was set before, and creates folders level by level.
 */
#include "engine/store/data_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace pel {

namespace {
std::optional<std::string>& ChosenDir() {
  static std::optional<std::string> dir;
  return dir;
}
bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/pelmora";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/pelmora";
  return "pelmora-data";
}

void SetDataDir(std::string dir) { ChosenDir() = std::move(dir); }

// The reference is to the stored string itself, so a later SetDataDir changes what earlier callers
// see through it.
const std::string& DataDir() {
  if (!ChosenDir()) ChosenDir() = DefaultDataDir();
  return *ChosenDir();
}

bool EnsureDir(const std::string& dir) {
  if (dir.empty()) return false;
  // Starting at 1 skips a leading slash: "/a/b" makes "/a", then, with slash at npos, the whole
  // path.
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // mkdir gives EEXIST for a plain file too, so the loop alone doesn't prove a folder.
  return IsDir(dir);
}

}  // namespace pel
