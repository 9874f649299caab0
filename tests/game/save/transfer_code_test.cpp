// The transfer code: a saved game out of one store and into another, short,
// by stored names; a code that does not decode or fails its check changes nothing.
#include "game/save/transfer_code.h"

#include <gtest/gtest.h>

#include "engine/core/base64.h"
#include "engine/core/log.h"
#include "game/save/pref_array.h"
#include "game/save/save_sys.h"
#include "tests/game/animals/ground_world.h"

namespace game {
namespace {

using Texts = std::vector<std::string>;
using Ints = std::vector<int32_t>;
// The digit at index k of a villager's string belongs to the name at index k, so "099904490"
// starts with 0 for Nothing and 9 for Dash, Discernment and Stamina. Levels follow kBuildings in
// the same way.
const Texts kParameters = {"Nothing", "Dash", "Discernment", "Stamina", "Toughness", "Compatibility", "Rank", "HairStyle", "Evaluation"};
const Texts kBuildings = {"Nothing", "FirePlace", "TrainingPlace", "MeetingPlace", "Tower"};

Texts PageNames() {
  Texts names;
  for (EnumTutorial t : EnumValues<EnumTutorial>()) names.emplace_back(EnumName(t));
  return names;
}

class TransferCodeTest : public ::testing::Test {
 protected:
  // The log echo is a global switch, so TearDown() has to turn it back on for the tests that run
  // after these.
  void SetUp() override {
    pel::SetLogEcho(false);
    from.OpenInMemory();
    to.OpenInMemory();
  }
  void TearDown() override { pel::SetLogEcho(true); }

  // A saved game is one count and three pairs of parallel arrays, names beside values. Nothing
  // here checks that a value array is as long as its name array.
  static void Fill(pel::PrefStore& s, int meat, const Texts& names, const Texts& villagers, const Ints& levels, const Ints& pages) {
    s.SetInt("intMeat", meat);
    SetStringArray("ENUMPARAMETER", names, s);
    SetStringArray("ARRAYPARAMETER", villagers, s);
    SetStringArray("ENUMBUILD", kBuildings, s);
    SetIntArray("INTBUILDFLAG", levels, s);
    SetStringArray("ENUMTUTORIAL", PageNames(), s);
    SetIntArray("INTTUTORIALFLAG", pages, s);
  }
  // A fatal ASSERT needs a void function, so a failed export is recorded as an EXPECT and the test
  // goes on with an empty code.
  std::string Code() {
    std::optional<std::string> code = ExportTransferCode(from);
    EXPECT_TRUE(code.has_value());
    return code.value_or("");
  }

