// What a start pays before its first frame, on this machine's CPU: the game
// world built (every mesh, template, canvas and system), and glyphs packed
// into a fresh atlas as the first screen's labels ask for them. The web page
// pays the same work in wasm, several times slower; its whole first frame is
// measured by `make bench-web`.
//
// Run from the build folder (the assets and the font are found under ./assets).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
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
BENCHMARK(BM_GlyphAtlasWholeFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pel
