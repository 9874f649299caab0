// The headless runner's script: one command a line.
//   tap NAME | tap NAME@K   tap the (K-th) visible button named NAME
//   wait S                  advance S seconds of real time at 60 frames per second
//   dump                    print the game's state as one JSON line
//   shot FILE               write a PNG of the current frame (needs --render)
// With --dev, tests may also ask the game for what its later systems will ask:
//   ask tutorial STEP       request a tutorial page (an EnumTutorial name)
//   ask result TEXT         queue a result message
//   ask floattext TEXT      a floating text over the village's gathering point
//   ask timescale S         set the time scale
//   ask clipboard TEXT      what the clipboard holds for the next paste (nothing: empty)
// Blank lines and lines starting with # are skipped. With --interactive each
// line runs as it is read.
#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pel::app {

struct Command {
  enum class Kind { Tap, Wait, Dump, Shot, Ask } kind;
  std::string name;  // tap: button name; shot: file; ask: what is asked for
  std::string text;  // ask: its argument
  int index = 0;     // tap: K
  double seconds = 0;
  int line = 0;
};

struct ScriptParse {
  std::vector<Command> commands;
  std::string error;  // "line N: …" when the script cannot be run
};
// allowAsk: the run has --dev, so `ask` lines are accepted.
ScriptParse ParseScript(std::istream& in, bool allowAsk = false);

// One line: nothing to run (blank, comment), a command in *c, or an error
// text (without the line number).
struct LineParse {
  enum class Kind { Skip, Command, Error } kind;
  std::string error;
};
LineParse ParseLine(const std::string& line, int lineNo, bool allowAsk, Command& c);

// What a script drives.
struct ScriptTarget {
  std::function<bool(const std::string& name, int index)> tap;
  std::function<void(double seconds)> wait;
  std::function<std::string()> dump;
  std::function<bool(const std::string& file)> shot;
  std::function<bool(const std::string& what, const std::string& text)> ask;
};

// Runs every command. A tap that finds no button is reported on stderr; a
// shot that fails also makes the result non-zero. The script goes on.
int RunScript(const std::vector<Command>& commands, const ScriptTarget& target, std::ostream& out);
int RunCommand(const Command& command, const ScriptTarget& target, std::ostream& out);

// Reads and runs one line at a time, flushing after each, so that a program
// at the other end of a pipe can answer each dump. A malformed line prints
// {"error":"…","line":N} on out and the run goes on.
int RunInteractive(std::istream& in, bool allowAsk, const ScriptTarget& target, std::ostream& out);

// A script played by a window's own frames: each call comes after a frame was
// drawn (and before it is shown), and runs the commands up to the next wait,
// which then lasts lround(S * 60) frames. target.wait is not used: the front-end
// runs the frames, each of 1/60 s of real time while the script runs, as the
// headless runner does.
class ScriptStepper {
 public:
  ScriptStepper() = default;
  explicit ScriptStepper(std::vector<Command> commands) : commands_(std::move(commands)) {}
  // False once the last command has run.
  bool Running() const { return next_ < commands_.size() || framesLeft_ > 0; }
  void AfterFrame(const ScriptTarget& target, std::ostream& out);
  int Result() const { return rc_; }

 private:
  std::vector<Command> commands_;
  size_t next_ = 0;
  long framesLeft_ = 0;
  int rc_ = 0;
};

}  // namespace pel::app
