#include "app/runner/windowed.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/frontend.h"
#include "scene/game_world.h"

namespace pel::app {

namespace {

// Everything a windowed run keeps: on the web it outlives RunWindowed's frame,
// which the page's loop never returns to.
struct Windowed {
  explicit Windowed(const Options& o) : world({o.width, o.height, o.dev}) {}
  scene::GameWorld world;
  Renderer renderer;
  bool rendererReady = false;
  int width = 0, height = 0;  // framebuffer pixels
  bool muted = false;
};

FrontendCallbacks Callbacks(Windowed& w) {
  FrontendCallbacks c;
  c.onStart = [&w] {
    w.rendererReady = w.renderer.Init();
    w.renderer.SetClearColor(Color::Rgb(0xf3dcb4));
  };
  c.onStop = [&w] {
    if (w.rendererReady) w.renderer.Shutdown();
  };
  c.onResize = [&w](int width, int height) {
    w.width = width;
    w.height = height;
  };
  c.onFrame = [&w](float realSeconds) {
    w.world.Frame(realSeconds);
    if (!w.rendererReady) return;
    w.renderer.BeginFrame(0, w.width, w.height);
    w.renderer.EndFrame();
  };
  c.onKey = [&w](FrontendKey key) {
    if (key != FrontendKey::ToggleMute) return;
    w.muted = !w.muted;
    ShowMuted(w.muted);
  };
  return c;
}

}  // namespace

int RunWindowed(const Options& o) {
  auto w = std::make_unique<Windowed>(o);
  FrontendConfig config;
  config.width = o.width;
  config.height = o.height;
  FrontendCallbacks callbacks = Callbacks(*w);
  int code = RunFrontend(config, callbacks);
  return code;
}

}  // namespace pel::app
