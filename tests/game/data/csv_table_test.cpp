/*
 * Pins down how ParseCsvText cuts text into a fixed shape of columns and rows, and how ParseCsvInt
 * reads one cell as a 32-bit number. The table stores its cells by column, so the grammar cases go
 * through Rows, which joins them back into one string per row. The other table tests read the
 * result directly: cells the text lacks still exist as empty strings, and rowsFound and cellsFound
 * tell them from cells that were really there. Numbers are tested on bare strings, without a
 * table.
 */
#include "game/data/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Rows of a parsed table as "cell|cell" strings, for compact expectations.
std::vector<std::string> Rows(const CsvTable& t) {
  // cellsFound has one entry per row of the shape, even for rows the text lacks, so short texts
  // still give a full list.
  std::vector<std::string> rows(t.cellsFound.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < t.cells.size(); ++c) rows[r] += (c ? "|" : "") + t.cells[c][r];
  }
  return rows;
}

TEST(CsvTable, Grammar) {
  struct Case {
    const char* what;
    std::string text;
    CsvShape shape;
    std::vector<std::string> rows;
  };
  // Shapes are {columns, rows}. A comma separates cells only after an even count of quotes, while
  // a line end closes the row even inside quotes. In the third case one quote precedes the comma
  // of b,c, so it stays text; two precede the comma before d, so it separates.
  const Case cases[] = {
      {"quoted comma becomes fullwidth", "k,\"a,b\",c\n", {3, 1}, {"k|a\xEF\xBC\x8C" "b|c"}},
      {"doubled quotes vanish", "\"say \"\"hi\"\"\",x", {2, 1}, {"say hi|x"}},
      {"quote count runs across line ends", "\"a\nb,c\",d\ne,f", {2, 3}, {"a|", "b\xEF\xBC\x8C" "c|d", "e|f"}},
      {"an odd quote makes every later comma text", "\"a,b\nc,d", {2, 2}, {"a\xEF\xBC\x8C" "b|", "c\xEF\xBC\x8C" "d|"}},
      {"empty cells count", ",,x\n,\n", {3, 3}, {"||x", "||", "||"}},
      {"cells are not trimmed", " a , b \n", {2, 1}, {" a | b "}},
      {"CR alone ends a row", "a,1\rb,2", {2, 2}, {"a|1", "b|2"}},
      {"CR LF leaves an empty row", "a,1\r\nb,2", {2, 3}, {"a|1", "|", "b|2"}},
      {"extra columns and rows are ignored", "a,1,x,y\nb,2,z\nc,3\n", {2, 2}, {"a|1", "b|2"}},
      {"UTF-8 text is copied byte for byte", "火,\"焚き火,たき火\"", {2, 1}, {"火|焚き火\xEF\xBC\x8Cたき火"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows(ParseCsvText(c.text, c.shape)), c.rows) << c.what;
  }
}

TEST(CsvTable, LineEndsAndAMissingFinalLineEndReadTheSame) {
  const CsvShape shape{2, 3};
  const CsvTable base = ParseCsvText("h,h\na,1\nb,2\n", shape);
  const std::string variants[] = {"h,h\na,1\nb,2", "h,h\na,1\nb,2\n\n\n", "h,h,extra\na,1,x\nb,2,y\nc,3\n",
                                  "h,h\ra,1\rb,2\r"};
  for (const std::string& text : variants) {
    const CsvTable t = ParseCsvText(text, shape);
    EXPECT_EQ(t.cells, base.cells) << text;
    // Counting stops at the shape: the variant with three final line ends has six pieces, but
    // reports 3 rows.
    EXPECT_EQ(t.rowsFound, 3) << text;
    EXPECT_EQ(t.cellsFound, (std::vector<int>{2, 2, 2})) << text;
  }
}

TEST(CsvTable, RecordsWhatTheTextLacks) {
  const CsvTable t = ParseCsvText("h,h,h\na,1\n", {3, 4});
  EXPECT_EQ(t.rowsFound, 3);  // "h,h,h", "a,1" and the empty piece after the last LF
  EXPECT_EQ(t.cellsFound, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_TRUE(t.HasCell(1, 1));
  EXPECT_FALSE(t.HasCell(2, 1));
  EXPECT_FALSE(t.HasRow(3));
  // Every cell of the shape exists, and out-of-range reads are empty, not faults.
  ASSERT_EQ(t.cells.size(), 3u);
  for (const auto& column : t.cells) EXPECT_EQ(column.size(), 4u);
  EXPECT_EQ(t.Cell(9, 9), "");
  EXPECT_EQ(t.Cell(-1, 0), "");

  // An empty text is still one piece holding one empty cell, hence one row found.
  const CsvTable empty = ParseCsvText("", {2, 2});
  EXPECT_EQ(empty.rowsFound, 1);
  EXPECT_EQ(empty.cellsFound, (std::vector<int>{1, 0}));

  const CsvTable none = ParseCsvText("a,b\n", {0, 0});
  EXPECT_TRUE(none.cells.empty());
  EXPECT_EQ(none.rowsFound, 0);
}

TEST(CsvTable, WholeNumbers) {
  struct Case {
    const char* cell;
    std::optional<int32_t> value;
  };
  // The sign counts towards the range: 2147483648 is refused while -2147483648 is the lowest value
  // accepted.
  const Case cases[] = {
      {"0", 0},          {"42", 42},         {"-7", -7},        {"+5", 5},          {"007", 7},
      {"2147483647", 2147483647},            {"-2147483648", INT32_MIN},            {"", std::nullopt},
      {"+", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
      {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt},
      {"+-1", std::nullopt}, {"--1", std::nullopt}, {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"\xEF\xBC\x91", std::nullopt},  // fullwidth one
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCsvInt(c.cell), c.value) << "'" << c.cell << "'";
}

}  // namespace
}  // namespace game
