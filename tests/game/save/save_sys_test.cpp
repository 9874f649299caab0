// Saving and loading the whole game through the start-up: the round trip, the
// villagers' digits by their stored names, and damaged stores that load their
// usable part with one log line per fault.
#include "game/save/save_sys.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/store/pref_backend.h"
#include "game/save/pref_array.h"
#include "tests/game/animals/ground_world.h"

namespace game::testing {
namespace {

using Texts = std::vector<std::string>;
// The position of a name is the slot its digit belongs to. In "000002030" the 2 is Compatibility
// and the 3 is HairStyle.
const Texts kNames = {"Nothing", "Dash", "Discernment", "Stamina", "Toughness", "Compatibility", "Rank", "HairStyle", "Evaluation"};

// The tests fill the process-wide store, either through Save or directly with Store, then call
// Start to load it and compare the village, the meat and the "Load: " lines. Villagers are written
// as digit strings, one digit per slot, so stored and loaded ones compare as text.
class SaveTest : public GroundWorld {
 protected:
  // A villager at the bottom of the hierarchy with these digits, slot 0 first.
  Unit* Recruit(const std::string& digits) {
    VillageMode& v = Village();
    Unit* u = v.PutUnit(v.UnitOriginal);
    // A text shorter than the slots leaves the remaining ones as PutUnit made them.
    for (size_t k = 0; k < digits.size(); ++k) u->ArrayParameter[k] = digits[k] - '0';
    v.SetUnitCommon(u);
    return u;
  }
  static std::string Digits(const Unit* u) {
    std::string s;
    for (EnumParameter p : EnumValues<EnumParameter>()) s += std::to_string(GetParameter(u->ArrayParameter, p));
    return s;
  }
  // The order is that of ListUnit, so comparing the result also checks the hierarchy.
  std::vector<std::string> Villagers() {
    std::vector<std::string> out;
    for (const auto& r : Village().ListUnit) out.push_back(Digits(r.Get()));
    return out;
  }
  // Stores a game as an older or damaged build could have left it.
  static void Store(int meat, const Texts& names, const Texts& villagers) {
    // Writing the keys directly allows contents that Save would not produce, such as missing names
    // or short villagers. Buildings and tutorial pages are left alone.
    pel::Prefs().SetInt("intMeat", meat);
    SetStringArray("ENUMPARAMETER", names);
    SetStringArray("ARRAYPARAMETER", villagers);
  }
  // The loader's lines since the last call.
  static std::vector<std::string> LoadLines() {
    std::vector<std::string> out;
    // Draining takes the whole log, so lines without the "Load: " prefix are dropped here as well.
    for (const std::string& line : pel::DrainLog())
      if (line.rfind("Load: ", 0) == 0) out.push_back(line);
    return out;
  }
  static int LinesAbout(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(what) != std::string::npos;
    return n;
  }
};

TEST_F(SaveTest, SaveThenLoadBringsBackMeatVillagersInOrderBuildingsAndPages) {
  M().intMeat = 17;
  const std::vector<std::string> villagers = {"099904490", "012302151", "000000000", "050003329"};
  for (const std::string& v : villagers) Recruit(v);
  CsvSys& csv = *M().CsvSys;
  csv.ArrayBuildFlag = {0, 2, 1, 3, 1};
  // A mixed pattern, with 0 at index 0 and at the multiples of 3 from 6 on, so that shifted or
  // reordered flags would not pass for the right ones.
  for (size_t i = 0; i < csv.ArrayTutorialFlag.size(); ++i) csv.ArrayTutorialFlag[i] = i % 3 != 0 || i == 3;
  csv.ArrayTutorialFlag[ToInt(EnumTutorial::Start)] = 1;
  // This is a copy, so the comparison after Start does not depend on the table it came from.
  const std::vector<int32_t> pages = csv.ArrayTutorialFlag;
  M().SaveSys->Save();
  EXPECT_EQ(GetStringArray("ARRAYPARAMETER"), villagers);
  EXPECT_EQ(GetStringArray("ENUMPARAMETER"), kNames);

  Start();
  EXPECT_TRUE(LoadLines().empty());
  EXPECT_EQ(M().intMeat, 17);
  EXPECT_EQ(Villagers(), villagers);
  EXPECT_EQ(M().CsvSys->ArrayBuildFlag, (std::vector<int32_t>{0, 2, 1, 3, 1}));
  EXPECT_EQ(M().CsvSys->ArrayTutorialFlag, pages);
}

TEST_F(SaveTest, AnEmptyVillageSavesAnEmptyArrayAndLoadsNoVillager) {
  // The amount must be above 0: an empty village with no meat is given 1 on loading, which would
  // hide the stored value.
  M().intMeat = 4;
  M().SaveSys->Save();
  EXPECT_EQ(pel::Prefs().GetString("ARRAYPARAMETER"), "Aw==|");
  Start();
  EXPECT_TRUE(Village().ListUnit.empty());
  EXPECT_EQ(M().intMeat, 4);
}

TEST_F(SaveTest, EachStoredDigitGoesIntoTheSlotOfItsStoredName) {
  struct Case {
    const char* what;
    Texts names;
    std::string text;
    std::string digits;  // the villager's slots, Nothing first
    int lines;
  };
  // Digits follow their names, not their positions. With "Nothing, Dash, Rank" the text "052" puts
  // 5 into Dash and 2 into Rank, and the unnamed slots stay 0. With "Nothing, Speed, Dash" the 7
  // of "079" has no slot and is dropped, while the 9 still reaches Dash.
  const Case cases[] = {
      {"reversed", {"Evaluation", "HairStyle", "Rank", "Compatibility", "Toughness", "Stamina", "Discernment", "Dash", "Nothing"},
       "134003210", "012300431", 0},
      {"an older, shorter list", {"Nothing", "Dash", "Rank"}, "052", "050000200", 0},
      {"a name that is no member", {"Nothing", "Speed", "Dash"}, "079", "090000000", 1},
      {"more names than members", {"Nothing", "Dash", "Discernment", "Stamina", "Toughness", "Compatibility", "Rank", "HairStyle",
                                   "Evaluation", "Luck"},
       "0123021517", "012302151", 1},
      {"no names at all", {}, "", "000000000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same villager is stored twice to show that a fault in the names is logged once, not
    // again for each villager.
    Store(3, c.names, {c.text, c.text});
    Start();
    EXPECT_EQ(Villagers(), (std::vector<std::string>{c.digits, c.digits}));
    EXPECT_EQ(static_cast<int>(LoadLines().size()), c.lines);
  }
}

TEST_F(SaveTest, DamagedVillagerTextsLoadTheirUsablePartWithOneLineEach) {
  struct Entry {
    std::string text;
    std::string digits;
    int lines;
  };
  // Values above 4 in Compatibility and Rank are cut to 4, with a line for each. In the last entry
  // the first 9 belongs to Nothing and reads back as 0 without a line, the two cut values and the
  // missing Evaluation give three lines, and the other digits are kept.
  const Entry entries[] = {
      {"000002030", "000002030", 0},   // sound
      {"00000203", "000002030", 1},    // short: Evaluation stays 0
      {"0000020315", "000002031", 1},  // long: the rest is ignored
      {"01x002030", "010002030", 1},   // not a digit: that slot stays 0
      {"000009030", "000004030", 1},   // Compatibility above 4
      {"000000730", "000000430", 1},   // Rank above 4
      {"", "000000000", 1},
      {"99999999", "099994490", 3},    // short, Compatibility 9 and Rank 9
  };
  Texts stored;
  for (const Entry& e : entries) stored.push_back(e.text);
  Store(2, kNames, stored);
  Start();
  const std::vector<std::string> lines = LoadLines();
  ASSERT_EQ(Village().ListUnit.size(), std::size(entries));
  for (size_t i = 0; i < std::size(entries); ++i) {
    SCOPED_TRACE("villager " + std::to_string(i) + " \"" + entries[i].text + "\"");
    EXPECT_EQ(Digits(Village().ListUnit[i].Get()), entries[i].digits);
    // The space after the number keeps "villager 1 " from also matching a villager 10.
    EXPECT_EQ(LinesAbout(lines, "villager " + std::to_string(i) + " "), entries[i].lines);
  }
  EXPECT_EQ(M().intMeat, 2);
}

TEST_F(SaveTest, AHairStyleBeyondTheHairModelsTakesTheLastOne) {
  Store(2, kNames, {"000000080", "000000020"});
  // With four hair models the last index is 3, so the stored 8 becomes 3 and the 2 is left as it
  // is. Only the changed one is logged.
  Village().UnitOriginal->ArrayRendererHair.resize(4);
  pel::DrainLog();
  M().SaveSys->LoadUnit();
  EXPECT_EQ(Villagers(), (std::vector<std::string>{"000000030", "000000020"}));
  const std::vector<std::string> lines = LoadLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("HairStyle 8"), std::string::npos) << lines[0];
}

TEST_F(SaveTest, StoredMeatThatIsNoIntIsLoggedAndAnEmptyPoorVillageGetsItsFirstMeat) {
  struct Case {
    const char* what;
    bool asText;
    int number;
    std::string text;
    bool villager;
    int meat;
    int lines;
  };
  // Text is read as a number where possible but still logged: "12" gives 12, a word gives 0, and a
  // number beyond 32 bits gives the largest int. After that, a village with nobody and no meat
  // above 0 gets 1, with a line of its own. A word with nobody there therefore gives two lines,
  // while a villager keeps the 0 as it is.
  const Case cases[] = {
      {"five", false, 5, "", false, 5, 0},
      {"none, with a villager", false, 0, "", true, 0, 0},
      {"none and nobody", false, 0, "", false, 1, 1},
      {"in debt and nobody", false, -3, "", false, 1, 1},
      {"a number as text", true, 0, "12", true, 12, 1},
      {"a word", true, 0, "abc", true, 0, 1},
      {"a word and nobody", true, 0, "abc", false, 1, 2},
      {"beyond 32 bits", true, 0, "99999999999", true, 2147483647, 1},
      {"damaged bytes", true, 0, "\xff\x01\"", true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store(0, kNames, c.villager ? Texts{"000001000"} : Texts{});
    // This replaces the 0 that Store has just written, with a text or an int under the same key.
    if (c.asText) pel::Prefs().SetString("intMeat", c.text);
    else pel::Prefs().SetInt("intMeat", c.number);
    Start();
    EXPECT_EQ(M().intMeat, c.meat);
    const std::vector<std::string> lines = LoadLines();
    EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << (lines.empty() ? "" : lines[0]);
    for (const std::string& line : lines)  // a damaged value cannot garble the log
      for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << line;
  }
}

TEST_F(SaveTest, BuildingLevelsLoadByNameWithinTheirRange) {
  Store(1, kNames, {"000001000"});
  SetStringArray("ENUMBUILD", Texts{"Tower", "Castle", "FirePlace", "TrainingPlace", "MeetingPlace"});
  // There are five names but four levels, so MeetingPlace has none and stays 0. Tower takes 2, the
  // 5 goes with the unknown Castle, and 12 and -1 are brought into the range 0 to 9. The result is
  // in the order of the enum, not of the stored names.
  SetIntArray("INTBUILDFLAG", {2, 5, 12, -1});
  Start();
  EXPECT_EQ(M().CsvSys->ArrayBuildFlag, (std::vector<int32_t>{0, 9, 0, 0, 2}));
  const std::vector<std::string> lines = LoadLines();
  EXPECT_EQ(lines.size(), 4u);  // the pairs, Castle, and two levels out of range
  EXPECT_EQ(LinesAbout(lines, "Castle"), 1);
  EXPECT_EQ(LinesAbout(lines, "FirePlace level 12"), 1);
  EXPECT_EQ(LinesAbout(lines, "TrainingPlace level -1"), 1);
}

TEST_F(SaveTest, SavedNamesAreTheMembersOfEachIndexWhateverTheTableHolds) {
  CsvSys& csv = *M().CsvSys;
  // A misspelt key in a table row leaves its entry at Nothing.
  csv.ArrayBuildEnum[2] = EnumBuild::Nothing;
  csv.ArrayTutorialEnum[5] = EnumTutorial::Nothing;
  // Index 2 is TrainingPlace. If Save took its name from the table, the level 4 would be stored
  // under Nothing and would not come back to that building.
  csv.ArrayBuildFlag = {0, 1, 4, 0, 2};
  M().SaveSys->Save();
  EXPECT_EQ(GetStringArray("ENUMBUILD"), (Texts{"Nothing", "FirePlace", "TrainingPlace", "MeetingPlace", "Tower"}));
  const Texts pages = GetStringArray("ENUMTUTORIAL");
  ASSERT_EQ(pages.size(), static_cast<size_t>(EnumCount<EnumTutorial>()));
  EXPECT_EQ(pages[5], "ParameterDiscernment");
  Start();
  EXPECT_EQ(M().CsvSys->ArrayBuildFlag[ToInt(EnumBuild::TrainingPlace)], 4);
}

TEST_F(SaveTest, ASaveTheStoreRefusesToWriteIsLogged) {
  // The test keeps its own pointer to the memory behind the backend, so it can count the writes
  // and make them fail while the store is using it.
  auto memory = std::make_shared<pel::MemoryPrefs>();
  pel::Prefs().Open(pel::MemoryPrefBackend(memory));
  pel::DrainLog();
  M().SaveSys->Save();
  // One Save sets several keys but reaches the backend as a single write.
  EXPECT_EQ(memory->writes, 1);
  for (const std::string& line : pel::DrainLog()) EXPECT_EQ(line.find("Save:"), std::string::npos) << line;

  memory->failWrites = true;
  M().intMeat = 9;
  M().SaveSys->Save();
  int refused = 0;
  // Adding the comparison counts the matching lines; the refused save must be reported exactly
  // once.
  for (const std::string& line : pel::DrainLog()) refused += line.rfind("Save:", 0) == 0;
  EXPECT_EQ(refused, 1);
  // The store is shared by the whole process, so the failing backend must not stay in place for
  // later tests.
  pel::Prefs().OpenInMemory();
}

}  // namespace
}  // namespace game::testing
