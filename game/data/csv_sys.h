// CsvSys: the five data tables of the game, read once at start-up into arrays
// indexed by enumeration value (the rank arrays by rank).
//
// A faulty table never stops the game: each fault (a missing table, a missing row
// or cell, a key that names no member or repeats one, a cell that is not a whole
// number, a bound the game cannot use) is one error line in the log, naming the
// table, the row and the column (both counted from 0, row 0 being the header),
// and the entry keeps its empty or zero value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/enums.h"
#include "game/data/csv_table.h"

namespace game {

// Entry i of a table's array, or an empty text when there is none.
inline const std::string& Entry(const std::vector<std::string>& array, int i) {
  static const std::string empty;
  return i >= 0 && i < static_cast<int>(array.size()) ? array[static_cast<size_t>(i)] : empty;
}

// Resource names below "Csv/".
inline constexpr std::string_view kCsvParameter = "Zel_Parameter - jp";
inline constexpr std::string_view kCsvTutorial = "Zel_Tutorial - jp";
inline constexpr std::string_view kCsvBuild = "Zel_Build - jp";
inline constexpr std::string_view kCsvAnimal = "Zel_Animal - jp";
inline constexpr std::string_view kCsvRank = "Zel_Rank - jp";

// Entries of the rank arrays; only ranks 0 to 4 are reachable in play.
inline constexpr int kRankCount = 10;
// Highest level any building may reach.
inline constexpr int kBuildLevelMax = 9;

// The part of a table that is read, chosen by its name; (0, 0) for any other name.
CsvShape CsvShapeOf(std::string_view name);

// Reads the resource "Csv/" + name in the shape of its name and logs what the
// text lacks (a missing resource, missing rows, missing cells).
CsvTable ReadCsvTable(std::string_view name);
// Logs what `table`, read for the table `name`, lacks.
void LogCsvGaps(std::string_view name, const CsvTable& table);

class CsvSys {
 public:
  std::vector<EnumParameter> ArrayParameterEnum;
  std::vector<std::string> ArrayParameterName;
  std::vector<EnumBuild> ArrayBuildEnum;
  std::vector<std::string> ArrayBuildName;
  std::vector<std::string> ArrayBuildDis1;
  std::vector<std::string> ArrayBuildDis2;
  std::vector<int32_t> ArrayBuildUnlock;
  std::vector<int32_t> ArrayBuildCost調整;
  std::vector<int32_t> ArrayBuildFlag;  // building levels; not from the table
  std::vector<EnumTutorial> ArrayTutorialEnum;
  std::vector<std::string> ArrayTutorialName;
  std::vector<std::string> ArrayTutorialDis;
  std::vector<int32_t> ArrayTutorialFlag;  // 1 = page shown; not from the table
  std::vector<std::string> ArrayRankName;
  std::vector<std::string> ArrayRank評価基準;
  std::vector<std::string> ArrayAnimalName;
  std::vector<std::string> ArrayAnimalDis;
  std::vector<int32_t> ArrayAnimalDash下限;
  std::vector<int32_t> ArrayAnimalDash上限;
  std::vector<int32_t> ArrayAnimalToughness下限;
  std::vector<int32_t> ArrayAnimalToughness上限;

  // The grid [column][row] of one table, in the shape of its name; empty for any
  // other name. Every cell of the shape exists.
  CsvGrid InputCsv(std::string_view STRINGファイル名);

  // Each creates its arrays (every entry empty or 0) and fills them from its table.
  void SetArrayParameter();
  void SetArrayTutorial();
  void SetArrayBuild();
  void SetArrayAnimal();
  void SetArrayRank();

  // What the SetArray operation of table `name` does, from a table already read
  // (tests and the fuzzer use it without files). Any other name changes nothing.
  void SetArrayTable(std::string_view name, const CsvTable& table);

 private:
  void FillParameter(const CsvTable& table);
  void FillTutorial(const CsvTable& table);
  void FillBuild(const CsvTable& table);
  void FillAnimal(const CsvTable& table);
  void FillRank(const CsvTable& table);
};

}  // namespace game
