#include "game/data/csv_table.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {
constexpr std::string_view kFullwidthComma = "\xEF\xBC\x8C";  // U+FF0C in UTF-8
}

int CsvTable::MisreadFrom() const {
  if (crlf) return 1;  // every data row is followed by an empty one
  return unclosedQuoteRow >= 0 ? unclosedQuoteRow : INT_MAX;
}

bool CsvTable::HasRow(int row) const {
  return row >= 0 && row < rowsFound && row < static_cast<int>(cellsFound.size());
}

bool CsvTable::HasCell(int column, int row) const {
  return HasRow(row) && column >= 0 && column < cellsFound[row] && column < static_cast<int>(cells.size()) &&
         row < static_cast<int>(cells[column].size());
}

const std::string& CsvTable::Cell(int column, int row) const {
  static const std::string empty;
  return HasCell(column, row) ? cells[column][row] : empty;
}

CsvTable EmptyCsvTable(CsvShape shape) {
  const int columns = std::max(shape.columns, 0);
  const int rows = std::max(shape.rows, 0);
  CsvTable table;
  table.cells.assign(columns, std::vector<std::string>(rows));
  table.cellsFound.assign(rows, 0);
  return table;
}

CsvTable ParseCsvText(std::string_view text, CsvShape shape) {
  CsvTable table = EmptyCsvTable(shape);
  const int columns = static_cast<int>(table.cells.size());
  const int rows = static_cast<int>(table.cellsFound.size());
  if (rows == 0) return table;

  // One pass: the quote count, the cell cuts and the row cuts together. Quote and
  // comma are ASCII and never part of a multi-byte UTF-8 sequence, so bytes do.
  long quotes = 0;
  int row = 0;
  int column = 0;
  std::string cell;
  auto endCell = [&] {
    if (column < columns) table.cells[column][row] = std::move(cell);
    cell.clear();
    if (column <= columns) ++column;  // counting past the shape tells nothing more
  };
  auto endRow = [&] {
    endCell();
    table.cellsFound[row] = std::min(column, columns);
    ++row;
    column = 0;
  };
  char previous = 0;
  for (char ch : text) {
    if (ch == '"') {
      ++quotes;
    } else if (ch == '\r' || ch == '\n') {
      if (ch == '\n' && previous == '\r') table.crlf = true;
      if (quotes % 2 != 0 && table.unclosedQuoteRow < 0 && !(ch == '\n' && previous == '\r')) table.unclosedQuoteRow = row;
      previous = ch;
      endRow();
      if (row == rows) break;
      continue;
    } else if (ch == ',' && quotes % 2 == 0) {
      endCell();
    } else if (column < columns) {
      if (ch == ',') {
        cell += kFullwidthComma;
      } else {
        cell += ch;
      }
    }
    previous = ch;
  }
  // The text after the last line end is a row too (empty when the text ends in one).
  if (row < rows) {
    if (quotes % 2 != 0 && table.unclosedQuoteRow < 0) table.unclosedQuoteRow = row;
    endRow();
  }
  table.rowsFound = row;
  return table;
}

std::optional<int32_t> ParseCsvInt(std::string_view cell) {
  std::string_view digits = cell;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // from_chars reads a leading '-' itself but not a '+'; it reports overflow.
  const char* first = cell.front() == '+' ? cell.data() + 1 : cell.data();
  const char* last = cell.data() + cell.size();
  int32_t value = 0;
  auto [end, error] = std::from_chars(first, last, value, 10);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace game
