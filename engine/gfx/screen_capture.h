// ScreenCapture: the finished frame as a PNG. GL's rows run bottom to top; PNG's
// run top to bottom, so the rows are flipped on the way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pel {

class ScreenCapture {
 public:
  // RGBA of the framebuffer, bottom row first; empty without a context or size.
  static std::vector<uint8_t> ReadFrame(unsigned framebuffer, int width, int height);
  // PNG bytes of an RGBA image given bottom row first; the alpha is made opaque.
  static std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
  // Writes a PNG through a temporary file renamed into place, so a failed write
  // never leaves a broken picture behind. False when nothing was written.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
  // ReadFrame + WritePng.
  static bool Capture(unsigned framebuffer, int width, int height, const std::string& path);
};

}  // namespace pel
