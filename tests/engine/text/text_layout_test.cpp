/*
 * Lays out parsed text with the test font and checks wrapping, baselines, alignment and extents.
 * The expected numbers come from the font's metrics and from its widths of one em for Japanese and
 * half an em for ASCII. Heights count upwards from the bottom of the rectangle, so the first
 * baseline of top-aligned text is the height less the ascent, and later lines have smaller values.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "tests/engine/text/text_test_font.h"
#include "engine/text/utf8.h"

namespace pel {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp skips the test body, which would otherwise compare metrics of a font
  // that isn't there.
  void SetUp() override { ASSERT_TRUE(TestFont().IsLoaded()); }

  static TextLayout Lay(const char* text, TextLayoutSettings s) {
    return TextLayout::Lay(RichText::Parse(text), TestFont(), s);
  }
  // A width of 0 sets no limit, so the text then wraps only at its own line breaks.
  static TextLayoutSettings Box(float width, float height, float size) {
    TextLayoutSettings s;
    s.width = width;
    s.height = height;
    s.fontSize = size;
    return s;
  }
  // The lines as text, joined by "|".
  static std::string Lines(const TextLayout& layout) {
    std::u32string out;
    for (size_t k = 0; k < layout.Lines().size(); ++k) {
      if (k > 0) out.push_back(U'|');
      const LaidOutLine& line = layout.Lines()[k];
      // A line is a range of the shared character list. Hard breaks have no entry there, so an
      // empty line has count 0 and shows up as two bars in a row.
      for (int i = line.first; i < line.first + line.count; ++i) out.push_back(layout.Chars()[i].code);
    }
    return EncodeUtf8(out);
  }
  static float Right(const LaidOutChar& c) { return c.pen.x + c.advance; }
};

TEST_F(TextLayoutTest, SizeTagShrinksItsRunOnTheSameBaseline) {
  TextLayout full = Lay("村へ帰還", Box(0, 100, 40));
  TextLayout small = Lay("<size=75%>村へ帰還</size>", Box(0, 100, 40));
  // The line starts at x 0, so the right edge of its last character is its width: 160 for four
  // characters at size 40, and 120 at 75%.
  EXPECT_NEAR(Right(small.Chars().back()), 0.75f * Right(full.Chars().back()), 1e-3f);
  EXPECT_FLOAT_EQ(small.Chars()[0].size, 30);

  TextLayout mixed = Lay("<size=75%>基準</size> 3<size=75%> / 9</size>", Box(0, 100, 40));
  ASSERT_EQ(mixed.Lines().size(), 1u);
  const auto& chars = mixed.Chars();
  for (const LaidOutChar& c : chars) EXPECT_FLOAT_EQ(c.pen.y, chars[0].pen.y);
  EXPECT_FLOAT_EQ(chars[0].size, 30);
  // Index 3 is the digit, after 基, 準 and the space.
  EXPECT_FLOAT_EQ(chars[3].size, 40);  // the count
  EXPECT_NEAR(chars[0].advance, 0.75f * TestFont().Advance(chars[0].glyph) * 40, 1e-4f);
  // The line is as tall as its largest characters.
  EXPECT_FLOAT_EQ(mixed.Lines()[0].ascent, TestFont().Ascent() * 40);
}

TEST_F(TextLayoutTest, LinesStackByTheirOwnSizes) {
  TextLayout layout = Lay("あ\n<size=50%>い\nう</size>", Box(0, 100, 10));
  const auto& lines = layout.Lines();
  ASSERT_EQ(lines.size(), 3u);
  const Font& f = TestFont();
  EXPECT_FLOAT_EQ(lines[0].baseline, 100 - f.Ascent() * 10);
  // From one baseline to the next come the upper line's descent and gap at its size 10, then the
  // lower line's ascent at its size 5. Descent is negative, hence the minus sign.
  EXPECT_NEAR(lines[0].baseline - lines[1].baseline, -f.Descent() * 10 + f.LineGap() * 10 + f.Ascent() * 5, 1e-4f);
  EXPECT_NEAR(lines[1].baseline - lines[2].baseline, f.LineHeight() * 5, 1e-4f);
  // LineHeight includes the gap below a line, and the last line has nothing below it, so its gap
  // at size 5 is taken off again.
  EXPECT_NEAR(layout.Extent().y, f.LineHeight() * 10 + 2 * f.LineHeight() * 5 - f.LineGap() * 5, 1e-4f);
}

struct WrapCase {
  const char* text;
  float width;  // font size 10: kana and kanji 10 wide, ASCII 5
  const char* lines;
};

TEST_F(TextLayoutTest, WrapsJapaneseAnywhereButBeforeClosingMarks) {
  // At width 50, 狩りを開始 fills the line exactly, but ！ may not start the next one, so 始 moves down
  // with it. "HIT the target" needs 14 × 5 = 70 and so breaks at 65. A word with no allowed break
  // is cut where the width ends: six letters of 5 in 30. A final line break opens an empty last
  // line.
  const WrapCase cases[] = {
      {"おかえりなさい", 35, "おかえ|りなさ|い"},
      {"おかえりなさい", 0, "おかえりなさい"},
      {"狩りを開始！", 50, "狩りを開|始！"},
      {"狩りを開始！", 60, "狩りを開始！"},
      {"あいう「えお」", 40, "あいう|「えお」"},
      {"村へ帰還。狩りへ", 50, "村へ帰還。|狩りへ"},
      {"狩場へ\n出撃", 100, "狩場へ|出撃"},
      {"あ\n\nい", 100, "あ||い"},
      {"あ\n", 100, "あ|"},
      {"HIT the target", 50, "HIT the |target"},
      {"HIT the target", 65, "HIT the |target"},
      {"HIT the target", 70, "HIT the target"},
      {"abcdefghijkl", 30, "abcdef|ghijkl"},
      {"Lv.10の村", 40, "Lv.10の|村"},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(Lay(c.text, Box(c.width, 100, 10))), c.lines);
  }
}

TEST_F(TextLayoutTest, WrappingOffKeepsHardBreaksOnly) {
  // Width 20 would hold just two characters a line if wrapping were on.
  TextLayoutSettings s = Box(20, 100, 10);
  s.wrap = false;
  EXPECT_EQ(Lines(Lay("おかえり\nなさい", s)), "おかえり|なさい");
}

TEST_F(TextLayoutTest, AlignsLinesInTheRectangle) {
  const Font& f = TestFont();
  struct Case {
    TextAlignH h;
    TextAlignV v;
    float x, baseline;
  };
  // Two characters 20 wide and one line 10 tall in a 100 × 50 rectangle.
  const Case cases[] = {
      {TextAlignH::Left, TextAlignV::Top, 0, 50 - f.Ascent() * 10},
      {TextAlignH::Center, TextAlignV::Middle, 40, 30 - f.Ascent() * 10},
      {TextAlignH::Right, TextAlignV::Bottom, 80, f.LineHeight() * 10 - f.Ascent() * 10},
  };
  // Centred, the spare 80 × 40 is split in half: x starts at 40, and the line's top is at 50 - 20
  // = 30, with the baseline one ascent below.
  for (const Case& c : cases) {
    TextLayoutSettings s = Box(100, 50, 10);
    s.alignH = c.h;
    s.alignV = c.v;
    TextLayout layout = Lay("あい", s);
    EXPECT_NEAR(layout.Chars()[0].pen.x, c.x, 1e-4f);
    EXPECT_NEAR(layout.Chars()[0].pen.y, c.baseline, 1e-4f);
  }
}

TEST_F(TextLayoutTest, CentresEachLineWithoutItsTrailingSpaces) {
  TextLayoutSettings s = Box(50, 100, 10);
  s.alignH = TextAlignH::Center;
  TextLayout layout = Lay("HIT the target", s);  // "HIT the " | "target"
  ASSERT_EQ(layout.Lines().size(), 2u);
  // Seven characters of 5 make 35; the space before the break is not counted. The line therefore
  // starts at (50 - 35) / 2 = 7.5, and "target", 30 wide, at 10.
  EXPECT_FLOAT_EQ(layout.Lines()[0].width, 35);
  EXPECT_FLOAT_EQ(layout.Chars()[0].pen.x, 7.5f);
  EXPECT_FLOAT_EQ(layout.Chars()[8].pen.x, 10);
  EXPECT_EQ(layout.Chars()[8].line, 1);
  EXPECT_FLOAT_EQ(layout.Extent().x, 35);
}

TEST_F(TextLayoutTest, EveryCharacterHasAnEntryAndSpacesAreBlank) {
  // The tags and the line break take no entry, which leaves a, the space, b and c at 0 to 3.
  TextLayout layout = Lay("<size=75%>a b</size>\nc", Box(0, 0, 10));
  ASSERT_EQ(layout.Chars().size(), 4u);
  EXPECT_FALSE(layout.Chars()[0].blank);
  EXPECT_TRUE(layout.Chars()[1].blank);
  EXPECT_EQ(layout.Chars()[3].line, 1);
  EXPECT_TRUE(Lay("", Box(10, 10, 10)).Chars().empty());
}

}  // namespace
}  // namespace pel
