// A TrueType font: vertical and horizontal metrics, kerning, and the
// signed-distance glyph atlas that draws it at any size.
// Metrics are per unit of font size: a glyph drawn at size 40 is 40 × Advance()
// wide. y grows upwards from the baseline.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace pel {

class GlyphAtlas;

// A signed-distance bitmap of one glyph, rows top to bottom. (left, top) is the
// bitmap's upper-left corner relative to the pen on the baseline, in pixels, y up.
struct SdfBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<unsigned char> pixels;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False, with a log line, when the file is missing or is not a TrueType font;
  // the font is then unloaded.
  bool LoadFile(const std::string& path);
  bool LoadBytes(std::vector<unsigned char> bytes);
  bool IsLoaded() const { return info != nullptr; }

  float Ascent() const { return ascent; }    // above the baseline, > 0
  float Descent() const { return descent; }  // below the baseline, < 0
  float LineGap() const { return lineGap; }
  float LineHeight() const { return ascent - descent + lineGap; }

  // 0 (the font's "missing" glyph) when the font has no glyph for the code.
  int GlyphIndex(char32_t code) const;
  bool HasGlyph(char32_t code) const { return GlyphIndex(code) != 0; }
  float Advance(int glyph) const;
  float Kerning(int leftGlyph, int rightGlyph) const;
  // A glyph without an outline (a space) has nothing to draw.
  bool IsBlank(int glyph) const;

  // Distance field of a glyph at emPixels pixels per unit of font size:
  // onEdge on the outline, falling by onEdge / padding per pixel outwards.
  SdfBitmap RenderSdf(int glyph, float emPixels, int padding, unsigned char onEdge) const;

  // The atlas that holds this font's glyphs; it lives as long as the font.
  GlyphAtlas& Atlas();

 private:
  void Unload();

  std::vector<unsigned char> data;
  std::unique_ptr<stbtt_fontinfo> info;
  std::unique_ptr<GlyphAtlas> atlas;
  float unitScale = 0;  // font units to units of font size
  float ascent = 0, descent = 0, lineGap = 0;
};

// Where the game's font is: $PELMORA_FONT; else, under the asset root, the
// original IPA Gothic if someone put it back (fonts/ipag.ttf) or the subset
// shipped with the game (fonts/pelmora-gothic.ttf); else the system's IPA
// Gothic. Empty when none exists.
std::string FindGameFont();

}  // namespace pel
