// A framebuffer of renderbuffers: RGBA8 colour and a depth of the asked
// format, multisampled when asked. What offscreen drawing and the world's own
// pass draw into. GL names and enums as plain unsigned values, so that holders
// need no GL header.
#pragma once

namespace pel {

struct RenderTarget {
  unsigned fbo = 0, color = 0, depth = 0;

  // Replaces what it held; false when the framebuffer is not complete (its
  // objects are kept for Release). samples 0: one sample a pixel. Leaves the
  // framebuffer bound.
  bool Create(int width, int height, unsigned depthFormat, unsigned depthAttachment, int samples = 0);
  // Create in two steps: Start asks for the storage without waiting for it (a
  // browser's GPU process allocates a multisampled target beside the page);
  // Finish tells whether the framebuffer is complete. A storage call that
  // failed (a sample count the device does not offer) leaves it incomplete.
  void Start(int width, int height, unsigned depthFormat, unsigned depthAttachment, int samples = 0);
  bool Finish();
  void Release();
};

}  // namespace pel
