// Arbitrary bytes as each of the five data tables: the reader and the array fill
// must neither crash nor leave a cell or an array entry missing, and every bound
// they hand on must be usable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "game/data/csv_sys.h"

namespace {

// Traps instead of returning, so the fuzzer stops right at the broken rule, in builds that define
// NDEBUG too.
void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Cells are held column first, then row, and have the full size of the shape however short the
// text was. What the text really supplied shows in rowsFound and cellsFound alone.
void CheckTable(const game::CsvTable& table, game::CsvShape shape) {
  Require(static_cast<int>(table.cells.size()) == shape.columns);
  for (const auto& column : table.cells) {
    Require(static_cast<int>(column.size()) == shape.rows);
    for (const auto& cell : column) Require(cell.find('"') == std::string::npos);
  }
  Require(0 <= table.rowsFound && table.rowsFound <= shape.rows);
  Require(static_cast<int>(table.cellsFound.size()) == shape.rows);
  for (int found : table.cellsFound) Require(0 <= found && found <= shape.columns);
}

// Holds for the state after all the tables were filled: parallel arrays have one entry per enum
// value, so an enum can index any of them.
void CheckArrays(const game::CsvSys& sys) {
  using namespace game;
  const size_t build = EnumCount<EnumBuild>();
  Require(sys.ArrayBuildName.size() == build && sys.ArrayBuildUnlock.size() == build &&
          sys.ArrayBuildCost調整.size() == build && sys.ArrayBuildFlag.size() == build);
  for (size_t i = 0; i < build; ++i) {
    Require(0 <= sys.ArrayBuildUnlock[i] && sys.ArrayBuildUnlock[i] < kBuildLevelMax);
    Require(sys.ArrayBuildCost調整[i] >= 0);
  }
  const size_t animal = EnumCount<EnumAnimal>();
  Require(sys.ArrayAnimalDash下限.size() == animal && sys.ArrayAnimalDash上限.size() == animal &&
          sys.ArrayAnimalToughness下限.size() == animal && sys.ArrayAnimalToughness上限.size() == animal);
  for (size_t i = 0; i < animal; ++i) {
    // Lower and upper may be equal, but never crossed, so the pair works as a range.
    Require(0 <= sys.ArrayAnimalDash下限[i] && sys.ArrayAnimalDash下限[i] <= sys.ArrayAnimalDash上限[i]);
    Require(1 <= sys.ArrayAnimalToughness下限[i] &&
            sys.ArrayAnimalToughness下限[i] <= sys.ArrayAnimalToughness上限[i]);
  }
  Require(sys.ArrayTutorialDis.size() == static_cast<size_t>(EnumCount<EnumTutorial>()));
  Require(sys.ArrayParameterName.size() == static_cast<size_t>(EnumCount<EnumParameter>()));
  Require(sys.ArrayRankName.size() == static_cast<size_t>(kRankCount));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs once per process, so the echo is switched off at the first input
  // and stays off.
  static const bool quiet = (pel::SetLogEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view names[] = {game::kCsvParameter, game::kCsvTutorial, game::kCsvBuild, game::kCsvAnimal,
                                    game::kCsvRank};
  // Filled with every table in turn, never created anew: one start-up's worth.
  game::CsvSys sys;
  // The same text is read under each table's shape in turn, and sys keeps its arrays from one pass
  // to the next.
  for (std::string_view name : names) {
    const game::CsvShape shape = game::CsvShapeOf(name);
    const game::CsvTable table = game::ParseCsvText(text, shape);
    CheckTable(table, shape);
    game::LogCsvGaps(name, table);
    sys.SetArrayTable(name, table);
  }
  CheckArrays(sys);

  // The check runs one way: a refused text proves nothing here.
  if (game::ParseCsvInt(text)) {
    // Only an optional sign and digits make a number.
    Require(!text.empty());
    for (size_t i = 0; i < text.size(); ++i) {
      const bool digit = text[i] >= '0' && text[i] <= '9';
      // A sign counts at index 0 alone: "-12" passes, while "1-2" accepted as a number would trap
      // at index 1.
      const bool sign = i == 0 && (text[i] == '+' || text[i] == '-');
      Require(digit || sign);
    }
  }
  // Empties the log that the gap reports fill, so messages do not pile up from input to input.
  pel::DrainLog();
  return 0;
}
