#include "engine/gfx/scene_targets.h"

#include <algorithm>

#include "engine/core/log.h"

namespace pel {

namespace {

// One triangle over the whole target; each pixel takes its own texel, unfiltered.
const char* const kPresentVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kPresentFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
  fragColor = vec4(texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb, 1.0);
}
)";

GLuint MakeTexture(GLenum internalFormat, GLenum format, GLenum type, int width, int height) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

SceneTargets::~SceneTargets() { Release(); }

void SceneTargets::StartInit() {
  if (!present_.Id() && !present_.Started()) present_.Start(kPresentVertex, kPresentFragment, "present");
}

bool SceneTargets::Init() {
  if (present_.Id()) return true;
  StartInit();
  if (!present_.Finish()) return false;
  present_.Use();
  glUniform1i(present_.Uniform("uScene"), 0);
  glGenVertexArrays(1, &vao_);
  return true;
}

void SceneTargets::ReleaseTargets() {
  scene_.Release();
  if (resolvedFbo_) glDeleteFramebuffers(1, &resolvedFbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthTexture_) glDeleteTextures(1, &depthTexture_);
  resolvedFbo_ = colorTexture_ = depthTexture_ = 0;
  width_ = height_ = samples_ = 0;
  failed_ = false;
  pending_ = false;
}

void SceneTargets::Release() {
  ReleaseTargets();
  present_.Release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

void SceneTargets::Prepare(int width, int height) {
  if (width == width_ && height == height_) return;
  ReleaseTargets();
  width_ = width;
  height_ = height;
  // The resolved side: colour for Present, depth for the soft particles.
  // The same depth format on both sides: a depth blit requires it.
  colorTexture_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
  depthTexture_ = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
  glGenFramebuffers(1, &resolvedFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
  // The drawing side: as many samples as asked where the device has them, else one.
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples_ = std::min(kSamples, static_cast<int>(most));
  if (samples_ >= 2) scene_.Start(width, height, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, samples_);
  pending_ = true;
  // Sent on now: a browser's GPU process sees the commands only when they are flushed.
  glFlush();
}

bool SceneTargets::Ensure(int width, int height) {
  Prepare(width, height);
  if (!pending_) return !failed_;
  pending_ = false;
  bool ok = present_.Id() != 0;
  glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && (samples_ < 2 || !scene_.Finish())) {
    samples_ = 0;
    ok = scene_.Create(width, height, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, 0);
  }
  if (ok) return true;
  LogWarning("renderer: no framebuffer of its own for the world on this device; drawing it straight to the frame");
  ReleaseTargets();
  width_ = width;
  height_ = height;
  failed_ = true;
  return false;
}

void SceneTargets::ResolveDepth() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
}

void SceneTargets::Present(GLuint framebuffer) {
  // Both framebuffers are ours and of one size: a resolving blit is allowed.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // What was drawn need not be kept (a tiled GPU skips writing it back).
  const GLenum drawn[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, drawn);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width_, height_);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  present_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace pel
