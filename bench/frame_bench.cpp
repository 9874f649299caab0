// CPU time of one whole frame of the game (the frame's phases, gathering and
// drawing the world and the interface) in an offscreen context: the village
// and the hunting ground full of villagers and animals, beside an empty frame
// (clear and flush) measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/gfx/gl.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/common/scene_presenter.h"
#include "engine/platform/headless/gl_offscreen.h"
#include "scene/game_world.h"

namespace pel {
namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kVillagers = 15;  // a grown village
constexpr int kAnimals = 10;    // a hunting ground as it is filled

struct FrameBench {
  GlOffscreen context;
  ScenePresenter presenter;
  std::unique_ptr<scene::GameWorld> world;
  bool ok = false;

  FrameBench() {
    ok = context.Create(kW, kH) && presenter.Init();
    if (!ok) return;
    world = std::make_unique<scene::GameWorld>(scene::WorldOptions{kW, kH, false});
    presenter.environment() = world->environment;
    scene::WorldObjects& w = world->world;
    for (int i = 0; i < kVillagers; ++i) {
      GameObject* v = world->scene.Clone(w.unitTemplate, w.villagers);
      v->SetActive(true);
      v->transform.localPosition = {-7.0f + i, 0, -10.0f + (i % 3)};
      GameObject* h = world->scene.Clone(w.unitTemplate, w.villagers);
      h->SetActive(true);
      h->transform.localPosition = {-9.0f + i * 1.2f, 0, 14.0f + (i % 4) * 2};
    }
    for (int i = 0; i < kAnimals; ++i) {
      int kind = 1 + i % 3;
      GameObject* a = world->scene.Clone(w.animalTemplates[kind], w.huntingGround);
      a->SetActive(true);
      a->transform.localPosition = {-15.0f + i * 3.0f, 0, 16.0f + (i % 5) * 3};
    }
    world->Frame(1.0f / 60.0f);
  }
  void Frame() {
    world->Frame(1.0f / 60.0f);
    presenter.Draw(world->scene, world->camera, &world->ui, context.Framebuffer(), kW, kH);
    glFinish();
  }
};

FrameBench& Shared() {
  static FrameBench b;
  return b;
}

void BM_EmptyGameFrame(benchmark::State& state) {
  FrameBench& b = Shared();
  if (!b.ok) return state.SkipWithError("no GL context");
  Renderer renderer;
  renderer.Init();
  for (auto _ : state) {
    renderer.BeginFrame(b.context.Framebuffer(), kW, kH);
    renderer.EndFrame();
    glFinish();
  }
  state.counters["drawCalls"] = renderer.Stats().drawCalls;
}

void RunView(benchmark::State& state, Vec3 axisEuler) {
  FrameBench& b = Shared();
  if (!b.ok) return state.SkipWithError("no GL context");
  b.world->world.cameraAxis->transform.localRotation = Euler(axisEuler);
  for (auto _ : state) b.Frame();
  state.counters["drawCalls"] = b.presenter.stats().drawCalls;
  state.counters["triangles"] = b.presenter.stats().triangles;
}

void BM_VillageFrame(benchmark::State& state) { RunView(state, {20, 180, 0}); }
void BM_HuntingGroundFrame(benchmark::State& state) { RunView(state, {20, 1, 0}); }

BENCHMARK(BM_EmptyGameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HuntingGroundFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pel
