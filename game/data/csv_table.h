// The reader of the comma-separated data tables, free of files and logging so
// that tests and the fuzzer can feed it any text.
//
// Grammar: a double quote is dropped and flips "inside a quoted cell" (the count
// of quotes runs across line ends); a comma inside quotes becomes the fullwidth
// comma U+FF0C; CR and LF each end a row by themselves (so CR LF leaves an empty
// row); plain commas cut cells. Cells are kept as they are, untrimmed.
#pragma once
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A table as read: cells[column][row].
using CsvGrid = std::vector<std::vector<std::string>>;

// How much of a table is read: the first `columns` cells of the first `rows` rows.
struct CsvShape {
  int columns = 0;
  int rows = 0;
};

struct CsvTable {
  CsvGrid cells;                // always columns x rows; absent cells are empty
  int rowsFound = 0;            // rows the text had, counted up to the shape's rows
  std::vector<int> cellsFound;  // per row: cells the text had, counted up to the shape's columns
  // Causes that misread every row after them, so that they are told once rather
  // than as a fault in each row: the first row whose line ends inside a quote (a
  // quoted cell cannot hold a line end), and whether lines end in CR LF.
  int unclosedQuoteRow = -1;
  bool crlf = false;
  // Rows from here on are misread for one of those causes.
  int MisreadFrom() const;
  // Rows and cells the text really had; a row past rowsFound or a cell past its
  // row's cellsFound is only the empty filler. Safe for any index.
  bool HasRow(int row) const;
  bool HasCell(int column, int row) const;
  // The cell's text; empty for a cell the text did not have.
  const std::string& Cell(int column, int row) const;
};

// An empty table of the given shape: every cell exists and is empty, no row found.
CsvTable EmptyCsvTable(CsvShape shape);

// Reads `text` into a table of the given shape; never fails.
CsvTable ParseCsvText(std::string_view text, CsvShape shape);

// A decimal integer cell: optional sign, then digits only, within 32 bits.
std::optional<int32_t> ParseCsvInt(std::string_view cell);

}  // namespace game
