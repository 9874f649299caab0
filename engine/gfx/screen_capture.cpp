// Encoding and writing the picture: no GL here, so a build without it links them.
#include "engine/gfx/screen_capture.h"

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

// The library's own code is not held to our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace pel {

std::vector<uint8_t> ScreenCapture::EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  size_t row = static_cast<size_t>(width) * 4;
  if (width <= 0 || height <= 0 || rgba.size() < row * height) return {};
  std::vector<uint8_t> flipped(row * height);
  for (int y = 0; y < height; ++y) {
    uint8_t* dst = flipped.data() + row * y;
    std::memcpy(dst, rgba.data() + row * (height - 1 - y), row);
    // The frame's alpha is whatever blending left there; a picture is opaque.
    for (size_t x = 3; x < row; x += 4) dst[x] = 255;
  }
  std::vector<uint8_t> png;
  auto sink = [](void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(sink, &png, width, height, 4, flipped.data(), static_cast<int>(row))) return {};
  return png;
}

bool ScreenCapture::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> png = EncodePng(width, height, rgba);
  if (png.empty()) {
    LogError("capture: nothing to write to " + path);
    return false;
  }
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    LogError("capture: cannot write " + temp);
    return false;
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    LogError("capture: writing " + path + " failed");
    return false;
  }
  return true;
}

}  // namespace pel
