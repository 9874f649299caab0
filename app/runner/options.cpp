/*
 * Reads the command line in one pass from left to right, so a repeated option keeps its last
 * value. Each option that takes a value fetches it through one lambda, which also moves the loop
 * past it. The first error ends the parse at once and leaves the options read so far in the
 * result; Main looks at help before the error. Rules between options are checked after the loop,
 * so their order on the command line does not matter.
 */
#include "app/runner/options.h"

#include <cstdlib>
#include <cstring>

namespace pel::app {

const char* UsageText() {
  return "usage: pelmora [--headless] [--data-dir DIR] [--seed N] [--size WxH] [--render] [--dev] "
         "[--script FILE|-] [--interactive] [--autoplay N [--soak]] [--monkey TAPS [--monkey-script FILE]]\n";
}

namespace {
// The first number must end at the x and the second at the end of the string, so "1280x720p"
// fails. Both are range-checked as long before narrowing, and w and h change only on success.
bool ParseSize(const char* s, int& w, int& h) {
  char* end = nullptr;
  long a = std::strtol(s, &end, 10);
  if (end == s || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  long b = std::strtol(rest, &end, 10);
  if (end == rest || *end) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}
}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // Takes the next argument whatever it looks like: "--script --dev" reads a script named
    // "--dev". On null the error is already set, so callers just return r.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        r.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (!std::strcmp(a, "--headless")) {
      o.headless = true;
    } else if (!std::strcmp(a, "--render")) {
      o.render = true;
    } else if (!std::strcmp(a, "--interactive")) {
      o.interactive = true;
    } else if (!std::strcmp(a, "--monkey-script")) {
      const char* v = value(a);
      if (!v) return r;
      o.monkeyScript = v;
    } else if (!std::strcmp(a, "--soak")) {
      o.soak = true;
    } else if (!std::strcmp(a, "--autoplay") || !std::strcmp(a, "--monkey")) {
      const char* v = value(a);
      if (!v) return r;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      // The upper bound also catches overflow, where strtol returns LONG_MAX.
      if (end == v || *end || n < 1 || n > 1000000000L) {
        r.error = std::string(a) + " needs a whole number from 1";
        return r;
      }
      if (!std::strcmp(a, "--autoplay")) {
        if (n > 10000000L) {
          r.error = "--autoplay needs a whole number from 1 to 10000000";
          return r;
        }
        o.autoplay = static_cast<int>(n);
      } else {
        o.monkey = n;
      }
    } else if (!std::strcmp(a, "--dev")) {
      o.dev = true;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      o.help = true;
    } else if (!std::strcmp(a, "--data-dir")) {
      const char* v = value(a);
      if (!v) return r;
      o.dataDir = v;
    } else if (!std::strcmp(a, "--script")) {
      const char* v = value(a);
      if (!v) return r;
      o.script = v;
    } else if (!std::strcmp(a, "--seed")) {
      const char* v = value(a);
      if (!v) return r;
      char* end = nullptr;
      o.seed = std::strtoull(v, &end, 10);
      if (end == v || *end) {
        r.error = "--seed needs a whole number";
        return r;
      }
      // Main tests this flag and not the value, so "--seed 0" is a fixed seed too.
      o.seedGiven = true;
    } else if (!std::strcmp(a, "--size")) {
      const char* v = value(a);
      if (!v) return r;
      if (!ParseSize(v, o.width, o.height)) {
        r.error = "--size needs WIDTHxHEIGHT, for example 1280x720";
        return r;
      }
    } else {
      r.error = std::string("unknown option ") + a;
      return r;
    }
  }
  // Zero can stand for "not given" because the parse above accepts counts only from 1.
  if ((o.autoplay || o.monkey) && (!o.script.empty() || o.interactive || (o.autoplay && o.monkey))) {
    r.error = "--autoplay, --monkey and --script/--interactive exclude each other";
    return r;
  }
  if (o.soak && !o.autoplay) {
    r.error = "--soak needs --autoplay";
    return r;
  }
  // A driver talks through standard input unless it names a pipe.
  if (o.interactive && o.script.empty()) o.script = "-";
  return r;
}

}  // namespace pel::app
