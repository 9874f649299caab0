/*
 * Keeps the newest 512 log lines in one process-wide deque and, while the echo is on, prints each
 * to stderr as it is written. The three log calls share Write and differ in the level alone, which
 * picks the tag on stderr; the stored line carries no tag. The state has no lock, so calls must
 * not overlap across threads.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <deque>

namespace pel {

namespace {
constexpr size_t kCapacity = 512;
struct LogState {
  std::deque<std::string> lines;  // undrained lines
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
void Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  if (s.echo) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
  }
  s.lines.emplace_back(line);
  if (s.lines.size() > kCapacity) s.lines.pop_front();
}
}  // namespace

void Log(std::string_view line) { Write(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

std::vector<std::string> DrainLog() {
  LogState& s = State();
  std::vector<std::string> out(s.lines.begin(), s.lines.end());
  s.lines.clear();
  return out;
}
std::vector<std::string> PeekLog() {
  LogState& s = State();
  return {s.lines.begin(), s.lines.end()};
}
size_t LogCapacity() { return kCapacity; }
void SetLogEcho(bool on) { State().echo = on; }

}  // namespace pel
