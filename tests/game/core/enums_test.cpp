/*
 * Checks the enumerations and the helpers that turn their members into names and numbers and back.
 * One template walks a table of expected names and values and sends each entry through the value
 * list, the name, the parse and the conversion from a number, so the helpers must agree with each
 * other as well as with the table. The other tests cover refused names, numbers outside the range,
 * and use in constant expressions.
 */
#include "game/core/enums.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace game {
namespace {

using Members = std::vector<std::pair<std::string_view, int>>;

// Every documented member, in order: the names are stored in saves and tables,
// so a misspelt or shifted name is a real fault.
template <class E>
void ExpectMembers(const Members& members) {
  // Stops here on a wrong count, as the loop below indexes values by the position in members and
  // could run past its end.
  ASSERT_EQ(EnumCount<E>(), static_cast<int>(members.size()));
  const auto values = EnumValues<E>();
  for (size_t i = 0; i < members.size(); ++i) {
    const auto& [name, value] = members[i];
    SCOPED_TRACE(std::string(name));
    // Ties the position in the table to the number written there: the third entry of EnumMove,
    // Observation, must come out as 2.
    EXPECT_EQ(ToInt(values[i]), value) << "values ascend from 0 without gaps";
    EXPECT_EQ(EnumName(static_cast<E>(value)), name);
    // Has to be an assertion that returns, since the next line dereferences the result.
    ASSERT_TRUE(EnumParse<E>(name).has_value());
    EXPECT_EQ(ToInt(*EnumParse<E>(name)), value);
    EXPECT_TRUE(EnumIsDefined<E>(name));
    EXPECT_EQ(EnumFromInt<E>(value), static_cast<E>(value));
  }
}

TEST(Enums, MembersNamesAndValues) {
  ExpectMembers<EnumMode>({{"Hunt", 0}, {"Village", 1}});
  ExpectMembers<EnumMove>({{"Nothing", 0},
                           {"Tween", 1},
                           {"Observation", 2},
                           {"Chase", 3},
                           {"Rest", 4},
                           {"Get", 5},
                           {"GoVillage", 6},
                           {"Free", 7},
                           {"Conversation", 8},
                           {"Caution", 9},
                           {"Death", 10}});
  ExpectMembers<EnumParameter>({{"Nothing", 0},
                                {"Dash", 1},
                                {"Discernment", 2},
                                {"Stamina", 3},
                                {"Toughness", 4},
                                {"Compatibility", 5},
                                {"Rank", 6},
                                {"HairStyle", 7},
                                {"Evaluation", 8}});
  ExpectMembers<EnumAnimal>({{"Nothing", 0}, {"DwarfPronghorn", 1}, {"Rabbit", 2}, {"AncientBison", 3}});
  ExpectMembers<EnumBuild>(
      {{"Nothing", 0}, {"FirePlace", 1}, {"TrainingPlace", 2}, {"MeetingPlace", 3}, {"Tower", 4}});
  ExpectMembers<EnumTutorial>({{"Nothing", 0},
                               {"Start", 1},
                               {"AddUnit", 2},
                               {"HuntMode", 3},
                               {"Build", 4},
                               {"ParameterDiscernment", 5},
                               {"ParameterStamina", 6},
                               {"Caution", 7},
                               {"ParameterStaminaAnimal", 8},
                               {"Fatigue", 9},
                               {"LockAnimal", 10},
                               {"Hit", 11},
                               {"Get", 12},
                               {"Conversation", 13},
                               {"Exile", 14},
                               {"DownHierarchy", 15}});
  ExpectMembers<EnumButton>({{"Nothing", 0},
                             {"ButtonSwichSelect", 1},
                             {"ButtonAddUnit", 2},
                             {"ButtonBuild", 3},
                             {"ButtonHunt", 4},
                             {"ButtonCloseTableCommon", 5},
                             {"ButtonStopHunt", 6},
                             {"ButtonSelectUnit", 7},
                             {"ButtonOutAnimal", 8},
                             {"ButtonTutorial", 9},
                             {"ButtonTest", 10}});
}

TEST(Enums, NonMembersAreRefused) {
  // Wrong case, stray spaces, a member of another enumeration, a prefix, nothing at all.
  const std::string_view refused[] = {"nothing", "NOTHING", "firePlace", " Tower", "Tower ", "Rabbit",
                                      "Fire",    "",        "Tower\n",   "Place"};
  // Matching is exact: one space or line end beside Tower is enough to refuse it, and Rabbit, a
  // real name elsewhere, is refused because EnumBuild has no such member.
  for (std::string_view name : refused) {
    EXPECT_FALSE(EnumParse<EnumBuild>(name).has_value()) << "'" << name << "'";
    EXPECT_FALSE(EnumIsDefined<EnumBuild>(name)) << "'" << name << "'";
  }
  EXPECT_FALSE(EnumIsDefined<EnumAnimal>("rabbit"));
  EXPECT_TRUE(EnumIsDefined<EnumAnimal>("Rabbit"));
}

TEST(Enums, ValuesOutsideTheRangeNameNothing) {
  // EnumBuild runs from 0 to 4, so 5 and -1 are the first numbers past each end. The name lookup
  // answers with an empty text there, and the conversion with no value.
  EXPECT_EQ(EnumName(static_cast<EnumBuild>(5)), "");
  EXPECT_EQ(EnumName(static_cast<EnumBuild>(-1)), "");
  EXPECT_FALSE(EnumFromInt<EnumBuild>(5).has_value());
  EXPECT_FALSE(EnumFromInt<EnumBuild>(-1).has_value());
  EXPECT_EQ(EnumFromInt<EnumBuild>(4), EnumBuild::Tower);
}

TEST(Enums, CountsSizeArraysAtCompileTime) {
  std::array<int32_t, EnumCount<EnumParameter>()> parameters{};
  std::array<int32_t, EnumCount<EnumTutorial>()> flags{};
  // The counts include the Nothing member at 0: EnumParameter has the values 0 to 8, so an array
  // indexed by value needs 9 places.
  static_assert(parameters.size() == 9);
  static_assert(flags.size() == 16);
  static_assert(EnumCount<EnumBuild>() == 5 && EnumCount<EnumAnimal>() == 4);
  static_assert(EnumValues<EnumAnimal>().back() == EnumAnimal::AncientBison);
  static_assert(EnumParse<EnumMove>("Death") == EnumMove::Death);
  // Evaluation is 8, the last valid index of the 9, so the write must show up in back().
  parameters[ToInt(EnumParameter::Evaluation)] = 1;
  EXPECT_EQ(parameters.back(), 1);
  EXPECT_EQ(flags.front(), 0);
}

}  // namespace
}  // namespace game
