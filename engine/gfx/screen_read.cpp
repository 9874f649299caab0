// Reading the frame back: the GL half of ScreenCapture.
#include "engine/core/log.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/screen_capture.h"

namespace pel {

std::vector<uint8_t> ScreenCapture::ReadFrame(unsigned framebuffer, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  // An error left by an earlier call is not this read's: it would fail a good capture.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (glGetError() != GL_NO_ERROR) return {};
  return pixels;
}

bool ScreenCapture::Capture(unsigned framebuffer, int width, int height, const std::string& path) {
  std::vector<uint8_t> pixels = ReadFrame(framebuffer, width, height);
  if (pixels.empty()) {
    LogError("capture: the frame could not be read");
    return false;
  }
  return WritePng(path, width, height, pixels);
}

}  // namespace pel
