// The game's own logic on the hunting ground, headless and without drawing:
//  - the fixed step (every villager's and animal's step behaviour, then the
//    physics step with its contacts) on a ground of H hunters and A animals,
//    built as the game builds it: villagers recruited through VillageMode,
//    the ground filled by HuntMode and the hunt started by CameraSys. Only
//    the fixed step is timed; the rest of each frame (tweens, animation, the
//    camera, the interface) runs untimed so that the hunt goes on as in play;
//  - a whole hunt from the tap on the ground's button to the return to the
//    village, reported as a multiple of real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/loop/clock.h"
#include "engine/store/pref_store.h"
#include "game/core/enums.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "scene/game_world.h"

namespace pel {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;             // seconds of real time per frame
constexpr int kAnimalsPerFill = 10;                // one SetHuntArea
constexpr float kWalkOut = 1.5f;                   // seconds: the 1 s forced move to the ground and a margin
constexpr double kLongestHunt = 30 * 60;           // seconds of game time before a run is called stuck

// Every tutorial page counts as seen, so that no page stops the clock.
void SeeEveryPage(scene::GameWorld& w) {
  for (int32_t& flag : w.csvSys->ArrayTutorialFlag) flag = 1;
  game::TutorialSys* t = w.manager->TutorialSys;
  while (!t->ListEnumTutorial.empty()) t->Advance();
  Time::SetTimeScale(1);
}

// A started game with `villagers` recruited, the tutorial out of the way.
std::unique_ptr<scene::GameWorld> Village(int villagers, uint64_t seed) {
  SetLogEcho(false);
  Random::Seed(seed);
  // A new save each time: the store outlives a world, and the villagers
  // recruited for the last ground would join the next one.
  Prefs().OpenInMemory();
  auto w = std::make_unique<scene::GameWorld>(scene::WorldOptions{1280, 720, false});
  w->loop.drawsFrames = false;  // as the runner without --render
  w->Frame(kFrame);  // the scene starts
  SeeEveryPage(*w);
  for (int i = 0; i < villagers; ++i) w->manager->VillageMode->SetUnitNew();
  w->manager->VillageMode->CheckFooterVillage();
  w->Frame(kFrame);
  DrainLog();
  return w;
}

bool InHunt(const scene::GameWorld& w) { return w.manager->CameraSys->SlotEnumMode == game::EnumMode::Hunt; }

// A hunting ground in play, with the fixed-step phase of each frame timed.
struct Ground {
  int hunters, animals;
  uint64_t seed;
  std::unique_ptr<scene::GameWorld> world;
  SteadyClock::time_point mark;
  double fixedSeconds = 0;    // wall time in fixed steps since the last take
  double physicsSeconds = 0;  // the part of it in the physics step and its contacts
  int fixedSteps = 0;

  Ground(int h, int a, uint64_t s) : hunters(h), animals(a), seed(s) { Build(); }

