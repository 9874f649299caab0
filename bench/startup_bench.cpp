// What a start pays before its first frame, on this machine's CPU: the game
// world built (every mesh, template, canvas and system), its scenery batched
// for the first frame, and glyphs packed into a fresh atlas as the first
// screen's labels ask for them. The web page pays the same work in wasm,
// several times slower; its whole first frame is
// measured by `make bench-web`.
//
// Run from the build folder (the assets and the font are found under ./assets).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/components/camera_component.h"
#include "engine/gfx/components/gather_draw_list.h"
#include "engine/gfx/scene_batcher.h"
#include "engine/store/pref_store.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "scene/game_world.h"

namespace pel {
namespace {

void BM_BuildWorld(benchmark::State& state) {
  Prefs().OpenInMemory();
  SetLogEcho(false);
  for (auto _ : state) {
    Random::Seed(11);
    auto world = std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
    benchmark::DoNotOptimize(world.get());
    state.PauseTiming();
    world.reset();
    DrainLog();
    state.ResumeTiming();
  }
  SetLogEcho(true);
}

// The first frame's batching of the world as the start-up leaves it, by a
// fresh batcher each time: the static scenery merged and cut into chunks with
// their coarse copies (most of it), and the moving items baked in their own space.
void BM_FirstBatch(benchmark::State& state) {
  Prefs().OpenInMemory();
  SetLogEcho(false);
  Random::Seed(11);
  auto world = std::make_unique<scene::GameWorld>(scene::WorldOptions{720, 1280, false});
  DrawList list;
  list.environment = world->environment;
  GatherDrawList(world->scene, list);
  Camera camera = world->camera->Current();
  camera.pixelWidth = 720;
  camera.pixelHeight = 1280;
  size_t staticVertices = 0, staticIndices = 0;
  for (auto _ : state) {
    SceneBatcher batcher;
    batcher.Build(list, camera);
    benchmark::DoNotOptimize(batcher.Static().vertices.data());
    staticVertices = batcher.Static().vertices.size();
    staticIndices = batcher.Static().indices.size();
  }
  state.counters["staticVertices"] = static_cast<double>(staticVertices);
  state.counters["staticTriangles"] = static_cast<double>(staticIndices / 3);
  // The bytes baked, so that two builds of the batcher can be seen to agree.
  SceneBatcher batcher;
  batcher.Build(list, camera);
  uint32_t sum = 2166136261u;
  auto add = [&sum](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) sum = (sum ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
  };
  for (const SceneGeometry* g : {&batcher.Static(), &batcher.Moving()}) {
    add(g->vertices.data(), g->vertices.size() * sizeof(SceneVertex));
    add(g->indices.data(), g->indices.size() * sizeof(uint32_t));
  }
  for (const IndexRange& r : batcher.StaticRanges()) add(&r, sizeof r);
  state.counters["bakedSum"] = static_cast<double>(sum);
  world.reset();
  DrainLog();
  SetLogEcho(true);
}

// Every glyph the shipped font has (the characters the game can show), each
// packed once: the distance fields are most of a first screen's text cost.
void BM_GlyphAtlasWholeFont(benchmark::State& state) {
  std::ifstream in(FindGameFont(), std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Font font;
  if (!font.LoadBytes(bytes)) {
    state.SkipWithError("no game font under ./assets");
    return;
  }
  std::vector<int> glyphs;
  for (char32_t c = 0x20; c < 0x10000; ++c)
    if (int g = font.GlyphIndex(c); g != 0 && std::find(glyphs.begin(), glyphs.end(), g) == glyphs.end())
      glyphs.push_back(g);
  for (auto _ : state) {
    GlyphAtlas atlas(font);
    for (int g : glyphs) benchmark::DoNotOptimize(atlas.Glyph(g));
  }
  state.counters["glyphs"] = static_cast<double>(glyphs.size());
  state.counters["perGlyph"] = benchmark::Counter(
      static_cast<double>(glyphs.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphAtlasWholeFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pel
