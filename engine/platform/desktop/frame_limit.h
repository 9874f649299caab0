// How many frames a smoke run lasts: PELMORA_QUIT_AFTER_FRAMES when it holds a
// whole number, else the configured count (0: until the window closes).
#pragma once
#include <cstdlib>

namespace pel {

inline int FrameLimit(const char* environmentValue, int configured) {
  if (!environmentValue || !*environmentValue) return configured;
  char* end = nullptr;
  long n = std::strtol(environmentValue, &end, 10);
  if (*end || n < 0 || n > 1000000000L) return configured;
  return static_cast<int>(n);
}

}  // namespace pel
