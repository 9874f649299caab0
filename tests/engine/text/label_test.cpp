/*
 * Checks the scale, lift and alpha a label keeps for each character on top of its layout, from the
 * setters to the finished quad. The state is indexed by character, without markup or line breaks.
 * It outlives a new layout but goes back to its defaults when the text changes.
 */
#include "engine/text/label.h"

#include <gtest/gtest.h>

#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "tests/engine/text/text_test_font.h"

namespace pel {
namespace {

class LabelTest : public ::testing::Test {
 protected:
  LabelTest() : label(&TestFont()) {
    label.SetFontSize(10);
    label.SetRectSize({100, 50});
    // The indices used below are 肉 0, を 1, the digits 2 and 3, and 村 4, which starts the second
    // line.
    label.SetText("<size=75%>肉を</size>10\n村");
  }
  Label label;
};

TEST_F(LabelTest, CountsCharactersWithoutMarkupOrBreaks) {
  EXPECT_EQ(label.CharacterCount(), 5);
  EXPECT_EQ(label.Layout().Chars().size(), 5u);
  Label noFont;
  noFont.SetText("狩場へ\n出撃");
  EXPECT_EQ(noFont.CharacterCount(), 5);
  EXPECT_EQ(noFont.Layout().Chars().size(), 5u);  // placed, though at the origin
}

TEST_F(LabelTest, CharacterStateLastsUntilTheTextChanges) {
  label.SetAllAlpha(0);
  label.SetCharOffsetY(1, 30);
  label.SetCharScale(4, 0.7f);
  // Copied, since the changes below lay the text out again.
  Vec2 before = label.Layout().Chars()[4].pen;

  // Same text, new size and rectangle: laid out again, state kept.
  label.SetText("<size=75%>肉を</size>10\n村");
  label.SetFontSize(20);
  label.SetRectSize({200, 80});
  EXPECT_NE(label.Layout().Chars()[4].pen, before);
  EXPECT_EQ(label.CharAlpha(0), 0);
  EXPECT_EQ(label.CharOffsetY(1), 30);
  EXPECT_FLOAT_EQ(label.CharScale(4), 0.7f);
  // Read after the repeated SetText, so the step of one below belongs to the new text alone.
  int revision = label.TextRevision();

  label.SetText("村へ帰還");
  EXPECT_EQ(label.TextRevision(), revision + 1);
  for (int i = 0; i < label.CharacterCount(); ++i) {
    EXPECT_EQ(label.CharAlpha(i), 1);
    EXPECT_EQ(label.CharOffsetY(i), 0);
    EXPECT_EQ(label.CharScale(i), 1);
  }
}

TEST_F(LabelTest, IndicesOutsideTheTextAreIgnored) {
  // Five characters make 5 the first index past the end. Setters ignore such an index and getters
  // answer with the defaults.
  for (int i : {-1, 5, 1000}) {
    label.SetCharAlpha(i, 0.5f);
    label.SetCharOffsetY(i, 3);
    label.SetCharScale(i, 2);
    EXPECT_EQ(label.CharAlpha(i), 1);
    EXPECT_EQ(label.CharOffsetY(i), 0);
    EXPECT_EQ(label.CharScale(i), 1);
  }
}

TEST_F(LabelTest, QuadCarriesScaleOffsetAndAlpha) {
  GlyphAtlas& atlas = TestFont().Atlas();
  const LaidOutChar& c = label.Layout().Chars()[4];  // 村, full size
  const AtlasGlyph& glyph = atlas.Glyph(c.glyph);
  label.SetColor({1, 0.5f, 0, 0.8f});

  CharQuad rest;
  ASSERT_TRUE(label.Quad(4, glyph, rest));
  // Glyph bounds are in units of font size, so at size 10 they are multiplied by 10 and added to
  // the pen.
  EXPECT_NEAR(rest.left, c.pen.x + glyph.left * 10, 1e-4f);
  EXPECT_NEAR(rest.top, c.pen.y + glyph.top * 10, 1e-4f);
  EXPECT_FLOAT_EQ(rest.color.a, 0.8f);
  EXPECT_EQ(rest.page, glyph.page);

  label.SetCharScale(4, 0.5f);
  label.SetCharOffsetY(4, 30);
  label.SetCharAlpha(4, 0.5f);
  CharQuad moved;
  ASSERT_TRUE(label.Quad(4, glyph, moved));
  EXPECT_NEAR(moved.right - moved.left, (rest.right - rest.left) / 2, 1e-4f);
  // Scaled about the cell's centre, then lifted.
  float centre = c.pen.x + c.advance / 2;
  EXPECT_NEAR(moved.left - centre, (rest.left - centre) / 2, 1e-4f);
  // The pen sits on the baseline, so the cell's middle lies halfway between ascent and descent.
  // The lift of 30 is taken off before comparing because scaling does not touch it.
  float middle = c.pen.y + (TestFont().Ascent() + TestFont().Descent()) / 2 * 10;
  EXPECT_NEAR(moved.top - 30 - middle, (rest.top - middle) / 2, 1e-4f);
  // The label's alpha times the character's: 0.8 × 0.5 = 0.4.
  EXPECT_FLOAT_EQ(moved.color.a, 0.4f);

  const AtlasGlyph& space = atlas.Glyph(TestFont().GlyphIndex(U' '));
  // Character 0 is visible; it is the blank glyph passed in that leaves nothing to draw.
  EXPECT_FALSE(label.Quad(0, space, moved));
}

}  // namespace
}  // namespace pel
