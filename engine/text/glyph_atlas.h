// Signed-distance glyphs packed on demand into single-channel pages. One SDF
// rendered at kEmPixels serves every size the layout asks for; the shader
// reads the outline at kOnEdge / 255 and softens over kPadding texels.
//
// A page is a fixed-size texture: when it is full the next glyph opens a new
// page, so a glyph's UV rectangle never changes once it is packed. A page that
// gained glyphs is dirty until the renderer has uploaded it; a frame asks for
// the glyphs of everything it draws first, then uploads the dirty pages, then
// draws.
#pragma once
#include <unordered_map>
#include <vector>

namespace pel {

class Font;

struct AtlasGlyph {
  int page = -1;  // -1: nothing to draw (a space, or a glyph that fit nowhere)
  int x = 0, y = 0, width = 0, height = 0;  // texels in the page
  // UV rectangle; v grows downwards, row 0 of the page's texels is v = 0.
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  // Plane bounds of the quad per unit of font size, relative to the pen on
  // the baseline, y up. (left, top) meets (u0, v0).
  float left = 0, bottom = 0, right = 0, top = 0;
};

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // row-major, top row first
  bool dirty = false;
};

class GlyphAtlas {
 public:
  static constexpr float kEmPixels = 48.0f;
  static constexpr int kPadding = 6;
  static constexpr unsigned char kOnEdge = 128;
  static constexpr int kDefaultPageSize = 1024;
  // Change of a texel's value (0..1 as sampled) per texel of distance; with
  // the quad's size on screen it gives the shader its edge softness.
  static constexpr float kValuePerTexel = kOnEdge / 255.0f / kPadding;

  explicit GlyphAtlas(const Font& font, int pageWidth = kDefaultPageSize, int pageHeight = kDefaultPageSize);

  // The glyph's place in the atlas, rendering and packing it on first use.
  // The reference stays valid as long as the atlas.
  const AtlasGlyph& Glyph(int glyphIndex);
  // Without packing; null when the glyph has not been asked for yet.
  const AtlasGlyph* Find(int glyphIndex) const;
  int GlyphCount() const { return static_cast<int>(glyphs.size()); }

  int PageCount() const { return static_cast<int>(pages.size()); }
  const AtlasPage& Page(int index) const { return pages[index]; }
  int PageWidth() const { return pageWidth; }
  int PageHeight() const { return pageHeight; }

  bool Dirty() const;
  void ClearDirty(int page);
  void ClearDirty();

 private:
  struct Shelf {
    int x = 0, y = 0, height = 0;
  };
  bool Reserve(int width, int height, int& page, int& x, int& y);

  const Font& font;
  int pageWidth, pageHeight;
  std::vector<AtlasPage> pages;
  Shelf shelf;  // the open shelf of the last page
  std::unordered_map<int, AtlasGlyph> glyphs;
};

}  // namespace pel
