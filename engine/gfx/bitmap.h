// Bitmap: pixels the renderer turns into a texture (sprites, interface images,
// the glyph atlas). Row r is at v = r / height. After changing the pixels call
// MarkChanged(); the renderer uploads it again at its next use.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

namespace pel {

class Bitmap {
 public:
  int width = 0;
  int height = 0;
  int channels = 4;  // 4: RGBA; 1: a single channel (coverage or distance), read as alpha
  std::vector<uint8_t> pixels;

  Bitmap() : id_(NextId()) {}
  Bitmap(int w, int h, int ch) : width(w), height(h), channels(ch), pixels(static_cast<size_t>(w) * h * ch), id_(NextId()) {}
  // A copy is another texture: it gets its own identity.
  Bitmap(const Bitmap& o) : width(o.width), height(o.height), channels(o.channels), pixels(o.pixels), id_(NextId()) {}
  Bitmap& operator=(const Bitmap& o) {
    width = o.width;
    height = o.height;
    channels = o.channels;
    pixels = o.pixels;
    MarkChanged();
    return *this;
  }

  void MarkChanged() { ++version_; }
  uint32_t Version() const { return version_; }
  uint64_t Id() const { return id_; }
  bool Valid() const {
    return width > 0 && height > 0 && (channels == 1 || channels == 4) &&
           pixels.size() >= static_cast<size_t>(width) * height * channels;
  }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  uint32_t version_ = 1;
  uint64_t id_;
};

}  // namespace pel
