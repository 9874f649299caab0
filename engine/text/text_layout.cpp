#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/text/font.h"
#include "engine/text/line_breaking.h"

namespace pel {

namespace {

// A line as the wrapping found it, before it is placed in the rectangle.
struct LineRange {
  int first = 0, end = 0;
  float emptySize = 0;  // the size of a line without characters
};

// Pens along one line from x = 0, kerning neighbours of one size.
float PlaceRun(std::vector<LaidOutChar>& chars, const Font& font, int first, int end) {
  float x = 0;
  for (int k = first; k < end; ++k) {
    if (k > first && chars[k - 1].size == chars[k].size) {
      x += font.Kerning(chars[k - 1].glyph, chars[k].glyph) * chars[k].size;
    }
    chars[k].pen.x = x;
    x += chars[k].advance;
  }
  return x;
}

// Splits the characters [first, end) of one hard line into lines that fit
// the width.
void Wrap(std::vector<LaidOutChar>& chars, const Font& font, int first, int end, float width, bool wrap,
          float emptySize, std::vector<LineRange>& out) {
  if (first == end) {
    out.push_back({first, end, emptySize});
    return;
  }
  const bool wraps = wrap && width > 0;
  constexpr float kSlack = 1e-3f;  // rounding must not push an exact fit over
  int lineStart = first;
  while (lineStart < end) {
    int lineEnd = end;
    int lastBreak = -1;
    float x = 0;
    for (int k = lineStart; k < end; ++k) {
      LaidOutChar& c = chars[k];
      if (k > lineStart && chars[k - 1].size == c.size) x += font.Kerning(chars[k - 1].glyph, c.glyph) * c.size;
      bool breakHere = k > lineStart && CanBreakBetween(chars[k - 1].code, c.code);
      if (wraps && k > lineStart && c.code != U' ' && x + c.advance > width + kSlack) {
        // No allowed break on the line: cut before the character that overflows.
        lineEnd = breakHere ? k : (lastBreak > lineStart ? lastBreak : k);
        break;
      }
      if (breakHere) lastBreak = k;
      x += c.advance;
    }
    out.push_back({lineStart, lineEnd, emptySize});
    lineStart = lineEnd;
  }
}

}  // namespace

TextLayout TextLayout::Lay(const RichText& text, const Font& font, const TextLayoutSettings& settings) {
  TextLayout out;
  const std::vector<RichItem>& items = text.Items();
  if (items.empty()) return out;

  // Characters with their glyphs; hard lines end at each break.
  std::vector<LineRange> ranges;
  int hardStart = 0;
  float lastBreakSize = settings.fontSize;
  out.chars.reserve(text.CharacterCount());
  auto endHardLine = [&](float breakSize) {
    int end = static_cast<int>(out.chars.size());
    Wrap(out.chars, font, hardStart, end, settings.width, settings.wrap, breakSize, ranges);
    hardStart = end;
  };
  for (const RichItem& item : items) {
    float size = settings.fontSize * item.size;
    if (item.IsLineBreak()) {
      lastBreakSize = size;
      endHardLine(size);
      continue;
    }
    LaidOutChar c;
    c.code = item.code;
    c.glyph = font.GlyphIndex(item.code);
    c.blank = font.IsBlank(c.glyph);
    c.size = size;
    c.advance = font.Advance(c.glyph) * size;
    out.chars.push_back(c);
  }
  endHardLine(lastBreakSize);

  // Line metrics from the characters each line holds.
  float fromTop = 0;  // downwards from the block's top
  float gapBelow = 0;  // the line gap under the previous line
  std::vector<float> baselineFromTop;
  for (size_t k = 0; k < ranges.size(); ++k) {
    const LineRange& r = ranges[k];
    LaidOutLine line;
    line.first = r.first;
    line.count = r.end - r.first;
    float gap = 0;
    auto grow = [&](float size) {
      line.ascent = std::max(line.ascent, font.Ascent() * size);
      line.descent = std::min(line.descent, font.Descent() * size);
      gap = std::max(gap, font.LineGap() * size);
    };
    if (line.count == 0) grow(r.emptySize);
    for (int i = r.first; i < r.end; ++i) {
      grow(out.chars[i].size);
      out.chars[i].line = static_cast<int>(k);
    }
    float right = PlaceRun(out.chars, font, r.first, r.end);
    for (int i = r.end - 1; i >= r.first && out.chars[i].code == U' '; --i) right = out.chars[i].pen.x;
    line.width = right;
    fromTop += gapBelow;
    baselineFromTop.push_back(fromTop + line.ascent);
    fromTop += line.ascent - line.descent;
    gapBelow = gap;
    out.lines.push_back(line);
  }
  const float blockHeight = fromTop;

  float top = settings.height;
  if (settings.alignV == TextAlignV::Middle) top = (settings.height + blockHeight) / 2;
  if (settings.alignV == TextAlignV::Bottom) top = blockHeight;

  float widest = 0;
  for (size_t k = 0; k < out.lines.size(); ++k) {
    LaidOutLine& line = out.lines[k];
    line.baseline = top - baselineFromTop[k];
    if (settings.alignH == TextAlignH::Center) line.left = (settings.width - line.width) / 2;
    if (settings.alignH == TextAlignH::Right) line.left = settings.width - line.width;
    for (int i = line.first; i < line.first + line.count; ++i) {
      out.chars[i].pen = {out.chars[i].pen.x + line.left, line.baseline};
    }
    widest = std::max(widest, line.width);
  }
  out.extent = {widest, blockHeight};
  return out;
}

}  // namespace pel
