// A framebuffer of renderbuffers: RGBA8 colour and a depth of the asked
// format. What offscreen drawing and the depth pass both draw into. GL names
// and enums as plain unsigned values, so that holders need no GL header.
#pragma once

namespace pel {

struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;

  // Replaces what it held; false when the framebuffer is not complete (its
  // objects are kept for Release). Leaves the framebuffer bound.
  bool Create(int width, int height, unsigned depthFormat, unsigned depthAttachment);
  void Release();
};

}  // namespace pel
