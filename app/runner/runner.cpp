#include "app/runner/runner.h"

#include <cstdio>

namespace pel::app {
int Main(int, char**) {
  std::puts("pelmora: start-up not built yet");
  return 0;
}
}  // namespace pel::app
