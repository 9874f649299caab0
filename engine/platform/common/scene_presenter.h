// Draws one finished frame of a scene: the 3D view through its camera, then
// the interface on top. Owns the renderer and its per-frame lists; needs a
// current GL context from Init on.
#pragma once
#include <memory>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/overlay.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/ui_draw.h"

namespace pel {

class Scene;
class CameraComponent;
class UiSystem;

class ScenePresenter {
 public:
  // Starts the renderer's shader compiles (Renderer::StartInit): work done
  // between this and Init overlaps them.
  void Prepare();
  bool Init();
  // The frame size the next frames are drawn at: their framebuffers are asked for now.
  void PrepareFrameSize(int width, int height) { renderer_.PrepareFrameSize(width, height); }
  void Shutdown();
  bool Ready() const { return renderer_.Ready(); }

  // camera null: only the sky colour and the interface. ui null: no interface.
  void Draw(Scene& scene, const CameraComponent* camera, UiSystem* ui, unsigned framebuffer, int width,
            int height);

  Environment& environment() { return list_.environment; }
  const RenderStats& stats() const { return renderer_.Stats(); }
  UiPainter& painter() { return painter_; }

 private:
  Renderer renderer_;
  DrawList list_;
  Overlay overlay_;
  UiPainter painter_;
};

}  // namespace pel
