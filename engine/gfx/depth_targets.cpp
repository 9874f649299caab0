#include "engine/gfx/depth_targets.h"

#include "engine/core/log.h"

namespace pel {

DepthTargets::~DepthTargets() { Release(); }

void DepthTargets::Release() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (copyFbo_) glDeleteFramebuffers(1, &copyFbo_);
  if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (depthTexture_) glDeleteTextures(1, &depthTexture_);
  sceneFbo_ = copyFbo_ = sceneColor_ = sceneDepth_ = depthTexture_ = 0;
  width_ = height_ = 0;
  failed_ = false;
}

bool DepthTargets::Ensure(int width, int height) {
  if (width == width_ && height == height_) return !failed_;
  Release();
  width_ = width;
  height_ = height;
  glGenRenderbuffers(1, &sceneColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  // The same depth format on both sides: a depth blit requires it.
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool sceneOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenTextures(1, &depthTexture_);
  glBindTexture(GL_TEXTURE_2D, depthTexture_);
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
  width_ = width;
  height_ = height;
  failed_ = true;
  return false;
}

void DepthTargets::CopyDepth() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

void DepthTargets::CopyColorTo(GLuint framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace pel
