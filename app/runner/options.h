// Command-line options shared by the desktop game and the headless runner.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace pel::app {

struct Options {
  bool headless = false;
  std::string dataDir;    // empty: the platform's default data folder
  uint64_t seed = 0;      // 0: seeded from the clock
  bool seedGiven = false;
  int width = 1280, height = 720;  // screen size in pixels
  bool render = false;    // headless: draw every frame into an offscreen GL context
  bool dev = false;       // show the developer-only controls
  std::string script;     // file, "-" for standard input, empty for none
  bool interactive = false;  // run each script line as it arrives (a driver program on a pipe)
  int autoplay = 0;          // hunts for the autoplay player (app/autoplay); 0: none
  bool soak = false;         // with autoplay: check what each hunt leaves behind
  long monkey = 0;           // random taps for the monkey (app/autoplay); 0: none
  std::string monkeyScript;  // the monkey's replay script also goes here
  bool help = false;
};

// Parsed options, or an error text for the usage line.
struct ParseResult {
  Options options;
  std::string error;
};
ParseResult ParseOptions(int argc, char** argv);
const char* UsageText();

}  // namespace pel::app
