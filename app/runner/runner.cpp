#include "app/runner/runner.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/autoplay/autoplay.h"
#include "app/runner/ask.h"
#include "app/runner/dump.h"
#include "app/runner/options.h"
#include "app/runner/script.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/screen_capture.h"
#include "engine/platform/common/scene_presenter.h"
#include "engine/platform/frontend.h"
#include "engine/platform/headless/gl_offscreen.h"
#include "engine/platform/platform_store.h"
#include "app/runner/windowed.h"
#include "engine/store/data_dir.h"
#include "engine/store/pref_store.h"
#include "engine/store/resources.h"
#include "scene/game_world.h"
#include "scene/world_restart.h"

namespace pel::app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;  // seconds of real time per headless frame

// The shipped files sit next to the binary (build/assets), or in the build
// tree that made it; PELMORA_ASSETS overrides both.
void ChooseAssetRoot(const char* argv0) {
  namespace fs = std::filesystem;
  if (std::string fixed = PlatformAssetRoot(); !fixed.empty()) {
    SetAssetRoot(fixed);
    return;
  }
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  for (const fs::path& candidate : {exe.parent_path() / "assets", exe.parent_path() / "desktop" / "assets"}) {
    if (fs::exists(candidate / "Csv", ec)) {
      SetAssetRoot(candidate.string());
      return;
    }
  }
#ifdef PELMORA_DEFAULT_ASSETS
  SetAssetRoot(PELMORA_DEFAULT_ASSETS);
#endif
}

// With --render every frame is drawn into an offscreen GL context, so that
// `shot` captures what a player would see.
struct OffscreenView {
  GlOffscreen gl;
  ScenePresenter presenter;
  bool ready = false;

  bool Open(int width, int height) {
    if (!gl.Create(width, height)) {
      LogError("--render: no offscreen GL context: " + gl.Description());
      return false;
    }
    ready = presenter.Init();
    return ready;
  }
  void Draw(scene::GameWorld& w) {
    if (!ready) return;
    presenter.environment() = w.environment;
    presenter.Draw(w.scene, w.camera, &w.ui, gl.Framebuffer(), gl.Width(), gl.Height());
    ServeCapture(gl.Framebuffer(), gl.Width(), gl.Height());
  }
};

int RunHeadless(const Options& o) {
  // A transfer code the player confirms restarts the world between two frames.
  auto world = std::make_unique<scene::GameWorld>(scene::WorldOptions{o.width, o.height, o.dev});
  OffscreenView view;
  if (o.render && !view.Open(o.width, o.height)) return 3;
  // The autoplay player holds the world by reference: with it a confirmed
  // code waits, unapplied. The monkey asks for the world after every frame.
  const bool restarts = o.autoplay <= 0;
  long worldGeneration = 0;
  auto frame = [&] {
    // Bones are written only for frames that are drawn (a restart makes a new world).
    world->loop.drawsFrames = view.ready;
    world->Frame(kHeadlessFrame);
    // The runner taps between frames: the new world's start-up runs now, as
    // a frame's would before its taps, so that no tap reaches a world that
    // has not started.
    if (restarts && scene::RestartIfAsked(world)) {
      world->scene.RunStarts();
      ++worldGeneration;
    }
    view.Draw(*world);
  };
  frame();  // the scene starts

  if (o.autoplay > 0) return autoplay::RunAutoplay(*world, frame, {o.autoplay, o.soak}, std::cout);
  if (o.monkey > 0)
    return autoplay::RunMonkey([&]() -> scene::GameWorld& { return *world; }, frame,
                               {o.monkey, o.seedGiven ? o.seed : 1, o.monkeyScript, [&] { return worldGeneration; }},
                               std::cout);
  if (o.script.empty()) {
    std::cout << Dump(*world) << "\n";
    return 0;
  }
  std::ifstream file;
  std::istream* in = &std::cin;
  if (o.script != "-") {
    file.open(o.script);
    if (!file) {
      std::cerr << "pelmora: cannot read script " << o.script << "\n";
      return 2;
    }
    in = &file;
  }
  ScriptTarget target;
  // Through the same pointer path as a finger: a covered or disabled button
  // takes nothing.
  target.tap = [&](const std::string& name, int index) { return world->ui.TapByName(name, index); };
  target.wait = [&](double seconds) {
    long frames = std::lround(seconds * 60.0);
    for (long i = 0; i < frames; ++i) frame();
  };
  target.dump = [&] { return Dump(*world); };
  target.ask = [&](const std::string& what, const std::string& text) { return AskGame(*world, what, text); };
  target.shot = [&](const std::string& file) {
    if (!view.ready) {
      std::cerr << "pelmora: shot needs --render\n";
      return false;
    }
    return ScreenCapture::Capture(view.gl.Framebuffer(), view.gl.Width(), view.gl.Height(), file);
  };
  if (o.interactive) return RunInteractive(*in, o.dev, target, std::cout);
  ScriptParse parsed = ParseScript(*in, o.dev);
  if (!parsed.error.empty()) {
    std::cerr << "pelmora: " << o.script << ": " << parsed.error << "\n";
    return 2;
  }
  return RunScript(parsed.commands, target, std::cout);
}

}  // namespace

int Main(int argc, char** argv) {
  ParseResult parsed = ParseOptions(argc, argv);
  if (parsed.options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (!parsed.error.empty()) {
    std::cerr << "pelmora: " << parsed.error << "\n" << UsageText();
    return 2;
  }
  const Options& o = parsed.options;
  ChooseAssetRoot(argv[0]);
  SetDataDir(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
  if (!OpenPlatformStore(DataDir())) {
    LogError("cannot use the data folder " + DataDir() + "; progress will not be saved");
  }
  Random::Seed(o.seedGiven ? o.seed
                           : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (!o.headless) return RunWindowed(o);
  return RunHeadless(o);
}

}  // namespace pel::app
