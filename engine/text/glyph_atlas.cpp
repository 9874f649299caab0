/*
 * Renders glyphs as distance fields on first request and packs them into fixed-size pages, keyed
 * by glyph index. Glyph checks the map, renders through the font, has Reserve find a free
 * rectangle, then copies the texels and marks the page dirty. That flag stays set until
 * ClearDirty, so the caller clears it once it has taken the pixels.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/text/font.h"

namespace pel {

namespace {
// Empty texels between glyphs, so that filtering at a quad's edge never reads
// a neighbour.
constexpr int kGutter = 1;
}  // namespace

// Sides of at least 1 keep the UV divisions in Glyph from dividing by zero.
GlyphAtlas::GlyphAtlas(const Font& font_, int pageWidth_, int pageHeight_)
    : font(font_), pageWidth(std::max(pageWidth_, 1)), pageHeight(std::max(pageHeight_, 1)) {}

const AtlasGlyph* GlyphAtlas::Find(int glyphIndex) const {
  auto it = glyphs.find(glyphIndex);
  return it == glyphs.end() ? nullptr : &it->second;
}

const AtlasGlyph& GlyphAtlas::Glyph(int glyphIndex) {
  if (const AtlasGlyph* known = Find(glyphIndex)) return *known;
  // Stored before rendering, so a blank or oversized glyph stays known with page -1 and is neither
  // rendered nor logged again.
  AtlasGlyph& glyph = glyphs[glyphIndex];
  SdfBitmap sdf = font.RenderSdf(glyphIndex, kEmPixels, kPadding, kOnEdge);
  if (sdf.width == 0 || sdf.height == 0) return glyph;
  int page = 0, x = 0, y = 0;
  if (!Reserve(sdf.width, sdf.height, page, x, y)) {
    LogError("glyph atlas: glyph " + std::to_string(glyphIndex) + " is larger than a page");
    return glyph;
  }
  AtlasPage& target = pages[page];
  for (int row = 0; row < sdf.height; ++row) {
    std::copy_n(sdf.pixels.begin() + static_cast<size_t>(row) * sdf.width, sdf.width,
                target.pixels.begin() + static_cast<size_t>(y + row) * target.width + x);
  }
  target.dirty = true;
  glyph.page = page;
  glyph.x = x;
  glyph.y = y;
  glyph.width = sdf.width;
  glyph.height = sdf.height;
  glyph.u0 = static_cast<float>(x) / pageWidth;
  glyph.v0 = static_cast<float>(y) / pageHeight;
  glyph.u1 = static_cast<float>(x + sdf.width) / pageWidth;
  glyph.v1 = static_cast<float>(y + sdf.height) / pageHeight;
  // From pixels to units of font size: a left of 6 becomes 6 / 48 = 0.125.
  glyph.left = sdf.left / kEmPixels;
  glyph.top = sdf.top / kEmPixels;
  glyph.right = (sdf.left + sdf.width) / kEmPixels;
  glyph.bottom = (sdf.top - sdf.height) / kEmPixels;
  return glyph;
}

// Shelf packing: glyphs of one font are nearly the same height, so rows of
// them waste little. A full page is left as it is and a new one opened.
bool GlyphAtlas::Reserve(int width, int height, int& page, int& x, int& y) {
  // Refused up front, so whatever passes is sure to fit on a fresh page.
  if (width > pageWidth || height > pageHeight) return false;
  if (!pages.empty()) {
    if (shelf.x + width > pageWidth) {
      // With a 1024-wide page and a shelf 50 high at y = 0, a glyph 40 wide at x = 1000 moves to x
      // = 0, y = 51.
      shelf = {0, shelf.y + shelf.height + kGutter, 0};
    }
    if (shelf.y + height > pageHeight) pages.push_back({});
  } else {
    pages.push_back({});
  }
  AtlasPage& last = pages.back();
  // No pixels means the page is new; the shelf still describes the previous page and must restart
  // at the corner.
  if (last.pixels.empty()) {
    last.width = pageWidth;
    last.height = pageHeight;
    last.pixels.assign(static_cast<size_t>(pageWidth) * pageHeight, 0);
    shelf = {};
  }
  page = static_cast<int>(pages.size()) - 1;
  x = shelf.x;
  y = shelf.y;
  shelf.x += width + kGutter;
  shelf.height = std::max(shelf.height, height);
  return true;
}

bool GlyphAtlas::Dirty() const {
  return std::any_of(pages.begin(), pages.end(), [](const AtlasPage& p) { return p.dirty; });
}

void GlyphAtlas::ClearDirty(int page) {
  if (page >= 0 && page < PageCount()) pages[page].dirty = false;
}

void GlyphAtlas::ClearDirty() {
  for (AtlasPage& p : pages) p.dirty = false;
}

}  // namespace pel
