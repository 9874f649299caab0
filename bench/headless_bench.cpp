// The headless runner's frame without rendering: the whole game world moved on
// by 1/60 s of real time, as `pelmora --script` does between its commands.
// The counter xRealTime says how many seconds of play one second of this
// machine runs.
//
// BM_HeadlessVillage50Walking recruits 50 villagers through the village mode,
// as the recruit button does, on a new save with every page seen; they walk in,
// wander and talk by the game's own villager steps. The stand-in variant keeps
// the earlier measure: bare clones of the villager template steered by a small
// component that walks them by move-position targets and stops now and then to
// talk (the animator's talk pose), for comparison with older figures.
//
// As in the runner without --render, no frame is drawn, so no bone is posed
// (Loop::drawsFrames); BM_HeadlessVillage50WalkingPosed runs the same village
// posing every frame, as a front-end that draws does, so that the cost of the
// bones stays measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/loop/clock.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/pref_store.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"
#include "scene/world/terrain.h"

namespace pel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds of real time per headless frame
constexpr float kWalkSpeed = 1.2f;      // units per second of game time
constexpr float kVillageHalf = 9.0f;    // half the side of the square they walk in, units

struct Walker {
  Rigidbody* body = nullptr;
  Animator* animator = nullptr;
  float heading = 0;  // degrees
  float timer = 0;    // seconds left in the current walk or talk
  bool talking = false;

  void FixedStep() {
    constexpr float dt = 0.02f;
    timer -= dt;
    if (timer <= 0) {
      talking = !talking;
      timer = talking ? Random::RangeFloat(1.5f, 3.0f) : Random::RangeFloat(2.0f, 5.0f);
      animator->SetBool(AnimParam::kTalk, talking);
      animator->SetBool(AnimParam::kMove, !talking);
    }
    if (talking) return;
    Vec3 p = body->position();
    heading += Random::RangeFloat(-2.0f, 2.0f);
    float h = heading * kDeg2Rad;
    Vec3 d{std::sin(h), 0, std::cos(h)};
    Vec3 c = scene::kVillageCentre;
    // Turn back at the edge of the village.
    if ((p.x > c.x + kVillageHalf && d.x > 0) || (p.x < c.x - kVillageHalf && d.x < 0)) d.x = -d.x;
    if ((p.z > c.z + kVillageHalf && d.z > 0) || (p.z < c.z - kVillageHalf && d.z < 0)) d.z = -d.z;
    heading = std::atan2(d.x, d.z) * kRad2Deg;
    body->MovePosition(p + d * (kWalkSpeed * dt));
    body->MoveRotation(LookRotation(d));
  }
};

struct Village {
  // A new save in memory, whatever an earlier benchmark left in the store.
  static scene::WorldOptions Fresh() {
    Prefs().OpenInMemory();
    return scene::WorldOptions{720, 1280, false};
  }

  scene::GameWorld world{Fresh()};

  explicit Village(int villagers) {
    world.loop.drawsFrames = false;
    world.scene.OnFixedStep<Walker>(&Walker::FixedStep);
    Random::Seed(11);
    scene::WorldObjects& w = world.world;
    for (int i = 0; i < villagers; ++i) {
      GameObject* v = world.scene.Clone(w.unitTemplate, w.villagers);
      v->SetActive(true);
      Vec3 c = scene::kVillageCentre;
      v->transform.localPosition = {c.x + Random::RangeFloat(-kVillageHalf, kVillageHalf), 0,
                                    c.z + Random::RangeFloat(-kVillageHalf, kVillageHalf)};
      auto* walker = v->AddComponent<Walker>();
      walker->body = v->GetComponent<Rigidbody>();
      walker->animator = v->GetComponent<Animator>();
      walker->heading = Random::RangeFloat(0, 360);
      walker->timer = Random::RangeFloat(0, 3);
    }
    // The start-up and the first page's entrance settle.
    for (int i = 0; i < 120; ++i) world.Frame(kFrame);
  }
};

// The game on a new save in memory with every page seen and none up, and
// `villagers` recruited by the village mode; then ten seconds of play, so
// that they have walked in and begun to wander and talk.
struct GameVillage {
  std::unique_ptr<scene::GameWorld> owned;
  scene::GameWorld& world;

  explicit GameVillage(int villagers, bool drawn = false) : owned(Make()), world(*owned) {
    world.loop.drawsFrames = drawn;
    world.Frame(kFrame);  // the start-up
    game::Manager& m = *world.manager;
    std::fill(m.CsvSys->ArrayTutorialFlag.begin(), m.CsvSys->ArrayTutorialFlag.end(), 1);
    m.TutorialSys->ListEnumTutorial.clear();
    m.TutorialSys->CanvasTutorial->SetActive(false);
    Time::SetTimeScale(1);
    for (int i = 0; i < villagers; ++i) m.VillageMode->SetUnitNew();
    for (int i = 0; i < 600; ++i) world.Frame(kFrame);
    DrainLog();
  }
  static std::unique_ptr<scene::GameWorld> Make() {
    Prefs().OpenInMemory();
    Random::Seed(11);
    SetLogEcho(false);
    return std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
  }
  ~GameVillage() { SetLogEcho(true); }
};

// Not inlined, so that a profiler can take the measured frames alone.
template <typename V>
[[gnu::noinline]] void RunVillage(benchmark::State& state, V& v) {
  int64_t frames = 0;
  for (auto _ : state) {
    v.world.Frame(kFrame);
    ++frames;
    if ((frames & 1023) == 0) DrainLog();
  }
  state.counters["xRealTime"] = benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(v.world.scene.objectCount());
}

void BM_HeadlessEmptyVillage(benchmark::State& state) {
  Village v(0);
  RunVillage(state, v);
}
void BM_HeadlessVillage50Walking(benchmark::State& state) {
  GameVillage v(50);
  RunVillage(state, v);
}
void BM_HeadlessVillage50WalkingPosed(benchmark::State& state) {
  GameVillage v(50, true);
  RunVillage(state, v);
}
void BM_HeadlessVillage50StandInWalkers(benchmark::State& state) {
  Village v(50);
  RunVillage(state, v);
}

BENCHMARK(BM_HeadlessEmptyVillage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessVillage50Walking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessVillage50WalkingPosed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessVillage50StandInWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
