/*
 * Allocates a colour and a depth renderbuffer, attaches both to one framebuffer and reports
 * whether the result can be drawn into.
 */
#include "engine/gfx/render_target.h"

#include "engine/gfx/gl.h"

namespace pel {

bool RenderTarget::Create(int width, int height, unsigned depthFormat, unsigned depthAttachment, int samples) {
  Start(width, height, depthFormat, depthAttachment, samples);
  // A sample count the device does not offer fails the storage call.
  bool stored = glGetError() == GL_NO_ERROR;
  // On a storage error Finish is skipped; the framebuffer is still bound, since Start bound it.
  return stored && Finish();
}

void RenderTarget::Start(int width, int height, unsigned depthFormat, unsigned depthAttachment, int samples) {
  Release();
  // Errors left by earlier GL calls are drained here, so the one Create reads comes from the calls
  // below.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthAttachment, GL_RENDERBUFFER, depth);
}

bool RenderTarget::Finish() {
  // Other code may bind another framebuffer between Start and Finish, and the check looks at the
  // bound one.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void RenderTarget::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a repeated Release do nothing, so Start can call it on an empty target.
  fbo = color = depth = 0;
}

}  // namespace pel
