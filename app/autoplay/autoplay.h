// Machine players of the headless game: the autoplay player (an attentive new
// player, for pacing, soak and crash runs) and the monkey (random taps, with
// the game's invariants checked every frame). Both act only through the
// runner's tap path (UiSystem::TapByName on a visible button) and frames of
// real time, so they can do nothing a finger could not.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace scene {
class GameWorld;
}

namespace pel::autoplay {

// Advances one headless frame (1/60 s of real time).
using FrameFn = std::function<void()>;

struct AutoplayConfig {
  int hunts = 1;
  // After each return: the live objects, components, tweens and delayed calls
  // must be back to where they were after the previous return, and resident
  // memory is sampled for the summary.
  bool soak = false;
};

// Plays config.hunts hunts; one JSON line per hunt, then a summary line.
// 0 when every hunt ended and no soft-lock (or soak leak) was met, 1 otherwise.
int RunAutoplay(scene::GameWorld& world, const FrameFn& frame, const AutoplayConfig& config, std::ostream& out);

struct MonkeyConfig {
  long taps = 1000;
  uint64_t seed = 1;  // the monkey's own draws; the game's generator is seeded apart
  std::string scriptFile;  // where the replay script goes as well; empty: printed on a failure only
  // How many times the world was replaced so far (a confirmed transfer code).
  std::function<long()> worldGeneration;
};

// Random visible buttons (enabled or not) with random waits, invariants after
// every frame. Ends with a line {"monkey":"ok"|"fail",...} and a dump; on a
// failure the line names the broken invariant and a runner script follows
// that replays the same taps and waits from a fresh data folder (the game
// seeded with the same --seed); returns 1.
// The world as it stands: a confirmed transfer code replaces it between frames.
using WorldFn = std::function<scene::GameWorld&()>;
int RunMonkey(const WorldFn& world, const FrameFn& frame, const MonkeyConfig& config, std::ostream& out);

// Resident set size of this process in kilobytes (0 where unknown).
long ResidentKilobytes();

}  // namespace pel::autoplay
