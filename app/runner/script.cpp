/*
 * Turns script text into commands and runs them against a table of callbacks, so the same script
 * can drive a headless run or a window. ParseLine judges a single line, and WalkLines feeds it
 * from a stream and numbers the lines. ParseScript collects the whole script before anything runs,
 * while RunInteractive runs each line as it arrives. Both RunScript and RunInteractive go through
 * RunCommand, whose non-zero result marks the run as failed without ending it. ScriptStepper does
 * the same work in slices between frames, counting waits in frames itself.
 */
#include "app/runner/script.h"

#include "app/runner/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace pel::app {

namespace {
// Stripping \r lets scripts with Windows line endings parse; getline has already removed the \n.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}
}  // namespace

// A skipped line leaves c untouched and an error may leave it half filled, so look at the returned
// kind before using c.
LineParse ParseLine(const std::string& raw, int lineNo, bool allowAsk, Command& c) {
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return {LineParse::Kind::Skip, ""};
  size_t sp = line.find_first_of(" \t");
  std::string verb = line.substr(0, sp);
  std::string arg = sp == std::string::npos ? "" : Trim(line.substr(sp));
  c = Command{};
  c.line = lineNo;
  auto fail = [](const std::string& why) { return LineParse{LineParse::Kind::Error, why}; };
  if (verb == "tap") {
    if (arg.empty()) return fail("tap needs a button name");
    c.kind = Command::Kind::Tap;
    // The last @ splits the name from K: "A@B@2" taps "A@B" with index 2. Without an @ the index
    // stays 0.
    size_t at = arg.rfind('@');
    c.name = arg;
    if (at != std::string::npos) {
      std::string k = arg.substr(at + 1);
      char* end = nullptr;
      long v = std::strtol(k.c_str(), &end, 10);
      // The empty check is needed because strtol on "" stops at the terminator, which would pass
      // as 0. *end rejects leftovers such as "2x".
      if (k.empty() || *end || v < 0) return fail("tap NAME@K needs K as a whole number from 0");
      c.name = arg.substr(0, at);
      c.index = static_cast<int>(v);
    }
  } else if (verb == "wait") {
    char* end = nullptr;
    double s = std::strtod(arg.c_str(), &end);
    // Written as !(s >= 0) so that NaN, which strtod accepts, is refused too. The upper limit
    // keeps the stepper's frame count within 60 million, which fits a 32-bit long.
    if (arg.empty() || *end || !(s >= 0) || s > 1e6) return fail("wait needs seconds, for example wait 1.5");
    c.kind = Command::Kind::Wait;
    c.seconds = s;
  } else if (verb == "dump") {
    if (!arg.empty()) return fail("dump takes no argument");
    c.kind = Command::Kind::Dump;
  } else if (verb == "shot") {
    if (arg.empty()) return fail("shot needs a file name");
    c.kind = Command::Kind::Shot;
    c.name = arg;
  } else if (verb == "ask") {
    if (!allowAsk) return fail("ask needs --dev");
    size_t sp2 = arg.find_first_of(" \t");
    c.kind = Command::Kind::Ask;
    c.name = arg.substr(0, sp2);
    c.text = sp2 == std::string::npos ? "" : Trim(arg.substr(sp2));
    if (c.name != "tutorial" && c.name != "result" && c.name != "floattext" && c.name != "timescale" &&
        c.name != "clipboard")
      return fail("ask tutorial|result|floattext|timescale|clipboard, not '" + c.name + "'");
  } else {
    return fail("unknown command '" + verb + "'");
  }
  return {LineParse::Kind::Command, ""};
}

namespace {
// Reads `in` line by line and hands each parsed line that is not blank or a
// comment to `each(parse, command, lineNo)`; stops when it returns false.
template <typename Each>
void WalkLines(std::istream& in, bool allowAsk, Each each) {
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    Command c;
    LineParse p = ParseLine(raw, lineNo, allowAsk, c);
    // Skipped lines are still counted, so reported numbers match the script's own lines.
    if (p.kind != LineParse::Kind::Skip && !each(p, c, lineNo)) return;
  }
}
}  // namespace

// Stops at the first bad line. Commands read before it stay in the result, so check error first.
ScriptParse ParseScript(std::istream& in, bool allowAsk) {
  ScriptParse r;
  WalkLines(in, allowAsk, [&r](const LineParse& p, const Command& c, int lineNo) {
    if (p.kind == LineParse::Kind::Error) {
      r.error = "line " + std::to_string(lineNo) + ": " + p.error;
      return false;
    }
    r.commands.push_back(c);
    return true;
  });
  return r;
}

int RunCommand(const Command& c, const ScriptTarget& t, std::ostream& out) {
  switch (c.kind) {
    case Command::Kind::Tap:
      if (!t.tap(c.name, c.index)) {
        // As on screen: a tap where no such button shows does nothing.
        std::cerr << "pelmora: line " << c.line << ": no visible button " << c.name << "@" << c.index << "\n";
      }
      return 0;
    case Command::Kind::Wait:
      t.wait(c.seconds);
      return 0;
    case Command::Kind::Dump:
      out << t.dump() << "\n" << std::flush;
      return 0;
    case Command::Kind::Ask:
      // Testing t.ask first matters: calling an empty std::function throws.
      if (!t.ask || !t.ask(c.name, c.text)) {
        std::cerr << "pelmora: line " << c.line << ": cannot ask " << c.name << " " << c.text << "\n";
        return 1;
      }
      return 0;
    case Command::Kind::Shot:
      if (!t.shot(c.name)) {
        std::cerr << "pelmora: line " << c.line << ": could not write " << c.name << "\n";
        return 1;
      }
      return 0;
  }
  return 0;
}

int RunScript(const std::vector<Command>& commands, const ScriptTarget& t, std::ostream& out) {
  int rc = 0;
  for (const Command& c : commands)
    if (RunCommand(c, t, out) != 0) rc = 1;
  return rc;
}

int RunInteractive(std::istream& in, bool allowAsk, const ScriptTarget& t, std::ostream& out) {
  int rc = 0;
  // A malformed line leaves rc alone; only a command that fails sets it.
  WalkLines(in, allowAsk, [&](const LineParse& p, const Command& c, int lineNo) {
    if (p.kind == LineParse::Kind::Error) {
      // The driver reads stdout: the answer to a bad line comes where its
      // dumps come, and the run goes on.
      out << "{\"error\":\"" << JsonEscape(p.error) << "\",\"line\":" << lineNo << "}\n" << std::flush;
      return true;
    }
    if (RunCommand(c, t, out) != 0) rc = 1;
    out << std::flush;
    std::cerr << std::flush;
    return true;
  });
  return rc;
}

void ScriptStepper::AfterFrame(const ScriptTarget& t, std::ostream& out) {
  // With 3 frames left, two calls return here and the third reaches 0 and goes on to the next
  // commands.
  if (framesLeft_ > 0 && --framesLeft_ > 0) return;
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_++];
    // Waits are caught here because a window's target leaves wait empty, and RunCommand would call
    // it.
    if (c.kind == Command::Kind::Wait) {
      // A wait of 0.05 gives 3 frames; 0.005 rounds to 0, so the loop carries on within the same
      // frame.
      framesLeft_ = std::lround(c.seconds * 60.0);
      if (framesLeft_ > 0) return;
    } else if (RunCommand(c, t, out) != 0) {
      rc_ = 1;
    }
  }
}

}  // namespace pel::app
