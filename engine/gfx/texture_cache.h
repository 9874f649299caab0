// TextureCache: GL textures for bitmaps, uploaded on first use and again after
// the bitmap changes; textures unused for a while are freed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/bitmap.h"
#include "engine/gfx/gl.h"

namespace pel {

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  void Init();
  void Release();
  // Binds the bitmap's texture (a white pixel for none) to the active unit.
  // Returns whether it is a single-channel texture, read as alpha.
  bool Bind(const Bitmap* bitmap);
  // Frees textures not bound during the last `frames` frames.
  void EndFrame(int frames = 300);
  size_t Count() const { return entries_.size(); }
  // Pixel bytes sent since the last call.
  size_t TakeUploadedBytes() {
    size_t n = uploaded_;
    uploaded_ = 0;
    return n;
  }

 private:
  struct Entry {
    GLuint id = 0;
    uint32_t version = 0;
    int width = 0, height = 0, channels = 0;
    uint64_t lastFrame = 0;
    // What the texture holds, kept once the bitmap has changed after its first
    // upload (or from the start for glyph pages, which grow glyph by glyph), so
    // that a change sends only the rectangle it touched.
    std::vector<uint8_t> sent;
  };
  // Sends the part of `b` that differs from e.sent; the texture is bound.
  void UploadChange(Entry& e, const Bitmap& b);
  GLuint white_ = 0;
  uint64_t frame_ = 0;
  size_t uploaded_ = 0;
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace pel
