/*
 * Packs glyphs of the shared test font into atlases and checks their cells, pages and dirty state,
 * then checks the font's own metrics and its refusal of bad data. The packing tests each build
 * their own atlas, so page and glyph counts start from nothing. A glyph index from the font leads
 * to an atlas entry, whose page number and cell then lead to the texels.
 */
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/text/font.h"
#include "tests/engine/text/text_test_font.h"

namespace pel {
namespace {

int Glyph(char32_t c) { return TestFont().GlyphIndex(c); }

// Pixels are stored row by row, and dx and dy count from the cell's corner at (x, y). The glyph
// must have a page: blank and skipped ones carry page -1.
unsigned char Texel(const GlyphAtlas& atlas, const AtlasGlyph& g, int dx, int dy) {
  const AtlasPage& page = atlas.Page(g.page);
  return page.pixels[static_cast<size_t>(g.y + dy) * page.width + g.x + dx];
}

// Cells that only touch do not overlap: with x 0 and width 10, a neighbour at x 10 is clear
// because 10 < 10 fails.
bool Overlap(const AtlasGlyph& a, const AtlasGlyph& b) {
  return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

TEST(GlyphAtlas, PacksOnDemandAndReportsDirtyPages) {
  ASSERT_TRUE(TestFont().IsLoaded());
  GlyphAtlas atlas(TestFont(), 256, 256);
  EXPECT_FALSE(atlas.Dirty());
  // Find only looks up; Glyph is what packs.
  EXPECT_EQ(atlas.Find(Glyph(U'■')), nullptr);

  // The reference is kept while more glyphs are packed and its address is compared below, so
  // entries must not move.
  const AtlasGlyph& square = atlas.Glyph(Glyph(U'■'));
  ASSERT_EQ(square.page, 0);
  EXPECT_TRUE(atlas.Dirty());
  atlas.ClearDirty();
  EXPECT_FALSE(atlas.Dirty());

  // Asking again packs nothing new.
  EXPECT_EQ(&atlas.Glyph(Glyph(U'■')), &square);
  EXPECT_FALSE(atlas.Dirty());

  const AtlasGlyph& kanji = atlas.Glyph(Glyph(U'狩'));
  EXPECT_TRUE(atlas.Page(0).dirty);
  EXPECT_FALSE(Overlap(square, kanji));
  EXPECT_FLOAT_EQ(kanji.u0, kanji.x / 256.0f);
  EXPECT_FLOAT_EQ(kanji.v1, (kanji.y + kanji.height) / 256.0f);

  // A space has nothing to draw and takes no room.
  const AtlasGlyph& space = atlas.Glyph(Glyph(U' '));
  EXPECT_EQ(space.page, -1);
  // The space counts too, although it has no page: square, kanji and space.
  EXPECT_EQ(atlas.GlyphCount(), 3);
}

TEST(GlyphAtlas, DistanceFieldIsInsideOnTheInkAndOutsideAtThePadding) {
  GlyphAtlas atlas(TestFont(), 256, 256);
  const AtlasGlyph& g = atlas.Glyph(Glyph(U'■'));
  // The middle of a solid square is ink, and the cell's corner lies in the padding around it.
  EXPECT_GT(Texel(atlas, g, g.width / 2, g.height / 2), GlyphAtlas::kOnEdge);
  EXPECT_LT(Texel(atlas, g, 0, 0), GlyphAtlas::kOnEdge);
  // Plane bounds cover the ink plus the padding, per unit of font size.
  EXPECT_NEAR(g.right - g.left, g.width / GlyphAtlas::kEmPixels, 1e-5f);
  EXPECT_NEAR(g.top - g.bottom, g.height / GlyphAtlas::kEmPixels, 1e-5f);
  EXPECT_GT(g.top, 0);
  EXPECT_LT(g.left, 0.5f);
  EXPECT_GT(g.right, 0.5f);
}

TEST(GlyphAtlas, FullPageOpensANewOneAndKeepsEarlierUvs) {
  // Room for one kanji per page.
  GlyphAtlas atlas(TestFont(), 64, 64);
  // Copied, so that the entry found after the second page opens can be compared with the old
  // values.
  AtlasGlyph first = atlas.Glyph(Glyph(U'村'));
  const AtlasGlyph& second = atlas.Glyph(Glyph(U'帰'));
  ASSERT_EQ(atlas.PageCount(), 2);
  EXPECT_EQ(first.page, 0);
  EXPECT_EQ(second.page, 1);
  const AtlasGlyph* again = atlas.Find(Glyph(U'村'));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->page, 0);
  EXPECT_FLOAT_EQ(again->u1, first.u1);
  atlas.ClearDirty(0);
  // Page 1 is still dirty; the atlas is clean only once both pages are cleared.
  EXPECT_TRUE(atlas.Dirty());
  atlas.ClearDirty(1);
  EXPECT_FALSE(atlas.Dirty());
}

TEST(GlyphAtlas, GlyphLargerThanAPageIsSkipped) {
  SetLogEcho(false);
  GlyphAtlas atlas(TestFont(), 16, 16);
  EXPECT_EQ(atlas.Glyph(Glyph(U'村')).page, -1);
  // A glyph that can't fit even an empty page must not open one.
  EXPECT_EQ(atlas.PageCount(), 0);
  SetLogEcho(true);
}

TEST(Font, MetricsAreInUnitsOfFontSize) {
  const Font& f = TestFont();
  EXPECT_GT(f.Ascent(), 0.5f);
  EXPECT_LT(f.Descent(), 0);
  // Descent is negative, so subtracting it adds the part below the baseline.
  EXPECT_FLOAT_EQ(f.LineHeight(), f.Ascent() - f.Descent() + f.LineGap());
  EXPECT_FLOAT_EQ(f.Advance(f.GlyphIndex(U'村')), 1.0f);  // full width is one em
  EXPECT_FLOAT_EQ(f.Advance(f.GlyphIndex(U'A')), 0.5f);
  EXPECT_TRUE(f.HasGlyph(U'。'));
  EXPECT_FALSE(f.HasGlyph(0x10FFFD));
}

TEST(Font, RejectsDataThatIsNotAFont) {
  SetLogEcho(false);
  std::ifstream in("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", std::ios::binary);
  std::vector<unsigned char> head(256);
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // The last entry is a font file cut off after 256 bytes, so its start looks right but its tables
  // are missing.
  const std::vector<std::vector<unsigned char>> bad = {
      {}, {1, 2, 3}, std::vector<unsigned char>(64, 0xFF), head};
  for (const auto& bytes : bad) {
    Font font;
    EXPECT_FALSE(font.LoadBytes(bytes)) << bytes.size();
    EXPECT_FALSE(font.IsLoaded());
    // A font that refused its data can still be asked: it answers with zero width and a glyph
    // without a page.
    EXPECT_EQ(font.Advance(5), 0);
    EXPECT_EQ(font.Atlas().Glyph(5).page, -1);
  }
  Font missing;
  EXPECT_FALSE(missing.LoadFile("/nonexistent/font.ttf"));
  SetLogEcho(true);
}

}  // namespace
}  // namespace pel