  pel::PrefStore from, to;
  const Ints pages = {0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1};
};

// The two maps can be equal key for key because Fill() writes the names in the order in which the
// import writes them. The third villager is all zeros and must still arrive.
TEST_F(TransferCodeTest, ACodeCarriesTheWholeSavedGameToAnotherStore) {
  Fill(from, 23, kParameters, {"099904490", "012302151", "000000000"}, {0, 2, 1, 3, 1}, pages);
  const std::string code = Code();
  EXPECT_EQ(code.rfind("PEL", 0), 0u);

  const TransferImport result = ImportTransferCode(code, to);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.message, "引き継ぎが完了しました。");
  EXPECT_EQ(to.Values(), from.Values());  // the same bytes, key for key
}

// The stored names are reordered and partly unknown, while the import writes its own fixed order.
// "3057" under Rank, Nothing, Dash, Speed gives Rank 3 and Dash 5, hence "050000300"; the 7 of
// Speed is dropped. In "4x1" the x falls on Nothing and ends as 0. Tower keeps its 2, the 7 of
// Castle goes with its name, and the 40 of FirePlace is held to 9.
TEST_F(TransferCodeTest, DigitsLevelsAndFlagsTravelByTheirStoredNames) {
  from.SetString("intMeat", "12");  // a number kept as text reads as that number
  SetStringArray("ENUMPARAMETER", Texts{"Rank", "Nothing", "Dash", "Speed"}, from);
  SetStringArray("ARRAYPARAMETER", Texts{"3057", "4x1"}, from);
  SetStringArray("ENUMBUILD", Texts{"Tower", "Castle", "FirePlace"}, from);
  SetIntArray("INTBUILDFLAG", {2, 7, 40}, from);
  SetStringArray("ENUMTUTORIAL", Texts{"Hit", "Gone"}, from);
  SetIntArray("INTTUTORIALFLAG", {1, 1}, from);
  ASSERT_TRUE(ImportTransferCode(Code(), to).ok);
  EXPECT_EQ(to.GetInt("intMeat"), 12);
  EXPECT_EQ(GetStringArray("ENUMPARAMETER", to), kParameters);
  EXPECT_EQ(GetStringArray("ARRAYPARAMETER", to), (Texts{"050000300", "010000400"}));
  EXPECT_EQ(GetStringArray("ENUMBUILD", to), kBuildings);
  EXPECT_EQ(GetIntArray("INTBUILDFLAG", to), (Ints{0, 9, 0, 0, 2}));
  Ints hit(16, 0);
  hit[ToInt(EnumTutorial::Hit)] = 1;
  EXPECT_EQ(GetIntArray("INTTUTORIALFLAG", to), hit);
}

TEST_F(TransferCodeTest, AVillageOfEightFitsInAShortCode) {
  Fill(from, 1234, kParameters, Texts(8, "099944499"), {0, 9, 9, 9, 9}, Ints(16, 1));
  const std::string code = Code();
  EXPECT_LE(code.size(), 80u) << code;
  for (char c : code) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
}

TEST_F(TransferCodeTest, SpacesAndLineBreaksInAPastedCodeAreIgnored) {
  Fill(from, 5, kParameters, {"000001000"}, {0, 1, 0, 0, 0}, pages);
  std::string code = Code();
  // The later position is filled first, so both offsets count in the code as it was exported.
  code.insert(10, "\n  ");
  code.insert(4, " ");
  EXPECT_TRUE(ImportTransferCode(" " + code + "\r\n", to).ok);
  EXPECT_EQ(to.GetInt("intMeat"), 5);
}

TEST_F(TransferCodeTest, NoSavedGameGivesNoCode) {
  SetStringArray("ARRAYPARAMETER", Texts{"000001000"}, from);
  EXPECT_FALSE(ExportTransferCode(from).has_value());
}

// The code of a raw block, with a correct check.
std::string Sealed(std::string block) {
  // This is the usual CRC-32 taken bit by bit: all ones at the start, the reflected polynomial,
  // and an inversion at the end. It must match the check that the import computes.
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : block) {
    // Without the cast a negative char would be sign-extended and disturb the upper bits of the
    // sum too.
    crc ^= static_cast<uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc = ~crc;
  // The check goes in lowest byte first, so 0x12345678 is appended as 78 56 34 12.
  for (int i = 0; i < 4; ++i) block += static_cast<char>(crc >> (8 * i) & 0xFF);
  std::string text = pel::Base64Encode(block);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return "PEL" + text;
}

TEST_F(TransferCodeTest, ACodeThatDoesNotDecodeOrFailsItsCheckChangesNothingAndSaysSo) {
  Fill(from, 23, kParameters, {"099904490", "012302151"}, {0, 2, 1, 3, 1}, pages);
  const std::string good = Code();
  Fill(to, 3, kParameters, {"000002030"}, {0, 0, 0, 1, 0}, Ints(16, 0));
  const pel::PrefMap before = to.Values();

  // The rows made with Sealed() carry a correct check, so only the contents of the block can get
  // them refused. Their lengths are given because the literals hold zero bytes, which would
  // otherwise end the string early. The version row is read again below as bad[8], so a new row
  // must not go in before it.
  std::vector<std::pair<std::string, std::string>> bad = {
      {"empty", ""},
      {"not a code", "hello world"},
      {"the prefix alone", "PEL"},
      {"outside the alphabet", "PEL!!!!"},
      {"cut short", good.substr(0, good.size() - 1)},
      {"cut by a byte", good.substr(0, good.size() - 3)},
      {"one more character", good + "A"},
      {"standard Base64", "PEL" + std::string("AQ4A+/==")},
      {"a newer version", Sealed(std::string("\x02\x2e\x00\x05\x00\x00\x00\x00\x00\x10\x00\x00", 12))},
      {"a village larger than its block", Sealed(std::string("\x01\x2e\xc8\x01\x00\x05", 6))},
      {"a digit above 9", Sealed(std::string("\x01\x02\x01\xAF\x00\x00\x00\x00\x05\x00\x00\x00\x00\x00\x10\x00\x00", 17))},
  };
  // Every third character after the prefix is replaced in turn. Choosing between A and B makes
  // sure that the text really differs.
  for (size_t at = 3; at < good.size(); at += 3) {
    std::string changed = good;
    changed[at] = changed[at] == 'A' ? 'B' : 'A';
    bad.emplace_back("character " + std::to_string(at) + " changed", changed);
  }
  for (const auto& [what, code] : bad) {
    SCOPED_TRACE(what);
    const TransferImport result = ImportTransferCode(code, to);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("コード"), std::string::npos) << result.message;
    EXPECT_EQ(to.Values(), before);
  }
  EXPECT_NE(ImportTransferCode(bad[8].second, to).message.find("バージョン"), std::string::npos);
  // A sound code goes in after all that.
  EXPECT_TRUE(ImportTransferCode(good, to).ok);
  EXPECT_EQ(to.GetInt("intMeat"), 23);
}

class TransferGameTest : public testing::GroundWorld {};

TEST_F(TransferGameTest, AVillageMovedByCodeStartsAsItWasLeft) {
  VillageMode& v = Village();
  for (const char* digits : {"012302151", "099904490", "000004070"}) {
    Unit* u = v.PutUnit(v.UnitOriginal);
    for (size_t k = 0; k < 9; ++k) u->ArrayParameter[k] = digits[k] - '0';
    v.SetUnitCommon(u);
  }
  M().intMeat = 8;
  M().CsvSys->ArrayBuildFlag = {0, 1, 2, 0, 1};
  M().SaveSys->Save();
  const std::optional<std::string> code = ExportTransferCode();
  ASSERT_TRUE(code.has_value());

  // The store is opened anew before the import, so that what Start() loads has come through the
  // code.
  pel::Prefs().OpenInMemory();  // another device
  ASSERT_TRUE(ImportTransferCode(*code).ok);
  Start();
  ASSERT_EQ(Village().ListUnit.size(), 3u);
  EXPECT_EQ(GetParameter(Village().ListUnit[1]->ArrayParameter, EnumParameter::Dash), 9);
  EXPECT_EQ(GetParameter(Village().ListUnit[2]->ArrayParameter, EnumParameter::HairStyle), 7);
  EXPECT_EQ(M().intMeat, 8);
  EXPECT_EQ(M().CsvSys->ArrayBuildFlag, (Ints{0, 1, 2, 0, 1}));
}

}  // namespace
}  // namespace game
