// GlOffscreen: an OpenGL ES 3 context without a window, for headless rendering.
// EGL on Mesa: the surfaceless platform first, then the default display with a
// small pbuffer. Frames are drawn into a framebuffer object of the asked size.
#pragma once
#include <string>

#include "engine/gfx/render_target.h"

namespace pel {

class GlOffscreen {
 public:
  GlOffscreen() = default;
  GlOffscreen(const GlOffscreen&) = delete;
  GlOffscreen& operator=(const GlOffscreen&) = delete;
  ~GlOffscreen();

  // False, with the reason in Description(), when no context can be had.
  bool Create(int width, int height);
  void Destroy();
  bool Resize(int width, int height);
  bool MakeCurrent();
  bool Valid() const { return context_ != nullptr; }

  // The framebuffer object to draw into and read back from.
  unsigned Framebuffer() const { return target_.fbo; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // How the context was made ("EGL surfaceless, OpenGL ES 3.2 Mesa ...") or why it was not.
  const std::string& Description() const { return description_; }

 private:
  bool CreateTargets();
  void ReleaseTargets();

  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
  RenderTarget target_;
  int width_ = 0, height_ = 0;
  std::string description_;
};

}  // namespace pel
