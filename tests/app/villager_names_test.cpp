// Villager names found by the monkey's invariant: a name tells one villager.
#include "tests/game/village/village_world.h"

namespace game::testing {
namespace {

using VillagerNamesTest = VillageWorld;

// Unit2 leaves a village of three; the next recruit is the third in the list,
// and "Unit3" is still worn by the old third villager.
TEST_F(VillagerNamesTest, ARecruitAfterAnExileTakesTheNextFreeNumber) {
  Unit* first = Village().SetUnitNew();
  Unit* second = Village().SetUnitNew();
  Unit* third = Village().SetUnitNew();
  ASSERT_EQ(Hierarchy(), (std::vector<std::string>{"Unit1", "Unit2", "Unit3"}));
  Village().RemoveUnit(second);
  Frames(2);
  Unit* fourth = Village().SetUnitNew();
  EXPECT_EQ(Name(first), "Unit1");
  EXPECT_EQ(Name(third), "Unit3");
  EXPECT_EQ(Name(fourth), "Unit4");
  // Without a clash the name stays the position.
  Village().RemoveUnit(fourth);
  Frames(2);
  EXPECT_EQ(Name(Village().SetUnitNew()), "Unit4") << "Unit3 is still taken";
  Village().RemoveUnit(third);
  Frames(2);
  EXPECT_EQ(Name(Village().SetUnitNew()), "Unit3");
}

}  // namespace
}  // namespace game::testing
