// The tables the game ships: complete, readable without a single fault, and with
// numbers the rules can use.
#include <gtest/gtest.h>

#include <string>

#include "engine/text/utf8.h"
#include "game/data/csv_sys.h"
#include "game/ui/text_sys.h"
#include "tests/game/data/csv_fixture.h"

namespace game {
namespace {

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ShippedTables : public CsvFixture {
 protected:
  void SetUp() override {
    CsvFixture::SetUp();
    UseAssetRoot(PELMORA_SOURCE_DIR "/assets");
    // The start-up order.
    sys.SetArrayParameter();
    sys.SetArrayTutorial();
    sys.SetArrayBuild();
    sys.SetArrayAnimal();
    sys.SetArrayRank();
  }
  CsvSys sys;
};

TEST_F(ShippedTables, ReadWithoutAnyFault) { EXPECT_EQ(Lines(), std::vector<std::string>{}); }

TEST_F(ShippedTables, EveryEntryIsFilled) {
  for (EnumParameter p : EnumValues<EnumParameter>()) {
    EXPECT_EQ(sys.ArrayParameterEnum[ToInt(p)], p);
    EXPECT_FALSE(sys.ArrayParameterName[ToInt(p)].empty()) << EnumName(p);
  }
  for (EnumTutorial t : EnumValues<EnumTutorial>()) {
    const int v = ToInt(t);
    EXPECT_EQ(sys.ArrayTutorialEnum[v], t);
    EXPECT_FALSE(sys.ArrayTutorialName[v].empty()) << EnumName(t);
    // Page texts are sentences, so the line-break rule splits them.
    const std::string& text = sys.ArrayTutorialDis[v];
    EXPECT_TRUE(EndsWith(text, "。") || EndsWith(text, "！")) << EnumName(t) << ": " << text;
    EXPECT_EQ(sys.ArrayTutorialFlag[v], 0);
  }
  for (EnumBuild b : EnumValues<EnumBuild>()) {
    const int v = ToInt(b);
    EXPECT_EQ(sys.ArrayBuildEnum[v], b);
    EXPECT_FALSE(sys.ArrayBuildName[v].empty()) << EnumName(b);
    EXPECT_FALSE(sys.ArrayBuildDis1[v].empty()) << EnumName(b);
    EXPECT_FALSE(sys.ArrayBuildDis2[v].empty()) << EnumName(b);
  }
  for (EnumAnimal a : EnumValues<EnumAnimal>()) {
    EXPECT_FALSE(sys.ArrayAnimalName[ToInt(a)].empty()) << EnumName(a);
    const std::string& text = sys.ArrayAnimalDis[ToInt(a)];
    EXPECT_TRUE(EndsWith(text, "。") || EndsWith(text, "！")) << EnumName(a) << ": " << text;
  }
  for (int rank = 0; rank < kRankCount; ++rank) {
    EXPECT_FALSE(sys.ArrayRankName[rank].empty()) << rank;
    EXPECT_FALSE(sys.ArrayRank評価基準[rank].empty()) << rank;
  }
}

TEST_F(ShippedTables, BuildingTextsFillTheirPlaceholders) {
  // The level of each building reads correctly: the fire place counts the protected
  // top positions, the meeting place the villagers per rank, the tower the grounds
  // open, and the training place names the highest rank it trains.
  const auto dis2 = [&](EnumBuild b) { return sys.ArrayBuildDis2[ToInt(b)]; };
  EXPECT_NE(dis2(EnumBuild::FirePlace).find("#INDEX#"), std::string::npos);
  EXPECT_NE(dis2(EnumBuild::MeetingPlace).find("#INDEX+1#"), std::string::npos);
  EXPECT_NE(dis2(EnumBuild::Tower).find("#INDEX+1#"), std::string::npos);
  EXPECT_NE(dis2(EnumBuild::TrainingPlace).find("#RANK#"), std::string::npos);
  EXPECT_EQ(dis2(EnumBuild::TrainingPlace).find("#INDEX"), std::string::npos);
}

TEST_F(ShippedTables, NumbersTheRulesCanUse) {
  for (EnumAnimal a : EnumValues<EnumAnimal>()) {
    const int v = ToInt(a);
    EXPECT_LE(0, sys.ArrayAnimalDash下限[v]) << EnumName(a);
    EXPECT_LE(sys.ArrayAnimalDash下限[v], sys.ArrayAnimalDash上限[v]) << EnumName(a);
    EXPECT_LE(1, sys.ArrayAnimalToughness下限[v]) << EnumName(a);
    EXPECT_LE(sys.ArrayAnimalToughness下限[v], sys.ArrayAnimalToughness上限[v]) << EnumName(a);
  }
  for (EnumBuild b : EnumValues<EnumBuild>()) {
    EXPECT_LE(0, sys.ArrayBuildUnlock[ToInt(b)]);
    EXPECT_LE(sys.ArrayBuildUnlock[ToInt(b)], kBuildLevelMax - 1);
    EXPECT_LE(0, sys.ArrayBuildCost調整[ToInt(b)]);
  }
  // The top level of a building is its unlock level + 1. The tower must open every
  // ground (ground k needs level k - 1), and the training place every rank that a
  // villager can reach (1 to 4).
  const int towerTop = sys.ArrayBuildUnlock[ToInt(EnumBuild::Tower)] + 1;
  EXPECT_GE(towerTop, EnumCount<EnumAnimal>() - 2);
  const int trainingTop = sys.ArrayBuildUnlock[ToInt(EnumBuild::TrainingPlace)] + 1;
  EXPECT_GE(trainingTop, 4);
}

TEST_F(ShippedTables, TutorialSentencesFitOneLineOfThePage) {
  // The page breaks after every sentence and holds six lines of 21 characters; a
  // longer sentence would wrap inside a word.
  constexpr size_t kLineChars = 21, kLines = 6;
  for (EnumTutorial t : EnumValues<EnumTutorial>()) {
    const std::string page = TextSys::Change改行(sys.ArrayTutorialDis[ToInt(t)]);
    size_t lines = 0, start = 0;
    while (start <= page.size()) {
      size_t end = page.find('\n', start);
      if (end == std::string::npos) end = page.size();
      const std::string line = page.substr(start, end - start);
      if (!line.empty()) {
        ++lines;
        EXPECT_LE(pel::DecodeUtf8(line).size(), kLineChars) << EnumName(t) << ": " << line;
      }
      start = end + 1;
    }
    EXPECT_LE(lines, kLines) << EnumName(t);
  }
}

}  // namespace
}  // namespace game
