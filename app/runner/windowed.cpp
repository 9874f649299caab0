#include "app/runner/windowed.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/runner/ask.h"
#include "app/runner/dump.h"
#include "app/runner/script.h"
#include "engine/core/log.h"
#include "engine/gfx/screen_capture.h"
#include "engine/platform/common/openal_device.h"
#include "engine/platform/common/scene_presenter.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/frontend.h"
#include "engine/ui/ui_system.h"
#include "scene/game_world.h"
#include "scene/world_restart.h"

namespace pel::app {

namespace {

// Everything a windowed run keeps: on the web it outlives RunWindowed's frame,
// which the page's loop never returns to.
struct Windowed {
  explicit Windowed(const Options& o) : worldOptions{o.width, o.height, o.dev} {}
  scene::WorldOptions worldOptions;
  // Built once the GL context is made (BuildWorldOnce); replaced between two
  // frames when a transfer code restarts the game.
  std::unique_ptr<scene::GameWorld> world;
  ScenePresenter presenter;
  OpenAlDevice audio;
  bool rendererReady = false;
  int width = 0, height = 0;  // framebuffer pixels
  ScriptStepper script;
  ScriptTarget scriptTarget;
  float sinceControls = 0;    // real seconds since the controls were last published
  std::string controls;       // as last published
  bool firstFrameDone = false;
  bool soundOpened = false;
};

// The sound device opens once the first frame is up, or at a tap before
// that: a browser's audio context costs a good part of a page's start, and
// there it may sound only after a tap anyway. Until it opens, the mixer keeps
// time without it.
void OpenSoundOnce(Windowed& w) {
  if (w.soundOpened) return;
  w.soundOpened = true;
  w.audio.Open();  // no device: silence, and the game runs on
}

// The world is built while the GPU compiles the renderer's shaders: between
// the start of their compiles and the wait for them. A browser's GPU process
// works beside the page, so the page's first frame waits for the longer of the
// two instead of both.
void BuildWorldOnce(Windowed& w) {
  if (w.world) return;
  w.world = std::make_unique<scene::GameWorld>(w.worldOptions);
  w.world->pumpAudio = [a = &w.audio](float realSeconds) { a->Update(realSeconds); };
}

constexpr float kControlsEvery = 0.25f;  // real seconds between looks at where the buttons are

// The page keeps its own buttons off the game's: it hears where they are when they move.
void PublishControlsIfMoved(Windowed& w, float realSeconds) {
  w.sinceControls += realSeconds;
  if (w.sinceControls < kControlsEvery && !w.controls.empty()) return;
  w.sinceControls = 0;
  std::string now = VisibleButtonsJson(w.world->ui);
  if (now == w.controls) return;
  w.controls = now;
  PublishControls(now);
}

constexpr float kScriptFrame = 1.0f / 60.0f;  // seconds of real time per frame while a script runs

// What a script drives in a window: the same taps, dumps and asks as the
// headless runner; a shot reads the window's framebuffer, drawn and not yet shown.
ScriptTarget WindowTarget(Windowed& w) {
  ScriptTarget t;
  t.tap = [&w](const std::string& name, int index) { return w.world->ui.TapByName(name, index); };
  t.dump = [&w] { return Dump(*w.world); };
  t.ask = [&w](const std::string& what, const std::string& text) { return AskGame(*w.world, what, text); };
  t.shot = [&w](const std::string& file) {
    return w.rendererReady && ScreenCapture::Capture(0, w.width, w.height, file);
  };
  return t;
}

// A script's text, parsed; false (with the reason on stderr) when it cannot run.
bool StartScript(Windowed& w, std::istream& in, const std::string& name) {
  ScriptParse parsed = ParseScript(in, w.worldOptions.dev);
  if (!parsed.error.empty()) {
    std::cerr << "pelmora: " << name << ": " << parsed.error << "\n";
    return false;
  }
  w.script = ScriptStepper(std::move(parsed.commands));
  return true;
}

// The pointer goes to the scene's interface when it has one.
void ToInterface(void (UiSystem::*event)(Vec2), float x, float y) {
  if (UiSystem::HasCurrent()) (UiSystem::Current().*event)(Vec2{x, y});
}

FrontendCallbacks Callbacks(Windowed& w) {
  FrontendCallbacks c;
  c.onStart = [&w] {
    w.presenter.Prepare();
    BuildWorldOnce(w);
    w.rendererReady = w.presenter.Init();
    ShowMuted(w.audio.IsMuted());
    InstallWindowClipboard();
  };
  c.onStop = [&w] {
    if (w.rendererReady) w.presenter.Shutdown();
    w.rendererReady = false;
    RemoveWindowClipboard();
  };
  c.onResize = [&w](int width, int height) {
    w.width = width;
    w.height = height;
    if (w.rendererReady) w.presenter.PrepareFrameSize(width, height);
    w.world->SetScreenSize(width, height);
    w.sinceControls = kControlsEvery;  // the buttons moved with the screen
  };
  c.onFrame = [&w](float realSeconds) {
    if (w.firstFrameDone) OpenSoundOnce(w);
    // A script's run is the headless runner's: the same frames of the same length.
    bool scripted = w.script.Running();
    w.world->Frame(scripted ? kScriptFrame : realSeconds);
    scene::RestartIfAsked(w.world);
    if (w.rendererReady) {
      w.presenter.environment() = w.world->environment;
      w.presenter.Draw(w.world->scene, w.world->camera, &w.world->ui, 0, w.width, w.height);
    }
    if (scripted) {
      w.script.AfterFrame(w.scriptTarget, std::cout);
      if (!w.script.Running()) CloseFrontend();
    }
    const Clock& clock = w.world->loop.clock;
    PublishClock({clock.gameTime, clock.realTime, w.audio.BuffersQueued()});
    PublishControlsIfMoved(w, realSeconds);
    if (w.rendererReady) ServeCapture(0, w.width, w.height);
    w.firstFrameDone = true;
  };
  c.onScript = [&w](const std::string& text) {
    std::istringstream in(text);
    StartScript(w, in, "page script");
  };
  // A browser lets the page's sound start only inside a press or release.
  c.onPointerDown = [&w](float x, float y) {
    OpenSoundOnce(w);
    w.audio.ResumeAfterGesture();
    ToInterface(&UiSystem::PointerDown, x, y);
  };
  c.onPointerMove = [](float x, float y) { ToInterface(&UiSystem::PointerMove, x, y); };
  c.onPointerUp = [&w](float x, float y) {
    OpenSoundOnce(w);
    w.audio.ResumeAfterGesture();
    ToInterface(&UiSystem::PointerUp, x, y);
  };
  c.onWheel = [](float notches) {
    if (UiSystem::HasCurrent()) UiSystem::Current().Wheel(notches);
  };
  c.onKey = [&w](FrontendKey key) {
    if (key != FrontendKey::ToggleMute) return;
    OpenSoundOnce(w);
    w.audio.ResumeAfterGesture();
    w.audio.SetMuted(!w.audio.IsMuted());
    ShowMuted(w.audio.IsMuted());
  };
  return c;
}

}  // namespace

int RunWindowed(const Options& o) {
  auto w = std::make_unique<Windowed>(o);
  w->scriptTarget = WindowTarget(*w);
  if (!o.script.empty()) {
    std::ifstream file;
    if (o.script != "-") {
      file.open(o.script);
      if (!file) {
        std::cerr << "pelmora: cannot read script " << o.script << "\n";
        return 2;
      }
    }
    if (!StartScript(*w, o.script == "-" ? std::cin : file, o.script)) return 2;
  }
  FrontendConfig config;
  config.width = o.width;
  config.height = o.height;
  int code = RunFrontend(config, Callbacks(*w));
  w->audio.Close();
  if (code == 0 && !o.script.empty()) {
    if (w->script.Running()) {
      std::cerr << "pelmora: the window closed before the script ended\n";
      return 1;
    }
    return w->script.Result();
  }
  return code;
}

}  // namespace pel::app
