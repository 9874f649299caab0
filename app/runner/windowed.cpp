#include "app/runner/windowed.h"

#include <memory>

#include "engine/core/log.h"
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
  explicit Windowed(const Options& o)
      : world(std::make_unique<scene::GameWorld>(scene::WorldOptions{o.width, o.height, o.dev})) {}
  // Replaced between two frames when a transfer code restarts the game.
  std::unique_ptr<scene::GameWorld> world;
  ScenePresenter presenter;
  OpenAlDevice audio;
  bool rendererReady = false;
  int width = 0, height = 0;  // framebuffer pixels
};

// The pointer goes to the scene's interface when it has one.
void ToInterface(void (UiSystem::*event)(Vec2), float x, float y) {
  if (UiSystem::HasCurrent()) (UiSystem::Current().*event)(Vec2{x, y});
}

FrontendCallbacks Callbacks(Windowed& w) {
  FrontendCallbacks c;
  c.onStart = [&w] {
    w.rendererReady = w.presenter.Init();
    InstallWindowClipboard();
    ShowMuted(w.audio.IsMuted());
  };
  c.onStop = [&w] {
    RemoveWindowClipboard();
    if (w.rendererReady) w.presenter.Shutdown();
    w.rendererReady = false;
  };
  c.onResize = [&w](int width, int height) {
    w.width = width;
    w.height = height;
    w.world->SetScreenSize(width, height);
  };
  c.onFrame = [&w](float realSeconds) {
    w.world->Frame(realSeconds);
    scene::RestartIfAsked(w.world);
    if (!w.rendererReady) return;
    scene::GameWorld& world = *w.world;
    w.presenter.environment() = world.environment;
    w.presenter.Draw(world.scene, world.camera, &world.ui, 0, w.width, w.height);
    ServeCapture(0, w.width, w.height);
  };
  // A browser lets the page's sound start only inside a press or release.
  c.onPointerDown = [&w](float x, float y) {
    w.audio.ResumeAfterGesture();
    ToInterface(&UiSystem::PointerDown, x, y);
  };
  c.onPointerMove = [](float x, float y) { ToInterface(&UiSystem::PointerMove, x, y); };
  c.onPointerUp = [&w](float x, float y) {
    w.audio.ResumeAfterGesture();
    ToInterface(&UiSystem::PointerUp, x, y);
  };
  c.onWheel = [](float notches) {
    if (UiSystem::HasCurrent()) UiSystem::Current().Wheel(notches);
  };
  c.onKey = [&w](FrontendKey key) {
    if (key != FrontendKey::ToggleMute) return;
    w.audio.ResumeAfterGesture();
    w.audio.SetMuted(!w.audio.IsMuted());
    ShowMuted(w.audio.IsMuted());
  };
  return c;
}

}  // namespace

int RunWindowed(const Options& o) {
  auto w = std::make_unique<Windowed>(o);
  w->audio.Open();  // no device: silence, and the game runs on
  w->world->pumpAudio = [a = &w->audio](float realSeconds) { a->Update(realSeconds); };
  FrontendConfig config;
  config.width = o.width;
  config.height = o.height;
  int code = RunFrontend(config, Callbacks(*w));
  w->audio.Close();
  return code;
}

}  // namespace pel::app
