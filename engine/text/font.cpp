#include "engine/text/font.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/store/resources.h"
#include "engine/text/distance_field.h"
#include "engine/text/glyph_atlas.h"

// The one translation unit that compiles the rasteriser. The web build adds
// /usr/include/stb to the include path; natively it sits below /usr/include.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if __has_include(<stb_truetype.h>)
#include <stb_truetype.h>
#else
#include <stb/stb_truetype.h>
#endif

namespace pel {

namespace {

// Coverage is rasterised at this many times the field's resolution per axis.
constexpr int kOversample = 2;

unsigned ReadU16(const std::vector<unsigned char>& d, size_t at) { return (d[at] << 8) | d[at + 1]; }
unsigned long ReadU32(const std::vector<unsigned char>& d, size_t at) {
  return (static_cast<unsigned long>(ReadU16(d, at)) << 16) | ReadU16(d, at + 2);
}

// stb_truetype trusts its input: check that the table directory and every
// table it names lie inside the data before handing it over.
bool TablesInside(const std::vector<unsigned char>& d, size_t offset) {
  if (d.size() < offset + 12) return false;
  size_t tables = ReadU16(d, offset + 4);
  if (tables == 0 || d.size() < offset + 12 + 16 * tables) return false;
  for (size_t t = 0; t < tables; ++t) {
    size_t entry = offset + 12 + 16 * t;
    unsigned long start = ReadU32(d, entry + 8), length = ReadU32(d, entry + 12);
    if (start > d.size() || length > d.size() - start) return false;
  }
  return true;
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

void Font::Unload() {
  atlas.reset();
  info.reset();
  data.clear();
  unitScale = ascent = descent = lineGap = 0;
}

bool Font::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError("font: cannot open " + path);
    Unload();
    return false;
  }
  // In one read where the size is known: byte by byte, a start on the web
  // spends milliseconds on the font alone.
  std::vector<unsigned char> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0 && in) {
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) bytes.clear();
  } else {
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return LoadBytes(std::move(bytes));
}

bool Font::LoadBytes(std::vector<unsigned char> bytes) {
  Unload();
  data = std::move(bytes);
  // A collection header is 16 bytes; a font file is longer still.
  int offset = data.size() >= 16 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
  auto fontInfo = std::make_unique<stbtt_fontinfo>();
  if (offset < 0 || !TablesInside(data, static_cast<size_t>(offset)) ||
      !stbtt_InitFont(fontInfo.get(), data.data(), offset)) {
    LogError("font: not a TrueType font");
    Unload();
    return false;
  }
  info = std::move(fontInfo);
  // One unit of font size is one em, as sizes are meant in text layout.
  unitScale = stbtt_ScaleForMappingEmToPixels(info.get(), 1.0f);
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(info.get(), &a, &d, &g);
  ascent = a * unitScale;
  descent = d * unitScale;
  lineGap = g * unitScale;
  atlas = std::make_unique<GlyphAtlas>(*this);
  return true;
}

int Font::GlyphIndex(char32_t code) const {
  if (!info) return 0;
  return stbtt_FindGlyphIndex(info.get(), static_cast<int>(code));
}

float Font::Advance(int glyph) const {
  if (!info) return 0;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info.get(), glyph, &advance, &bearing);
  return advance * unitScale;
}

float Font::Kerning(int leftGlyph, int rightGlyph) const {
  if (!info) return 0;
  return stbtt_GetGlyphKernAdvance(info.get(), leftGlyph, rightGlyph) * unitScale;
}

bool Font::IsBlank(int glyph) const { return !info || stbtt_IsGlyphEmpty(info.get(), glyph); }

SdfBitmap Font::RenderSdf(int glyph, float emPixels, int padding, unsigned char onEdge) const {
  SdfBitmap out;
  if (!info || padding <= 0 || emPixels <= 0 || IsBlank(glyph)) return out;
  // Coverage at kOversample times the size, on a grid aligned with the output
  // texels, padded so that the field can fall off around the ink.
  float scale = stbtt_ScaleForMappingEmToPixels(info.get(), emPixels * kOversample);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
  if (x1 <= x0 || y1 <= y0) return out;
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  int left = floorDiv(x0, kOversample) - padding, top = floorDiv(y0, kOversample) - padding;
  int right = -floorDiv(-x1, kOversample) + padding, bottom = -floorDiv(-y1, kOversample) + padding;
  int width = (right - left) * kOversample, height = (bottom - top) * kOversample;
  std::vector<unsigned char> coverage(static_cast<size_t>(width) * height, 0);
  int ox = x0 - left * kOversample, oy = y0 - top * kOversample;
  stbtt_MakeGlyphBitmap(info.get(), &coverage[static_cast<size_t>(oy) * width + ox], x1 - x0, y1 - y0, width,
                        scale, scale, glyph);
  out.width = right - left;
  out.height = bottom - top;
  out.left = left;
  out.top = -top;  // stb measures downwards
  out.pixels = DistanceField(coverage, width, height, kOversample, padding, onEdge);
  return out;
}

GlyphAtlas& Font::Atlas() {
  // An unloaded font still answers with an (empty) atlas.
  if (!atlas) atlas = std::make_unique<GlyphAtlas>(*this);
  return *atlas;
}

std::string FindGameFont() {
  auto exists = [](const std::string& path) { return !path.empty() && std::ifstream(path).good(); };
  const char* env = std::getenv("PELMORA_FONT");
  if (env && exists(env)) return env;
  for (const char* name : {"fonts/ipag.ttf", "fonts/pelmora-gothic.ttf"}) {
    std::string shipped = AssetPath(name);
    if (exists(shipped)) return shipped;
  }
  std::string system = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  if (exists(system)) return system;
  return {};
}

}  // namespace pel
