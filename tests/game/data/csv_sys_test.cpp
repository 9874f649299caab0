/*
 * Runs the table reader on small files written into a throw-away folder and checks both the arrays
 * it fills and the lines it logs. A table goes from text to cells and from there into arrays
 * indexed by enumeration value, or by row for the ranks. Well-formed tables must log nothing,
 * while faulty ones must log exact lines and still deliver their good rows. Reading the log
 * empties it, so each Lines() call covers only what came after the one before.
 */
#include "game/data/csv_sys.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/game/data/csv_fixture.h"

namespace game {
namespace {

using RowList = std::vector<std::string>;

// Ends the last row with a line end too; the case without a final one is put together by hand.
std::string Join(const RowList& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// Row 0 is the header, so the member with value v stands in row v + 1. The texts carry that value,
// n3 for MeetingPlace, so a row that lands at the wrong index shows up.
const RowList kBuild = {
    "Key,Name,Dis1,Dis2,Unlock,Cost",  "Nothing,n0,d0,e0,0,0",         "FirePlace,n1,d1,e1,4,0",
    "TrainingPlace,n2,d2,e2,3,1",      "MeetingPlace,n3,\"d,3\",e3,2,2", "Tower,n4,d4,#INDEX+1#,1,7",
};
const RowList kAnimal = {
    "Key,Name,Dis,DashMin,DashMax,ToughMin,ToughMax", "Nothing,a0,x0,0,0,1,1", "DwarfPronghorn,a1,x1,0,2,1,2",
    "Rabbit,a2,x2,5,8,1,1",                           "AncientBison,a3,x3,1,4,4,6",
};
const RowList kRank = {"Rank,Name,Criterion", "0,r0,c0", "1,r1,c1", "2,r2,c2", "3,r3,c3", "4,r4,c4",
                       "5,r5,c5",             "6,r6,c6", "7,r7,c7", "8,r8,c8", "9,r9,c9"};

// Takes the rows by value, so the shared tables stay as they are. The index counts the header as
// 0: in kBuild, 2 replaces FirePlace.
RowList With(RowList rows, size_t index, const std::string& row) {
  rows[index] = row;
  return rows;
}

class CsvSysTest : public CsvFixture {};

TEST_F(CsvSysTest, InputCsvShapesByName) {
  struct Case {
    std::string_view name;
    int columns;
    int rows;
  };
  const Case cases[] = {{kCsvParameter, 2, 10}, {kCsvTutorial, 3, 17}, {kCsvBuild, 6, 6},
                        {kCsvAnimal, 7, 5},     {kCsvRank, 3, 11},     {"Zel_Other - jp", 0, 0}};
  for (const Case& c : cases) {
    // The file holds one row of two cells whatever the table, so the shape can only come from the
    // name.
    Write(std::string(c.name), "a,b\n");
    const CsvGrid grid = CsvSys().InputCsv(c.name);
    ASSERT_EQ(static_cast<int>(grid.size()), c.columns) << c.name;
    for (const auto& column : grid) EXPECT_EQ(static_cast<int>(column.size()), c.rows) << c.name;
  }
  // Empties the log first, so the check below sees only the unknown name.
  Lines();
  // A name that is no table reads nothing and reports nothing.
  EXPECT_TRUE(CsvSys().InputCsv("Zel_Missing - jp").empty());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(CsvSysTest, QuotedCommaArrivesFullwidthWithoutQuotes) {
  Write(std::string(kCsvBuild), Join(kBuild));
  CsvSys sys;
  sys.SetArrayBuild();
  // The three bytes are the fullwidth comma in UTF-8. The literal is split before the 3, which
  // would otherwise be read as one more hex digit of the last escape.
  EXPECT_EQ(sys.ArrayBuildDis1[ToInt(EnumBuild::MeetingPlace)], "d\xEF\xBC\x8C" "3");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(CsvSysTest, KeyedRowsInAnyOrderFillTheSameArrays) {
  Write(std::string(kCsvBuild), Join(kBuild));
  CsvSys ordered;
  ordered.SetArrayBuild();
  // Replaces the file with the same rows in another order; only the header keeps its place.
  Write(std::string(kCsvBuild), Join({kBuild[0], kBuild[5], kBuild[3], kBuild[1], kBuild[4], kBuild[2]}));
  CsvSys shuffled;
  shuffled.SetArrayBuild();
  EXPECT_TRUE(Lines().empty());

  for (const CsvSys* sys : {&ordered, &shuffled}) {
    for (EnumBuild b : EnumValues<EnumBuild>()) {
      const int v = ToInt(b);
      EXPECT_EQ(sys->ArrayBuildEnum[v], b);
      EXPECT_EQ(sys->ArrayBuildName[v], "n" + std::to_string(v));
      EXPECT_EQ(sys->ArrayBuildFlag[v], 0);
    }
    EXPECT_EQ(sys->ArrayBuildDis2[ToInt(EnumBuild::Tower)], "#INDEX+1#");
    // Indexed by member value, not by row: place 1 holds FirePlace's 4 although its row came last
    // in the shuffled file.
    EXPECT_EQ(sys->ArrayBuildUnlock, (std::vector<int32_t>{0, 4, 3, 2, 1}));
    EXPECT_EQ(sys->ArrayBuildCost調整, (std::vector<int32_t>{0, 0, 1, 2, 7}));
  }
}

TEST_F(CsvSysTest, RankRowsAreReadByPosition) {
  RowList swapped = kRank;
  std::swap(swapped[1], swapped[2]);
  Write(std::string(kCsvRank), Join(swapped));
  CsvSys sys;
  sys.SetArrayRank();
  EXPECT_EQ(sys.ArrayRankName[0], "r1");  // the order of the rows, not column 0, decides
  EXPECT_EQ(sys.ArrayRankName[1], "r0");
  EXPECT_EQ(sys.ArrayRank評価基準[9], "c9");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(CsvSysTest, AnimalBounds) {
  Write(std::string(kCsvAnimal), Join(kAnimal));
  CsvSys sys;
  sys.SetArrayAnimal();
  EXPECT_EQ(sys.ArrayAnimalName[ToInt(EnumAnimal::Rabbit)], "a2");
  // Rabbit's row has 5 and 8 in its dash columns, and its value 2 makes them the third entries
  // here and in the next line.
  EXPECT_EQ(sys.ArrayAnimalDash下限, (std::vector<int32_t>{0, 0, 5, 1}));
  EXPECT_EQ(sys.ArrayAnimalDash上限, (std::vector<int32_t>{0, 2, 8, 4}));
  EXPECT_EQ(sys.ArrayAnimalToughness下限, (std::vector<int32_t>{1, 1, 1, 4}));
  EXPECT_EQ(sys.ArrayAnimalToughness上限, (std::vector<int32_t>{1, 2, 1, 6}));
  EXPECT_TRUE(Lines().empty());
}

// Each fault is one line naming the table, row and column; the entry stays empty
// or 0 and the rest of the table is read.
TEST_F(CsvSysTest, FaultsAreOneLineEachAndReadingGoesOn) {
  const int fire = ToInt(EnumBuild::FirePlace);
  const int tower = ToInt(EnumBuild::Tower);
  struct Case {
    const char* what;
    std::string_view table;
    std::optional<std::string> text;  // nothing: the resource does not exist
    std::vector<std::string> lines;
    std::function<void(const CsvSys&)> check;
  };
  const Case cases[] = {
      {"missing table", kCsvBuild, std::nullopt, {"Csv/Zel_Build - jp: the table resource is missing"},
       [](const CsvSys& s) {
         // The arrays keep their full size of 5 with empty entries, so a lookup by member stays in
         // range.
         EXPECT_EQ(s.ArrayBuildName, std::vector<std::string>(5));
         EXPECT_EQ(s.ArrayBuildFlag, std::vector<int32_t>(5));
       }},
      {"too few rows", kCsvBuild, Join({kBuild[0], kBuild[1], kBuild[2]}),
       {"Csv/Zel_Build - jp: row 3 is missing (the table has 3 rows, 6 needed)"},
       [&](const CsvSys& s) {
         // Rows 3 to 5 are all missing but one line reports them; what was read before the end is
         // kept.
         EXPECT_EQ(s.ArrayBuildName[fire], "n1");
         EXPECT_EQ(s.ArrayBuildName[tower], "");
       }},
      {"too few rows, no final line end", kCsvBuild, kBuild[0] + "\n" + kBuild[1] + "\n" + kBuild[2],
       {"Csv/Zel_Build - jp: row 3 is missing (the table has 3 rows, 6 needed)"}, nullptr},
      {"too few cells", kCsvBuild, Join(With(kBuild, 2, "FirePlace,n1,d1,e1")),
       {"Csv/Zel_Build - jp: row 2, column 4: missing (the row has 4 of 6 cells)"},
       [&](const CsvSys& s) {
         EXPECT_EQ(s.ArrayBuildDis2[fire], "e1");
         // Columns 4 and 5 are both absent and only the first is named. The text in column 3 is
         // still stored.
         EXPECT_EQ(s.ArrayBuildUnlock[fire], 0);
       }},
      {"key of the wrong case", kCsvBuild, Join(With(kBuild, 2, "firePlace,n1,d1,e1,4,0")),
       {"Csv/Zel_Build - jp: row 2, column 0: \"firePlace\" names no EnumBuild member"},
       [&](const CsvSys& s) {
         // A key that names no member gives the row no place to go, so entry 1 stays at its
         // defaults.
         EXPECT_EQ(s.ArrayBuildName[fire], "");
         EXPECT_EQ(s.ArrayBuildEnum[fire], EnumBuild::Nothing);
         EXPECT_EQ(s.ArrayBuildName[tower], "n4");
       }},
      {"not a whole number", kCsvBuild, Join(With(kBuild, 3, "TrainingPlace,n2,d2,e2,abc,1")),
       {"Csv/Zel_Build - jp: row 3, column 4: \"abc\" is not a whole number"},
       [](const CsvSys& s) {
         EXPECT_EQ(s.ArrayBuildUnlock[ToInt(EnumBuild::TrainingPlace)], 0);
         // Only the bad cell falls to 0; the cost in the next column is still read.
         EXPECT_EQ(s.ArrayBuildCost調整[ToInt(EnumBuild::TrainingPlace)], 1);
       }},
      {"repeated key", kCsvBuild, Join(With(kBuild, 5, "FirePlace,late,d,e,1,1")),
       {"Csv/Zel_Build - jp: row 5, column 0: \"FirePlace\" repeats the key of row 2"},
       [&](const CsvSys& s) {
         // The later row wins. It took the place of Tower's row, which is why Tower stays empty.
         EXPECT_EQ(s.ArrayBuildName[fire], "late");
         EXPECT_EQ(s.ArrayBuildName[tower], "");
       }},
      {"blank row", kCsvBuild, Join(With(kBuild, 3, "")), {"Csv/Zel_Build - jp: row 3 is empty"}, nullptr},
      {"unlock level past the top", kCsvBuild, Join(With(kBuild, 2, "FirePlace,n1,d1,e1,9,0")),
       {"Csv/Zel_Build - jp: row 2, column 4: unlock level 9 is outside 0 to 8; 8 is used"},
       [&](const CsvSys& s) { EXPECT_EQ(s.ArrayBuildUnlock[fire], 8); }},
      {"negative cost adjustment", kCsvBuild, Join(With(kBuild, 2, "FirePlace,n1,d1,e1,4,-2")),
       {"Csv/Zel_Build - jp: row 2, column 5: cost adjustment -2 is below 0; 0 is used"},
       [&](const CsvSys& s) { EXPECT_EQ(s.ArrayBuildCost調整[fire], 0); }},
      {"toughness of zero", kCsvAnimal, Join(With(kAnimal, 2, "DwarfPronghorn,a1,x1,0,2,0,2")),
       {"Csv/Zel_Animal - jp: row 2, column 5: Toughness lower bound 0 is below 1; 1 is used"},
       [](const CsvSys& s) { EXPECT_EQ(s.ArrayAnimalToughness下限[1], 1); }},
      {"bounds the wrong way round", kCsvAnimal, Join(With(kAnimal, 2, "DwarfPronghorn,a1,x1,3,1,1,2")),
       {"Csv/Zel_Animal - jp: row 2, column 4: Dash upper bound 1 is below the lower bound 3; the lower bound is used"},
       [](const CsvSys& s) { EXPECT_EQ(s.ArrayAnimalDash上限[1], 3); }},
      {"short rank table", kCsvRank, Join({kRank[0], kRank[1], "1,r1"}),
       {"Csv/Zel_Rank - jp: row 2, column 2: missing (the row has 2 of 3 cells)",
        "Csv/Zel_Rank - jp: row 3 is missing (the table has 3 rows, 11 needed)"},
       [](const CsvSys& s) {
         EXPECT_EQ(s.ArrayRankName[1], "r1");
         EXPECT_EQ(s.ArrayRankName.size(), 10u);
       }},
      {"stray quote", kCsvBuild, Join(With(kBuild, 2, "\"FirePlace,n1,d1,e1,4,0")),
       {"Csv/Zel_Build - jp: row 2: a quote is not closed on its line, so the rest of the table is read as one "
        "quoted text"},
       [&](const CsvSys& s) { EXPECT_EQ(s.ArrayBuildName[fire], ""); }},
      {"empty parameter table", kCsvParameter, std::string(),
       {"Csv/Zel_Parameter - jp: row 1 is missing (the table has 0 rows, 10 needed)"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new empty folder and an empty log, so a table from the case before cannot
    // be read. The fixture's own closing TearDown removes the last folder.
    CsvFixture::TearDown();
    CsvFixture::SetUp();
    // No text leaves the file out altogether, unlike an empty text, which makes a table of 0 rows.
    if (c.text) Write(std::string(c.table), *c.text);
    CsvSys sys;
    sys.SetArrayTable(c.table, ReadCsvTable(c.table));
    EXPECT_EQ(Lines(), c.lines);
    if (c.check) c.check(sys);
  }
}

TEST_F(CsvSysTest, CrLfLineEndsAreNotRead) {
  std::string text = Join(kBuild);
  std::string crlf;
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  Write(std::string(kCsvBuild), crlf);
  CsvSys sys;
  sys.SetArrayBuild();
  // Every other row is the empty gap of a CR LF pair, so the table runs short;
  // the cause is told once, not as a fault of each row.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Csv/Zel_Build - jp: the lines end in CR LF; only LF line ends "
                                               "are read, so an empty row follows every row"}));
  // With an empty row after each, the 6 rows read are header, gap, Nothing, gap, FirePlace, gap.
  // FirePlace in row 4 still arrives; Tower would be row 10.
  EXPECT_EQ(sys.ArrayBuildName[ToInt(EnumBuild::FirePlace)], "n1");
  EXPECT_EQ(sys.ArrayBuildName[ToInt(EnumBuild::Tower)], "");
}

}  // namespace
}  // namespace game
