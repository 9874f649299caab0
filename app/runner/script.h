// The headless runner's script: one command a line.
//   tap NAME | tap NAME@K   tap the (K-th) visible button named NAME
//   wait S                  advance S seconds of real time at 60 frames per second
//   dump                    print the game's state as one JSON line
//   shot FILE               write a PNG of the current frame (needs --render)
// Blank lines and lines starting with # are skipped.
#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace pel::app {

struct Command {
  enum class Kind { Tap, Wait, Dump, Shot } kind;
  std::string name;  // tap: button name; shot: file
  int index = 0;     // tap: K
  double seconds = 0;
  int line = 0;
};

struct ScriptParse {
  std::vector<Command> commands;
  std::string error;  // "line N: …" when the script cannot be run
};
ScriptParse ParseScript(std::istream& in);

// What a script drives.
struct ScriptTarget {
  std::function<bool(const std::string& name, int index)> tap;
  std::function<void(double seconds)> wait;
  std::function<std::string()> dump;
  std::function<bool(const std::string& file)> shot;
};

// Runs every command. A tap that finds no button is reported on stderr; a
// shot that fails also makes the result non-zero. The script goes on.
int RunScript(const std::vector<Command>& commands, const ScriptTarget& target, std::ostream& out);

}  // namespace pel::app
