// SceneTargets: where the world is drawn, whatever the frame's own target is.
//
// The world goes to a framebuffer of its own, multisampled where the device
// offers it; its depth is resolved into a texture for the soft particles (the
// attached one may not be sampled while drawing), its colour into a texture
// that Present draws over the frame's target with one full-screen triangle.
// A texture draw works into any framebuffer: a window's or a canvas's
// multisampled one, which refuses a blit from another framebuffer, as well as
// a plain one. Every front-end thus shows the same picture of the world.
//
//   targets.Ensure(w, h)        the framebuffers for this size
//   bind targets.Framebuffer()  draw sky, meshes, shadows
//   targets.ResolveDepth()      then DepthTexture() may be sampled
//   ...                         draw glass and effects
//   targets.Present(fbo)        the world into the frame's target
#pragma once
#include "engine/gfx/gl.h"
#include "engine/gfx/gl_program.h"
#include "engine/gfx/render_target.h"

namespace pel {

class SceneTargets {
 public:
  static constexpr int kSamples = 4;  // asked for; fewer (one) where the device offers fewer

  SceneTargets() = default;
  SceneTargets(const SceneTargets&) = delete;
  SceneTargets& operator=(const SceneTargets&) = delete;
  ~SceneTargets();

  // Starts the present program's compile (see GlProgram::Start); optional before Init.
  void StartInit();
  // Builds the present program in the current context. False (with a log line) on failure.
  bool Init();
  // Makes the framebuffers for this size. False when the device cannot (it is
  // not asked again at that size): the world is then drawn straight into the target.
  bool Ensure(int width, int height);
  // Asks for this size's framebuffers without waiting for them: Ensure at
  // the same size then only checks them. The allocation (a browser's GPU
  // process clears tens of megabytes of samples) overlaps the caller's work.
  void Prepare(int width, int height);
  // Frees everything, the program too; the context must still be current.
  void Release();

  GLuint Framebuffer() const { return scene_.fbo; }
  int Samples() const { return samples_; }
  // The world's depth as drawn so far, into DepthTexture(). Leaves Framebuffer() bound.
  void ResolveDepth();
  GLuint DepthTexture() const { return depthTexture_; }
  // Resolves the colour and draws it over the whole of `framebuffer`
  // (width x height as given to Ensure). Leaves `framebuffer` bound, blending,
  // depth test and culling off.
  void Present(GLuint framebuffer);

 private:
  void ReleaseTargets();

  RenderTarget scene_;
  GLuint resolvedFbo_ = 0, colorTexture_ = 0, depthTexture_ = 0;
  GlProgram present_;
  GLuint vao_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool failed_ = false;
  bool pending_ = false;  // asked for by Prepare, not yet checked
};

}  // namespace pel
