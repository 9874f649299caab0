// Sections: shapes and reading · fault lines · keyed rows · the five fills.
#include "game/data/csv_sys.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/store/resources.h"

namespace game {

// --- shapes and reading ----------------------------------------------------------

CsvShape CsvShapeOf(std::string_view name) {
  if (name == kCsvParameter) return {2, EnumCount<EnumParameter>() + 1};
  if (name == kCsvTutorial) return {3, EnumCount<EnumTutorial>() + 1};
  if (name == kCsvBuild) return {6, EnumCount<EnumBuild>() + 1};
  if (name == kCsvAnimal) return {7, EnumCount<EnumAnimal>() + 1};
  if (name == kCsvRank) return {3, kRankCount + 1};
  return {0, 0};
}

namespace {

void Fault(std::string_view name, std::string_view what) {
  pel::LogError("Csv/" + std::string(name) + ": " + std::string(what));
}

std::string At(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": ";
}

// A cell as it stands in a fault line, cut short (at a character boundary) when long.
std::string Quoted(std::string_view cell) {
  constexpr size_t kMax = 40;
  if (cell.size() <= kMax) return "\"" + std::string(cell) + "\"";
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(cell.substr(0, cut)) + "...\"";
}

// A row the text has but with nothing in it (a blank line, or the gap of a CR LF).
bool IsBlankRow(const CsvTable& table, int row) {
  return table.HasRow(row) && table.cellsFound[row] == 1 && table.Cell(0, row).empty();
}

}  // namespace

void LogCsvGaps(std::string_view name, const CsvTable& table) {
  const CsvShape shape = CsvShapeOf(name);
  // A text that ends in a line end leaves an empty last piece: when rows are still
  // missing, that piece is the end of the text rather than a row of its own.
  int rows = std::min(table.rowsFound, static_cast<int>(table.cellsFound.size()));
  if (rows > 0 && rows < shape.rows && IsBlankRow(table, rows - 1)) --rows;
  // Row 0 is the header, which nothing reads; rows misread for a cause told
  // once (LogCsvCauses) tell nothing more.
  for (int row = 1; row < shape.rows && row < table.MisreadFrom(); ++row) {
    if (row >= rows) {
      Fault(name, "row " + std::to_string(row) + " is missing (the table has " + std::to_string(rows) + " rows, " +
                      std::to_string(shape.rows) + " needed)");
      return;
    }
    if (IsBlankRow(table, row)) {
      Fault(name, "row " + std::to_string(row) + " is empty");
      continue;
    }
    const int found = table.cellsFound[row];
    if (found < shape.columns) {
      Fault(name, At(row, found) + "missing (the row has " + std::to_string(found) + " of " +
                      std::to_string(shape.columns) + " cells)");
    }
  }
}

void LogCsvCauses(std::string_view name, const CsvTable& table) {
  if (table.crlf) {
    Fault(name, "the lines end in CR LF; only LF line ends are read, so an empty row follows every row");
  } else if (table.unclosedQuoteRow >= 0) {
    Fault(name, "row " + std::to_string(table.unclosedQuoteRow) +
                    ": a quote is not closed on its line, so the rest of the table is read as one quoted text");
  }
}

CsvTable ReadCsvTable(std::string_view name) {
  const CsvShape shape = CsvShapeOf(name);
  if (shape.rows == 0) return EmptyCsvTable(shape);
  std::optional<std::string> text = pel::LoadTextResource("Csv/" + std::string(name));
  if (!text) {
    Fault(name, "the table resource is missing");
    return EmptyCsvTable(shape);
  }
  CsvTable table = ParseCsvText(*text, shape);
  LogCsvCauses(name, table);
  LogCsvGaps(name, table);
  return table;
}

CsvGrid CsvSys::InputCsv(std::string_view STRINGファイル名) { return ReadCsvTable(STRINGファイル名).cells; }

// --- fault lines for cells ---------------------------------------------------------

namespace {

// An integer cell; nothing when the cell is absent (its gap is logged already) or
// holds no whole number (logged here).
std::optional<int32_t> CellInt(std::string_view name, const CsvTable& table, int column, int row) {
  if (!table.HasCell(column, row)) return std::nullopt;
  const std::string& cell = table.Cell(column, row);
  std::optional<int32_t> value = ParseCsvInt(cell);
  if (!value && row < table.MisreadFrom()) Fault(name, At(row, column) + Quoted(cell) + " is not a whole number");
  return value;
}

// A lower and upper bound pair of the animal table, made usable: the lower bound at
// least `floor`, the upper bound not below the lower one.
void OrderBounds(std::string_view name, int row, int column, std::string_view what, int32_t floor,
                 std::optional<int32_t> lower, std::optional<int32_t> upper, int32_t& outLower, int32_t& outUpper) {
  outLower = lower.value_or(floor);
  if (lower && *lower < floor) {
    Fault(name, At(row, column) + std::string(what) + " lower bound " + std::to_string(*lower) + " is below " +
                    std::to_string(floor) + "; " + std::to_string(floor) + " is used");
    outLower = floor;
  }
  outUpper = upper.value_or(outLower);
  if (upper && *upper < outLower) {
    Fault(name, At(row, column + 1) + std::string(what) + " upper bound " + std::to_string(*upper) +
                    " is below the lower bound " + std::to_string(outLower) + "; the lower bound is used");
    outUpper = outLower;
  }
}

// --- keyed rows ----------------------------------------------------------------------

// Entry k: the member named by the key of data row k, or nothing (logged).
// A repeated key is logged; its later row wins.
template <class E>
std::vector<std::optional<E>> RowKeys(std::string_view name, const CsvTable& table, std::string_view enumName) {
  const int rows = EnumCount<E>() + 1;
  std::vector<std::optional<E>> keys(rows);
  std::vector<int> rowOf(EnumCount<E>(), 0);
  for (int row = 1; row < rows && table.HasRow(row); ++row) {
    if (IsBlankRow(table, row)) continue;  // its gap is logged already
    const std::string& cell = table.Cell(0, row);
    std::optional<E> key = EnumParse<E>(cell);
    const bool told = row >= table.MisreadFrom();  // its cause is logged already
    if (!key) {
      if (!told) Fault(name, At(row, 0) + Quoted(cell) + " names no " + std::string(enumName) + " member");
      continue;
    }
    const int v = ToInt(*key);
    if (rowOf[v] != 0 && !told) Fault(name, At(row, 0) + Quoted(cell) + " repeats the key of row " + std::to_string(rowOf[v]));
    rowOf[v] = row;
    keys[row] = key;
  }
  return keys;
}

}  // namespace

// --- the five fills --------------------------------------------------------------------

void CsvSys::SetArrayParameter() { FillParameter(ReadCsvTable(kCsvParameter)); }
void CsvSys::SetArrayTutorial() { FillTutorial(ReadCsvTable(kCsvTutorial)); }
void CsvSys::SetArrayBuild() { FillBuild(ReadCsvTable(kCsvBuild)); }
void CsvSys::SetArrayAnimal() { FillAnimal(ReadCsvTable(kCsvAnimal)); }
void CsvSys::SetArrayRank() { FillRank(ReadCsvTable(kCsvRank)); }

void CsvSys::SetArrayTable(std::string_view name, const CsvTable& table) {
  if (name == kCsvParameter) FillParameter(table);
  if (name == kCsvTutorial) FillTutorial(table);
  if (name == kCsvBuild) FillBuild(table);
  if (name == kCsvAnimal) FillAnimal(table);
  if (name == kCsvRank) FillRank(table);
}

void CsvSys::FillParameter(const CsvTable& table) {
  const int n = EnumCount<EnumParameter>();
  ArrayParameterEnum.assign(n, EnumParameter::Nothing);
  ArrayParameterName.assign(n, {});
  const auto keys = RowKeys<EnumParameter>(kCsvParameter, table, "EnumParameter");
  for (int row = 1; row <= n; ++row) {
    if (!keys[row]) continue;
    const int v = ToInt(*keys[row]);
    ArrayParameterEnum[v] = *keys[row];
    ArrayParameterName[v] = table.Cell(1, row);
  }
}

void CsvSys::FillTutorial(const CsvTable& table) {
  const int n = EnumCount<EnumTutorial>();
  ArrayTutorialEnum.assign(n, EnumTutorial::Nothing);
  ArrayTutorialName.assign(n, {});
  ArrayTutorialDis.assign(n, {});
  ArrayTutorialFlag.assign(n, 0);
  const auto keys = RowKeys<EnumTutorial>(kCsvTutorial, table, "EnumTutorial");
  for (int row = 1; row <= n; ++row) {
    if (!keys[row]) continue;
    const int v = ToInt(*keys[row]);
    ArrayTutorialEnum[v] = *keys[row];
    ArrayTutorialName[v] = table.Cell(1, row);
    ArrayTutorialDis[v] = table.Cell(2, row);
  }
}

void CsvSys::FillBuild(const CsvTable& table) {
  const int n = EnumCount<EnumBuild>();
  ArrayBuildEnum.assign(n, EnumBuild::Nothing);
  ArrayBuildName.assign(n, {});
  ArrayBuildDis1.assign(n, {});
  ArrayBuildDis2.assign(n, {});
  ArrayBuildUnlock.assign(n, 0);
  ArrayBuildCost調整.assign(n, 0);
  ArrayBuildFlag.assign(n, 0);
  const auto keys = RowKeys<EnumBuild>(kCsvBuild, table, "EnumBuild");
  for (int row = 1; row <= n; ++row) {
    if (!keys[row]) continue;
    const int v = ToInt(*keys[row]);
    ArrayBuildEnum[v] = *keys[row];
    ArrayBuildName[v] = table.Cell(1, row);
    ArrayBuildDis1[v] = table.Cell(2, row);
    ArrayBuildDis2[v] = table.Cell(3, row);
    // An upgrade is offered up to the unlock level, so the top level is unlock + 1.
    int32_t unlock = CellInt(kCsvBuild, table, 4, row).value_or(0);
    if (unlock < 0 || unlock > kBuildLevelMax - 1) {
      const int32_t used = std::clamp(unlock, 0, kBuildLevelMax - 1);
      Fault(kCsvBuild, At(row, 4) + "unlock level " + std::to_string(unlock) + " is outside 0 to " +
                           std::to_string(kBuildLevelMax - 1) + "; " + std::to_string(used) + " is used");
      unlock = used;
    }
    ArrayBuildUnlock[v] = unlock;
    // A negative adjustment would make a step free or pay meat out.
    int32_t adjust = CellInt(kCsvBuild, table, 5, row).value_or(0);
    if (adjust < 0) {
      Fault(kCsvBuild, At(row, 5) + "cost adjustment " + std::to_string(adjust) + " is below 0; 0 is used");
      adjust = 0;
    }
    ArrayBuildCost調整[v] = adjust;
  }
}

void CsvSys::FillAnimal(const CsvTable& table) {
  const int n = EnumCount<EnumAnimal>();
  ArrayAnimalName.assign(n, {});
  ArrayAnimalDis.assign(n, {});
  ArrayAnimalDash下限.assign(n, 0);
  ArrayAnimalDash上限.assign(n, 0);
  // Toughness divides the flee speed, so even an unfilled kind takes one hit.
  ArrayAnimalToughness下限.assign(n, 1);
  ArrayAnimalToughness上限.assign(n, 1);
  const auto keys = RowKeys<EnumAnimal>(kCsvAnimal, table, "EnumAnimal");
  for (int row = 1; row <= n; ++row) {
    if (!keys[row]) continue;
    const int v = ToInt(*keys[row]);
    ArrayAnimalName[v] = table.Cell(1, row);
    ArrayAnimalDis[v] = table.Cell(2, row);
    const auto dashLower = CellInt(kCsvAnimal, table, 3, row);
    const auto dashUpper = CellInt(kCsvAnimal, table, 4, row);
    const auto toughLower = CellInt(kCsvAnimal, table, 5, row);
    const auto toughUpper = CellInt(kCsvAnimal, table, 6, row);
    OrderBounds(kCsvAnimal, row, 3, "Dash", 0, dashLower, dashUpper, ArrayAnimalDash下限[v], ArrayAnimalDash上限[v]);
    OrderBounds(kCsvAnimal, row, 5, "Toughness", 1, toughLower, toughUpper, ArrayAnimalToughness下限[v],
                ArrayAnimalToughness上限[v]);
  }
}

void CsvSys::FillRank(const CsvTable& table) {
  ArrayRankName.assign(kRankCount, {});
  ArrayRank評価基準.assign(kRankCount, {});
  // Data row r + 1 is rank r; column 0 is not read.
  for (int rank = 0; rank < kRankCount; ++rank) {
    ArrayRankName[rank] = table.Cell(1, rank + 1);
    ArrayRank評価基準[rank] = table.Cell(2, rank + 1);
  }
}

}  // namespace game