  void Build() {
    world.reset();
    world = Village(hunters, seed++);
    game::Manager& m = *world->manager;
    for (int i = 0; i < animals; i += kAnimalsPerFill) m.HuntMode->SetHuntArea(game::EnumAnimal::DwarfPronghorn);
    m.CameraSys->SetHuntMode();
    // The fixed-step phase lies between the tap phase and the end of the
    // physics step (contacts included); further steps of the same frame begin
    // where the last one ended.
    Loop& loop = world->loop;
    auto taps = loop.dispatchTaps;
    loop.dispatchTaps = [this, taps] {
      if (taps) taps();
      mark = SteadyClock::now();
    };
    auto physics = loop.physicsStep;
    loop.physicsStep = [this, physics](float step) {
      SteadyClock::time_point before = SteadyClock::now();
      if (physics) physics(step);
      SteadyClock::time_point now = SteadyClock::now();
      physicsSeconds += std::chrono::duration<double>(now - before).count();
      fixedSeconds += std::chrono::duration<double>(now - mark).count();
      mark = now;
      ++fixedSteps;
    };
    for (float t = 0; t < kWalkOut; t += kFrame) world->Frame(kFrame);
    Take();
  }
  void Take() {
    fixedSeconds = 0;
    physicsSeconds = 0;
    fixedSteps = 0;
  }
  // One fixed step's wall time, in seconds (and *physics, its physics part);
  // a fresh ground once the hunt is over.
  double Step(double* physics) {
    Take();
    while (fixedSteps == 0) {
      world->Frame(Clock::kFixedStep);
      DrainLog();
    }
    double spent = fixedSeconds / fixedSteps;
    *physics = physicsSeconds / fixedSteps;
    if (!InHunt(*world)) Build();
    return spent;
  }
};

void BM_HuntFixedStep(benchmark::State& state) {
  const int hunters = static_cast<int>(state.range(0));
  const int animals = static_cast<int>(state.range(1));
  Ground g(hunters, animals, 11);
  const uint64_t firstSeed = g.seed;
  double total = 0, physics = 0;
  for (auto _ : state) {
    double p = 0;
    double t = g.Step(&p);
    total += t;
    physics += p;
    state.SetIterationTime(t);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["hunters"] = hunters;
  state.counters["animals"] = animals;
  // The split of a step: the behaviour hooks (and the engine's walk over
  // them) against the physics step with its contacts, in microseconds.
  state.counters["hooksUs"] = n > 0 ? (total - physics) / n * 1e6 : 0;
  state.counters["physicsUs"] = n > 0 ? physics / n * 1e6 : 0;
  state.counters["huntsEnded"] = static_cast<double>(g.seed - firstSeed);
}

// From the tap on an open ground's button to the return, at time scale 1:
// the real seconds the hunt lasts in play over the wall seconds it takes here.
// Arguments: villagers, and frames per second of real time (60 as on screen;
// 3, the clock's longest frame, runs about 17 fixed steps a frame).
void BM_WholeHuntHeadless(benchmark::State& state) {
  const int villagers = static_cast<int>(state.range(0));
  const float frame = 1.0f / static_cast<float>(state.range(1));
  double playSeconds = 0, wallSeconds = 0;
  int hunts = 0, stuck = 0, meat = 0;
  uint64_t seed = 101;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = Village(villagers, seed++);
    const int meatBefore = w->manager->intMeat;
    state.ResumeTiming();
    SteadyClock::time_point start = SteadyClock::now();
    double played = 0;
    bool opened = w->ui.TapByName("ButtonHunt", 0);
    w->Frame(kFrame);
    played += kFrame;
    bool chosen = opened && w->ui.TapByName(std::string(game::EnumName(game::EnumAnimal::DwarfPronghorn)), 0);
    if (!chosen) {
      state.SkipWithError("the hunting ground's button could not be tapped");
      break;
    }
    // The tap is dispatched in the next frame; the hunt runs until the game
    // itself returns to the village.
    w->Frame(kFrame);
    played += kFrame;
    while (InHunt(*w) && played < kLongestHunt) {
      w->Frame(frame);
      played += frame;
      if (w->loop.clock.frameCount % 600 == 0) DrainLog();
    }
    wallSeconds += std::chrono::duration<double>(SteadyClock::now() - start).count();
    state.PauseTiming();
    if (InHunt(*w)) ++stuck;
    meat += w->manager->intMeat - meatBefore;
    playSeconds += played;
    ++hunts;
    DrainLog();
    w.reset();
    state.ResumeTiming();
  }
  if (hunts == 0) return;
  state.counters["realTimeMultiple"] = wallSeconds > 0 ? playSeconds / wallSeconds : 0;
  state.counters["huntSeconds"] = playSeconds / hunts;
  state.counters["meatPerHunt"] = static_cast<double>(meat) / hunts;
  state.counters["stuckHunts"] = stuck;
}

BENCHMARK(BM_HuntFixedStep)
    ->Args({15, 10})
    ->Args({50, 10})
    ->Args({500, 100})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);
BENCHMARK(BM_WholeHuntHeadless)
    ->Args({5, 60})
    ->Args({15, 60})
    ->Args({15, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace pel
