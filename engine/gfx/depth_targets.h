// DepthTargets: where the scene is drawn when its depth must be sampled. The
// scene goes to a framebuffer of its own; its depth is copied into a texture
// (the attached one may not be read while drawing), and the colour is copied to
// the real target at the end.
#pragma once
#include "engine/gfx/gl.h"
#include "engine/gfx/render_target.h"

namespace pel {

class DepthTargets {
 public:
  DepthTargets() = default;
  DepthTargets(const DepthTargets&) = delete;
  DepthTargets& operator=(const DepthTargets&) = delete;
  ~DepthTargets();

  // Makes the framebuffers for this size. False when the device cannot (it is not asked again at that size).
  bool Ensure(int width, int height);
  void Release();
  GLuint SceneFramebuffer() const { return scene_.fbo; }
  GLuint DepthTexture() const { return depthTexture_; }
  void CopyDepth();
  void CopyColorTo(GLuint framebuffer);

 private:
  RenderTarget scene_;
  GLuint copyFbo_ = 0, depthTexture_ = 0;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
};

}  // namespace pel
