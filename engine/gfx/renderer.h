// Renderer: draws a frame with OpenGL ES 3.0 / WebGL 2 (one code path for both).
//
//   renderer.BeginFrame(framebuffer, width, height);   // 0: the window
//   renderer.DrawScene(drawList, camera);              // sky, meshes, shadows, effects
//   renderer.DrawOverlay(overlay);                     // interface and text
//   renderer.EndFrame();
//   renderer.Stats().drawCalls;
//
// A frame costs a bounded number of draw calls: the sky, a few runs of the
// static chunks in view, a few runs of the moving meshes in view, the shadows,
// the glass, one per texture run of the effects and one per texture or scissor
// change of the overlay. The moving meshes are sent once; each frame only their
// world matrices go up (a float texture the scene's vertex shader reads).
// Needs a current GL context.
#pragma once
#include <cstddef>
#include <memory>

#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/overlay.h"
#include "engine/gfx/scene_batcher.h"

namespace pel {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int culled = 0;            // meshes outside the view, not drawn
  size_t bytesUploaded = 0;  // vertex, index, matrix and texture bytes sent to the GPU this frame
  // Where those bytes went: the moving parts' matrices, scene meshes (static,
  // moving, glass), effects (shadows, particles, lines), the interface, textures.
  size_t bytesParts = 0, bytesMeshes = 0, bytesEffects = 0, bytesOverlay = 0, bytesTextures = 0;
  bool staticRebuilt = false;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Hands the programs' sources to the driver without waiting for them: what
  // the caller does next (building a world) overlaps their compiling. Init
  // then finds them done. Optional.
  void StartInit();
  // Builds the programs and buffers in the current context. False (with a log line) on failure.
  bool Init();
  // Asks for the world's framebuffers at this frame size ahead of the first
  // frame drawn at it, which then finds them made (SceneTargets::Prepare).
  void PrepareFrameSize(int width, int height);
  // Frees the GL objects; the context must still be current.
  void Shutdown();
  bool Ready() const;

  void SetClearColor(Color c) { clear_ = c; }
  void BeginFrame(unsigned framebuffer, int width, int height);
  void DrawScene(const DrawList& list, const Camera& camera);
  void DrawOverlay(const Overlay& overlay);
  void EndFrame();

  const RenderStats& Stats() const { return stats_; }
  // The scene's depth from the last DrawScene whose camera asked for it; 0 otherwise.
  unsigned DepthTexture() const;

 private:
  // The frame's clear, done before the first draw into the frame's framebuffer;
  // or left out (its contents invalidated) when the world's present covers it.
  void ClearFrame();
  void SkipFrameClear();

  struct Gl;
  std::unique_ptr<Gl> gl_;
  RenderStats stats_;
  Color clear_{0, 0, 0, 1};
  unsigned framebuffer_ = 0;
  int width_ = 0, height_ = 0;
  bool clearPending_ = false;
};

}  // namespace pel
