/*
 * Keeps an offscreen scene target and a depth texture of the same size. Ensure() has to succeed
 * for the current size before the copies are used; CopyDepth() then makes the scene's depth
 * readable in a shader, and CopyColorTo() hands the finished picture to another framebuffer.
 */
#include "engine/gfx/depth_targets.h"

#include "engine/core/log.h"

namespace pel {

DepthTargets::~DepthTargets() { Release(); }

void DepthTargets::Release() {
  scene_.Release();
  if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
  if (depthTexture_) glDeleteTextures(1, &depthTexture_);
  copyFbo_ = depthTexture_ = 0;
  width_ = height_ = 0;
  failed_ = false;
}

bool DepthTargets::Ensure(int width, int height) {
  // A failure is remembered for its size too, so an unsupported device is not tried again, or
  // warned about, until the size changes.
  if (width == width_ && height == height_) return !failed_;
  Release();
  width_ = width;
  height_ = height;
  // The same depth format on both sides: a depth blit requires it.
  bool sceneOk = scene_.Create(width, height, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
  glGenTextures(1, &depthTexture_);
  glBindTexture(GL_TEXTURE_2D, depthTexture_);
  // Only level 0 is allocated, so the default mipmapping filter would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glGenFramebuffers(1, &copyFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, copyFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
  bool copyOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindTexture(GL_TEXTURE_2D, 0);
  if (sceneOk && copyOk) return true;
  LogWarning("renderer: no depth texture on this device; drawing without it");
  Release();
  // Release() has just reset the size and the failure flag, so both are set after it.
  width_ = width;
  height_ = height;
  failed_ = true;
  return false;
}

// Copies into a separate texture, so that shaders can read the depth while the scene's own buffer
// stays attached for testing. Drawing carries on in the scene target afterwards.
void DepthTargets::CopyDepth() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
}

void DepthTargets::CopyColorTo(GLuint framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace pel
