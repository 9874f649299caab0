// Diagnostic log: every line goes to stderr and into a ring buffer that the
// headless runner drains into its dumps.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pel {

enum class LogLevel { Info, Warning, Error };

void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

// Lines written since the last drain, oldest first (at most LogCapacity()).
std::vector<std::string> DrainLog();
// Every line still held by the ring buffer, oldest first, without draining.
std::vector<std::string> PeekLog();
size_t LogCapacity();
// stderr echo on or off (tests silence it); the ring buffer is always written.
void SetLogEcho(bool on);

}  // namespace pel
