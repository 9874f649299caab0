// Places the characters of a rich text in a rectangle.
// Coordinates are label units, x to the right and y up from the rectangle's
// lower-left corner; a character's position is its pen on the baseline.
// Lines break at "\n" and, with wrapping on, where the next character would
// pass the right edge: Latin words move whole to the next line at a space,
// Japanese breaks between any two characters except before closing marks
// (。、」！？ and the like) and after opening ones (「（). Trailing spaces hang
// past the edge and do not count for alignment. Characters of different sizes
// on a line share its baseline.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/text/rich_text.h"

namespace pel {

class Font;

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextLayoutSettings {
  float width = 0, height = 0;  // the rectangle; a width of 0 or less never wraps
  float fontSize = 36;          // the label's size; size tags are relative to it
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = true;
  bool operator==(const TextLayoutSettings&) const = default;
};

struct LaidOutChar {
  char32_t code = 0;
  int glyph = 0;       // the font's glyph index (0 when the font lacks it)
  bool blank = false;  // nothing to draw (a space)
  int line = 0;
  Vec2 pen;            // on the baseline
  float size = 0;      // font size of this character
  float advance = 0;   // label units
};

struct LaidOutLine {
  int first = 0, count = 0;  // characters of the line
  float baseline = 0;
  float ascent = 0, descent = 0;  // label units; descent < 0
  float left = 0, width = 0;      // width without trailing spaces
};

class TextLayout {
 public:
  static TextLayout Lay(const RichText& text, const Font& font, const TextLayoutSettings& settings);

  // One entry per drawn character, index i being character i of the text.
  const std::vector<LaidOutChar>& Chars() const { return chars; }
  const std::vector<LaidOutLine>& Lines() const { return lines; }
  // Size the text takes: its widest line and its lines' total height.
  Vec2 Extent() const { return extent; }

 private:
  std::vector<LaidOutChar> chars;
  std::vector<LaidOutLine> lines;
  Vec2 extent;
};

}  // namespace pel
