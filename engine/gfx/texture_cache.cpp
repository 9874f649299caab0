/*
 * Keeps one GL texture per bitmap id and sends pixels only when the bitmap's version differs from
 * the one last sent. Init makes the white fallback; Bind then finds or creates the entry, stamps
 * it with the current frame and uploads the whole image or, through UploadChange, just the changed
 * rectangle. EndFrame advances the frame count those stamps are measured against.
 */
#include "engine/gfx/texture_cache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace pel {

namespace {

// Acts on the bound texture. Only level 0 is uploaded, so GL's default mipmapped minifying filter
// would leave the texture incomplete.
void SetSampling() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

TextureCache::~TextureCache() { Release(); }

void TextureCache::Init() {
  Release();
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  SetSampling();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

// Zeroing white_ lets Init and the destructor call this again without deleting a name twice.
void TextureCache::Release() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e.id);
  entries_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

bool TextureCache::Bind(const Bitmap* b) {
  if (!b || !b->Valid()) {
    glBindTexture(GL_TEXTURE_2D, white_);
    return false;
  }
  Entry& e = entries_[b->Id()];
  e.lastFrame = frame_;
  if (!e.id) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  if (e.version != b->Version()) {
    // Rows of single-channel bitmaps are not 4-byte aligned in general.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = b->channels == 1 ? GL_R8 : GL_RGBA8;
    GLenum format = b->channels == 1 ? GL_RED : GL_RGBA;
    const size_t bytes = static_cast<size_t>(b->width) * b->height * b->channels;
    if (e.width == b->width && e.height == b->height && e.channels == b->channels) {
      // A multi-channel bitmap has no copy after its first upload, so its first change resends
      // everything and starts one; later changes at the same size are compared with it.
      if (e.sent.size() == bytes) {
        UploadChange(e, *b);
      } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, b->width, b->height, format, GL_UNSIGNED_BYTE, b->pixels.data());
        uploaded_ += bytes;
      }
      e.sent.assign(b->pixels.begin(), b->pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
    } else {
      SetSampling();
      glTexImage2D(GL_TEXTURE_2D, 0, internal, b->width, b->height, 0, format, GL_UNSIGNED_BYTE, b->pixels.data());
      uploaded_ += bytes;
      if (b->channels == 1)
        e.sent.assign(b->pixels.begin(), b->pixels.begin() + static_cast<std::ptrdiff_t>(bytes));
      else
        e.sent.clear();
    }
    e.version = b->Version();
    e.width = b->width;
    e.height = b->height;
    e.channels = b->channels;
  }
  return b->channels == 1;
}

void TextureCache::UploadChange(Entry& e, const Bitmap& b) {
  const size_t rowBytes = static_cast<size_t>(b.width) * b.channels;
  const uint8_t* now = b.pixels.data();
  const uint8_t* was = e.sent.data();
  // The rectangle of changed pixels: rows first, then the bytes within them.
  int top = -1, bottom = -1;
  size_t left = rowBytes, right = 0;
  for (int r = 0; r < b.height; ++r) {
    const uint8_t *p = now + r * rowBytes, *q = was + r * rowBytes;
    if (std::memcmp(p, q, rowBytes) == 0) continue;
    if (top < 0) top = r;
    bottom = r;
    // Both scans stop inside the row because memcmp has just found a difference.
    size_t first = 0, last = rowBytes - 1;
    while (p[first] == q[first]) ++first;
    while (p[last] == q[last]) --last;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return;
  // Bytes become whole texels, x1 exclusive: with 4 channels, changed bytes 9 to 14 give x0 = 2
  // and x1 = 4.
  const int x0 = static_cast<int>(left / b.channels), x1 = static_cast<int>(right / b.channels) + 1;
  const GLenum format = b.channels == 1 ? GL_RED : GL_RGBA;
  // The rectangle's rows lie a full bitmap width apart in memory. The setting is GL state, so it
  // goes back to 0 for Bind's tightly packed uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, b.width);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x0, top, x1 - x0, bottom - top + 1, format, GL_UNSIGNED_BYTE,
                  now + top * rowBytes + static_cast<size_t>(x0) * b.channels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  uploaded_ += static_cast<size_t>(x1 - x0) * (bottom - top + 1) * b.channels;
}

void TextureCache::EndFrame(int frames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With 300 frames, a texture last bound in frame 10 goes when frame_ reaches 311.
    if (frame_ - it->second.lastFrame > static_cast<uint64_t>(frames)) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pel
