/*
 * Runs tables of cases through size markup parsing, UTF-8 decoding and the rules for where a line
 * may break. Parsed runs are encoded back to UTF-8 so they can be compared with plain literals,
 * which means the markup cases rely on the encoder as well.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include "engine/text/line_breaking.h"
#include "engine/text/utf8.h"

namespace pel {
namespace {

// The size is a factor of the base font size: 75% is 0.75.
struct Run {
  std::string text;
  float size;
};

// Line breaks stay in the run text but are left out of the character count.
struct ParseCase {
  const char* input;
  std::vector<Run> runs;
  int characters;
};

TEST(RichText, ParsesRunsAndCountsCharacters) {
  // Counting example: 基準, then a space and 3, then the four characters of " / 9" make 2 + 2 + 4 =
  // 8. An empty tag pair leaves no run, while one around a line break leaves a run with no
  // characters. The split literal in the last case keeps b from being read as another hex digit of
  // the escape.
  const ParseCase cases[] = {
      {"", {}, 0},
      {"おかえりなさい", {{"おかえりなさい", 1}}, 7},
      {"狩場へ\n出撃", {{"狩場へ\n出撃", 1}}, 5},
      {"<size=75%>基準</size> 3<size=75%> / 9</size>", {{"基準", .75f}, {" 3", 1}, {" / 9", .75f}}, 8},
      {"訓練\n<size=75%>肉を</size>10<size=75%>消費</size>",
       {{"訓練\n", 1}, {"肉を", .75f}, {"10", 1}, {"消費", .75f}}, 8},
      {"<size=75%>#BUILD#の\nレベル不足</size>", {{"#BUILD#の\nレベル不足", .75f}}, 13},
      // Nested tags: the innermost decides, sizes do not multiply.
      {"<size=50%>a<size=80%>b</size>c</size>d", {{"a", .5f}, {"b", .8f}, {"c", .5f}, {"d", 1}}, 4},
      {"<SIZE=75%>x</Size>", {{"x", .75f}}, 1},
      {"<size=62.5%>q</size>", {{"q", .625f}}, 1},
      {"<size=75%>open to the end", {{"open to the end", .75f}}, 15},
      {"<size=75%></size>", {}, 0},
      {"<size=75%>\n</size>", {{"\n", .75f}}, 0},
      // Not markup: shown as typed.
      {"<size=75>x", {{"<size=75>x", 1}}, 10},
      {"<size=%>x", {{"<size=%>x", 1}}, 9},
      {"<size=7.%>x", {{"<size=7.%>x", 1}}, 11},
      {"<size=-5%>x", {{"<size=-5%>x", 1}}, 11},
      {"<b>bold</b>", {{"<b>bold</b>", 1}}, 11},
      {"a</size>b", {{"a</size>b", 1}}, 9},
      {"1 < 2", {{"1 < 2", 1}}, 5},
      {"<size=75%", {{"<size=75%", 1}}, 9},
      // Carriage returns end lines like line feeds; a tab is a space.
      {"a\r\nb\rc", {{"a\nb\nc", 1}}, 3},
      {"a\tb", {{"a b", 1}}, 3},
      {"a\xff" "b", {{"a\xEF\xBF\xBD" "b", 1}}, 3},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.input);
    RichText text = RichText::Parse(c.input);
    std::vector<RichRun> runs = text.Runs();
    // Must stop here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(EncodeUtf8(runs[i].text), c.runs[i].text);
      EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size);
    }
    EXPECT_EQ(text.CharacterCount(), c.characters);
    EXPECT_EQ(static_cast<int>(text.Characters().size()), c.characters);
    EXPECT_EQ(text.Characters().find(U'\n'), std::u32string::npos);
  }
}

TEST(RichText, HugeSizeIsCapped) {
  RichText text = RichText::Parse("<size=99999999999999999999%>x</size>");
  ASSERT_EQ(text.Items().size(), 1u);
  // The number is too large for a 64-bit integer; the result stops at 10, which is 1000%.
  EXPECT_FLOAT_EQ(text.Items()[0].size, 10.0f);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  // The number of replacements matters as well: a character cut short gives one for all its bytes,
  // whereas the overlong pair gives one for each byte.
  const std::pair<const char*, std::u32string> cases[] = {
      {"村", U"村"},
      {"\xF0\x9F\x8D\x96", U"\U0001F356"},
      {"\xE3\x81", U"\uFFFD"},             // cut short
      {"\xE3\x81" "a", U"\uFFFDa"},        // cut short by a lead byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},       // overlong
      {"\xED\xA0\x80", U"\uFFFD"},         // surrogate
      {"\x80", U"\uFFFD"},                 // stray continuation
  };
  for (const auto& [bytes, codes] : cases) {
    EXPECT_EQ(DecodeUtf8(bytes), codes) << bytes;
  }
  // Covers characters of one, three and four bytes.
  std::u32string round = U"a村\U0001F356！";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(round)), round);
}

TEST(LineBreaking, KinsokuAndLatinWords) {
  struct Case {
    char32_t before, after;
    bool breaks;
  };
  // Closing marks and small kana may not start a line, and opening brackets may not end one. Latin
  // words stay whole, with the break after a space and not before it, but a line may break where
  // Latin meets Japanese.
  const Case cases[] = {
      {U'狩', U'り', true},  {U'開', U'始', true},  {U'始', U'！', false}, {U'い', U'。', false},
      {U'い', U'、', false}, {U'え', U'」', false}, {U'「', U'え', false}, {U'（', U'肉', false},
      {U'あ', U'っ', false}, {U'a', U'b', false},   {U' ', U'b', true},   {U'a', U' ', false},
      {U'T', U'狩', true},   {U'肉', U'1', true},   {U'A', U'!', false},
  };
  for (const Case& c : cases) {
    // A failure shows the pair with a bar at the place in question.
    EXPECT_EQ(CanBreakBetween(c.before, c.after), c.breaks)
        << EncodeUtf8(std::u32string{c.before, U'|', c.after});
  }
}

}  // namespace
}  // namespace pel
