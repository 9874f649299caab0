// The village's population and hierarchy in the running game: recruiting,
// the footer's gates and pages, who may talk to whom, the hostile act with
// its exile or push down, and the separator line.
#include "tests/game/village/village_world.h"

namespace game::testing {
namespace {

using VillageModeTest = VillageWorld;

TEST_F(VillageModeTest, ARecruitIsAFreshNewcomerAtTheBottomWithOneStyleOfHair) {
  // Takes index 0 and the name Unit1, so the first recruit stands at index 1 as Unit2.
  Villager(2);
  // Temperament, hair, check time and position may differ from one recruit to the next, so their
  // ranges are checked over twenty of them.
  for (int i = 0; i < 20; ++i) {
    Unit* u = Village().SetUnitNew();
    EXPECT_EQ(Village().IndexOf(u), i + 1);
    EXPECT_EQ(Name(u), "Unit" + std::to_string(i + 2));
    ASSERT_EQ(u->ArrayParameter.size(), static_cast<size_t>(EnumCount<EnumParameter>()));
    for (EnumParameter p : {EnumParameter::Dash, EnumParameter::Discernment, EnumParameter::Stamina,
                            EnumParameter::Toughness, EnumParameter::Rank, EnumParameter::Evaluation})
      EXPECT_EQ(Param(u, p), 0) << EnumName(p);
    EXPECT_GE(Param(u, EnumParameter::Compatibility), 0);
    EXPECT_LE(Param(u, EnumParameter::Compatibility), 4);
    const int style = Param(u, EnumParameter::HairStyle);
    ASSERT_GE(style, 0);
    ASSERT_LT(style, static_cast<int>(u->ArrayRendererHair.size()));
    EXPECT_EQ(u->ThisEnumMove, EnumMove::GoVillage);
    EXPECT_GE(u->floatTimeCheck, 5);
    EXPECT_LE(u->floatTimeCheck, 7);
    const pel::Vec3 at = pel::ObjectOf(u)->transform.localPosition;
    EXPECT_LE(std::fabs(at.x), 10);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(at.z, 0);
  }
  Frames(1);  // the other hair models go at the end of the frame
  for (const auto& r : Village().ListUnit) {
    int left = 0;
    // A reference to a destroyed object reads as false, so this counts the hair models still
    // there.
    for (const auto& hair : r->ArrayRendererHair) left += hair ? 1 : 0;
    EXPECT_EQ(left, 1);
    // The model left must be the one the HairStyle parameter points at, or the look would not
    // match the stored value.
    EXPECT_TRUE(r->ArrayRendererHair[static_cast<size_t>(Param(r.Get(), EnumParameter::HairStyle))]);
  }
  EXPECT_FALSE(Shown(Village().UnitOriginal)) << "the template stays hidden";
}

// Villagers by rank, the meat, the meeting place's level and whether the Build page was seen go
// in; the three flags are the buttons expected to be enabled.
struct FooterCase {
  const char* what;
  std::vector<int> ranks;
  int meat;
  int meetingPlace;
  bool buildSeen;
  bool add, build, hunt;
  std::vector<EnumTutorial> pages;  // requested, in order
};

TEST_F(VillageModeTest, FooterFollowsMeatVillagersAndTheSameRankLimitAndAsksForItsPagesInOrder) {
  using T = EnumTutorial;
  // Recruiting needs meat and room among the newcomers: the limit is the meeting place's level +
  // 1, so one newcomer fills it at level 0 and leaves a place at level 1. Building needs two
  // villagers, and meat as long as its page is unseen. Hunting needs one villager. An enabled
  // button asks for its page unless that page was seen, in the order AddUnit, Build, HuntMode.
  const FooterCase cases[] = {
      {"a new game", {}, 1, 0, false, true, false, false, {T::AddUnit}},
      {"no meat, no recruit", {}, 0, 0, false, false, false, false, {}},
      {"one newcomer fills rank 0 at level 0", {0}, 9, 0, false, false, false, true, {T::HuntMode}},
      {"the meeting place makes room", {0}, 9, 1, false, true, false, true, {T::AddUnit, T::HuntMode}},
      {"two villagers and meat", {1, 1}, 1, 0, false, true, true, true, {T::AddUnit, T::Build, T::HuntMode}},
      {"building needs meat until its page was seen", {1, 1}, 0, 0, false, false, false, true, {T::HuntMode}},
      {"then it stays open at 0 meat", {1, 1}, 0, 0, true, false, true, true, {T::HuntMode}},
      {"a seen page is not asked for again", {1, 2}, 3, 0, true, true, true, true, {T::AddUnit, T::HuntMode}},
  };
  for (const FooterCase& c : cases) {
    for (int rank : c.ranks) Villager(rank);
    SetMeat(c.meat);
    SetLevel(EnumBuild::MeetingPlace, c.meetingPlace);
    // All flags go back to 0, because a page opened by the case before would count as seen and not
    // be asked for again.
    std::fill(Csv().ArrayTutorialFlag.begin(), Csv().ArrayTutorialFlag.end(), 0);
    Csv().ArrayTutorialFlag[ToInt(T::Build)] = c.buildSeen ? 1 : 0;
    // The first page requested opens; the flags of the others stay 0.
    Tutorial().ListEnumTutorial.clear();

    Village().CheckFooterVillage();
    EXPECT_EQ(Enabled(Village().ButtonAddUnit), c.add) << c.what;
    EXPECT_EQ(Enabled(Village().ButtonBuild), c.build) << c.what;
    EXPECT_EQ(Enabled(Village().ButtonHunt), c.hunt) << c.what;
    EXPECT_EQ(Pages(), c.pages) << c.what;
    // Each button is logged once per call, enabled or not, and in the same order. Reading the log
    // also empties it for the next case.
    EXPECT_EQ(pel::DrainLog(), (std::vector<std::string>{"ButtonAddUnit", "ButtonBuild", "ButtonHunt"})) << c.what;

    Village().ListUnit.clear();
  }
}

TEST_F(VillageModeTest, CountsAndTheNonNewcomersInHierarchyOrder) {
  Unit* a = Villager(2);
  Villager(0);
  Unit* c = Villager(1);
  Villager(0);
  Unit* e = Villager(1);
  EXPECT_EQ(Village().CountUnitRank(0), 2);
  EXPECT_EQ(Village().CountUnitRank(1), 2);
  EXPECT_EQ(Village().CountUnitRank(3), 0);
  // Leaves out the rank 0 villagers and keeps the others in the order of the village list.
  std::vector<pel::Ref<Unit>> ranked = Village().ListUnitNotNewFace();
  ASSERT_EQ(ranked.size(), 3u);
  EXPECT_EQ(ranked[0].Get(), a);
  EXPECT_EQ(ranked[1].Get(), c);
  EXPECT_EQ(ranked[2].Get(), e);
  SetLevel(EnumBuild::MeetingPlace, 3);
  // Always one more than the level: 3 gives 4.
  EXPECT_EQ(Village().int同格Limit(), 4);
  // The index counts newcomers too: this villager is second among the ranked but third in the
  // village. A null villager gives -1.
  EXPECT_EQ(Village().IndexOf(c), 2);
  EXPECT_EQ(Village().IndexOf(nullptr), -1);
}

// Five villagers; each case changes one thing and asks whether `self` (whose
// touch zone was entered) may talk with `other`.
struct TalkCase {
  const char* what;
  // Indices into `ranks` and `groups`, counted from the top of the hierarchy; `groups` holds each
  // villager's temperament.
  int self, other;
  std::vector<int> ranks, groups;
  std::vector<int> talking;  // indices already in Conversation
  bool selfHostile;
  bool allowed;
};

TEST_F(VillageModeTest, ConversationRuleRunsItsTestsInOrder) {
  const std::vector<int> ranks = {4, 3, 2, 2, 1};
  // Five different temperaments, so the rule for equal ones cannot decide and the case has to be
  // settled by rank and neighbours.
  const std::vector<int> mixed = {0, 1, 2, 3, 4};
  // The order shows where two tests disagree. The first two cases have equal temperaments and are
  // still refused, so talking and newcomer come earlier. The fourth is asked from below by one who
  // was already hostile and is allowed, so equal temperament comes before the rules for threats.
  // For threats the neighbours of the threatened matter: with index 2 threatened, talk at 1 or 3
  // blocks it, but with index 3, the second last, talk at 4 does not.
  const TalkCase cases[] = {
      {"either talking already", 0, 1, ranks, {0, 0, 0, 0, 0}, {1}, false, false},
      {"a newcomer never talks", 0, 1, {4, 0, 2, 2, 1}, {0, 0, 0, 0, 0}, {}, false, false},
      {"same temperament, from above", 0, 3, ranks, {0, 1, 1, 0, 1}, {}, false, true},
      {"same temperament, from below and lower rank", 3, 0, ranks, {0, 1, 1, 0, 1}, {}, true, true},
      {"a higher villager threatens a lower one", 0, 2, ranks, mixed, {}, false, true},
      {"once per hunt", 0, 2, ranks, mixed, {}, true, false},
      {"from below", 2, 0, ranks, mixed, {}, false, false},
      {"not of a higher rank", 2, 3, ranks, mixed, {}, false, false},
      {"the one above the threatened is talking", 0, 2, ranks, mixed, {1}, false, false},
      {"the one below is talking", 0, 2, ranks, mixed, {3}, false, false},
      {"the one below the second last is not looked at", 0, 3, ranks, mixed, {4}, false, true},
      {"the last one has nobody below", 0, 4, ranks, mixed, {}, false, true},
  };
  for (const TalkCase& c : cases) {
    std::vector<Unit*> u;
    for (size_t i = 0; i < c.ranks.size(); ++i) u.push_back(Villager(c.ranks[i], c.groups[i]));
    // Set directly, so no villager needs a partner for this state.
    for (int i : c.talking) u[static_cast<size_t>(i)]->ThisEnumMove = EnumMove::Conversation;
    u[static_cast<size_t>(c.self)]->bool敵対行動済 = c.selfHostile;
    EXPECT_EQ(Village().CheckConversation(u[static_cast<size_t>(c.self)], u[static_cast<size_t>(c.other)]), c.allowed)
        << c.what;
    // Emptied so that the indices of the next case start at 0 again.
    Village().ListUnit.clear();
  }
}

// Three ranked villagers above a newcomer, each of another temperament; the
// top one and the third quarrel.
class HostileActTest : public VillageWorld {
 protected:
  HostileActTest() {
    // Gives ranks 3, 2 and 1 with temperaments 0, 1 and 2, named Unit1 to Unit3 from the top; the
    // newcomer below them is Unit4.
    for (int i = 0; i < 3; ++i) ranked.push_back(Villager(3 - i, i));
    newcomer = Villager(0, 4);
    RebuildTable();
    // Both pages count as unseen from here, so a test can tell by the page requested which of the
    // two outcomes took place.
    Unsee(EnumTutorial::Exile);
    Unsee(EnumTutorial::DownHierarchy);
    // Empties the log, so its first entry in a test comes from the quarrel.
    pel::DrainLog();
  }
  // Puts both into the middle of a talk with each other and ends it at once, without waiting for
  // its time to run out. The call is made on the lower one, so the game has to work out by itself
  // who threatens whom. `higher` must stand above `lower` in the village.
  void Quarrel(Unit* higher, Unit* lower) {
    higher->SlotUnit = pel::RefOf(lower);
    lower->SlotUnit = pel::RefOf(higher);
    higher->ThisEnumMove = lower->ThisEnumMove = EnumMove::Conversation;
    Village().Check敵対行動(lower);  // either may run out of time first
  }
  std::vector<Unit*> ranked;
  Unit* newcomer = nullptr;
};

TEST_F(HostileActTest, TheLowestNonNewcomerIsExiledAndGoneTwoAndAHalfRealSecondsLater) {
  Unit* top = ranked[0];
  Unit* lowest = ranked[2];
  // Fetched before the quarrel, because the villager is destroyed later while its row stays in the
  // table.
  Table* row = lowest->SlotTable.Get();
  pel::Time::SetTimeScale(0);  // real time: the exile does not wait for the game clock
  Quarrel(top, lowest);

  // The log must name the pair from the side the call came from, although it is the other one who
  // threatens.
  EXPECT_EQ(pel::PeekLog().front(), "Unit3/Unit1") << "the one whose time ran out first";
  EXPECT_EQ(Hierarchy(), (std::vector<std::string>{"Unit1", "Unit2", "Unit4"}));
  EXPECT_EQ(Pages(), std::vector<EnumTutorial>{EnumTutorial::Exile});
  EXPECT_EQ(row->ThisNum->Text(), "-");
  EXPECT_EQ(row->ThisNotice->Text(), "追放");
  EXPECT_FALSE(row->ThisRamp->enabled);
  EXPECT_FALSE(Shown(row->ThisButton));
  EXPECT_TRUE(top->bool敵対行動済);
  EXPECT_FALSE(lowest->bool敵対行動済);
  EXPECT_FALSE(top->SlotUnit);
  EXPECT_FALSE(lowest->SlotUnit);
  EXPECT_EQ(Param(lowest, EnumParameter::Rank), 1) << "an exile is never a newcomer";

  pel::Ref<Unit> gone = pel::RefOf(lowest);
  // The waits bracket the two and a half seconds: at 2.4 the villager still exists, at 2.6 it is
  // gone.
  Seconds(2.4f);
  EXPECT_TRUE(gone) << "it walks away first";
  EXPECT_FALSE(Queued("見習いを村から追放"));
  Seconds(0.2f);
  EXPECT_FALSE(gone) << "destroyed";
  EXPECT_TRUE(Queued("見習いを村から追放"));
  EXPECT_TRUE(Has(Sounds(), "TutorialNew"));
  EXPECT_TRUE(Shown(row->ThisBack));
  EXPECT_EQ(row->ThisBack->color, (pel::Color{0, 0, 0, 1}));
  // Three villagers are left in the village at this point, against four rows.
  EXPECT_EQ(Village().ListTableUnit.size(), 4u) << "the blacked-out row stays until the table is rebuilt";
}

struct FireCase {
  int fire;
  int higher;  // index of the one threatening the lowest ranked villager
  bool exiled;
};

class FirePlaceTest : public HostileActTest, public ::testing::WithParamInterface<FireCase> {};

// The fire place guards the lowest ranked villager against the topmost villagers, as many as its
// level. At level 1 a threat from index 0 is stopped and one from index 1 is not; at level 2 index
// 1 is stopped as well.
TEST_P(FirePlaceTest, ProtectsFromAboveOnly) {
  const FireCase& c = GetParam();
  SetLevel(EnumBuild::FirePlace, c.fire);
  Unit* higher = ranked[static_cast<size_t>(c.higher)];
  Quarrel(higher, ranked[2]);
  EXPECT_EQ(Village().ListUnit.size(), c.exiled ? 3u : 4u);
  EXPECT_EQ(Notice(higher), c.exiled ? "" : "追放しない");
  EXPECT_EQ(Pages(), c.exiled ? std::vector<EnumTutorial>{EnumTutorial::Exile} : std::vector<EnumTutorial>{});
  EXPECT_TRUE(higher->bool敵対行動済) << "protected or not, it has threatened";
  // Holds for both outcomes: the threatener goes back to village life whether or not the exile
  // took place.
  EXPECT_EQ(higher->ThisEnumMove, EnumMove::GoVillage);
  Frames(1);
  EXPECT_TRUE(Has(Sounds(), "VoiceAnger"));
}

// Neighbouring cases differ in one number: the second and third only in who threatens, the third
// and fourth only in the level. The first shows that level 0 guards against nobody.
INSTANTIATE_TEST_SUITE_P(Levels, FirePlaceTest,
                         ::testing::Values(FireCase{0, 0, true}, FireCase{1, 0, false}, FireCase{1, 1, true},
                                           FireCase{2, 1, false}));

TEST_F(HostileActTest, AnExileLeavesTheFooterAtOnceAndStillEndsWhenTheTableIsGone) {
  // Two villagers: after the exile one is left and building is closed.
  Village().ListUnit.erase(Village().ListUnit.begin() + 1);
  // Takes the newcomer off the end after the second villager was removed, which leaves the first
  // and the third.
  Village().ListUnit.pop_back();
  SetMeat(3);
  Village().CheckFooterVillage();
  ASSERT_TRUE(Enabled(Village().ButtonBuild));
  Unit* lowest = ranked[2];
  pel::Ref<Unit> gone = pel::RefOf(lowest);
  Quarrel(ranked[0], lowest);
  // One villager is too few to build, even with 3 meat in store, while hunting needs no more than
  // one. The footer is checked before any time passes, so it cannot wait for the villager to be
  // destroyed.
  EXPECT_FALSE(Enabled(Village().ButtonBuild));
  EXPECT_TRUE(Enabled(Village().ButtonHunt));

  // The exile is still running and its row is now gone, so its last step has to manage without
  // one.
  Text().OutTable();  // a hunt begins before the exile ends
  Seconds(2.6f);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(Queued("見習いを村から追放"));
}

TEST_F(HostileActTest, AQuarrelAboveTheLowestPushesTheLowerOneDownAndSwapsTheRows) {
  Unit* top = ranked[0];
  Unit* second = ranked[1];
  Unit* third = ranked[2];
  // An old notice is planted on the villager about to move up, so that its removal can be seen.
  third->SlotTable->ThisNotice->SetText("地位DOWN");
  Table* secondRow = second->SlotTable.Get();
  // Remembered before the swap: the row itself must move down one place among its siblings, not
  // just change its number.
  const int before = pel::ObjectOf(secondRow)->transform.GetSiblingIndex();
  Quarrel(top, second);

  EXPECT_EQ(Hierarchy(), (std::vector<std::string>{"Unit1", "Unit3", "Unit2", "Unit4"}));
  EXPECT_EQ(Number(third), "2");
  EXPECT_EQ(Number(second), "3");
  EXPECT_EQ(Notice(second), "地位DOWN");
  EXPECT_EQ(Notice(third), "") << "the one moving up loses its old notice";
  EXPECT_EQ(pel::ObjectOf(secondRow)->transform.GetSiblingIndex(), before + 1);
  EXPECT_EQ(Village().ListTableUnit[2].Get(), secondRow) << "the rows in table order";
  // The page tells the two outcomes apart: a push down asks for DownHierarchy alone and nobody is
  // exiled.
  EXPECT_EQ(Pages(), std::vector<EnumTutorial>{EnumTutorial::DownHierarchy});
  EXPECT_TRUE(top->bool敵対行動済);
  EXPECT_EQ(Village().ListUnit.size(), 4u);
}

TEST_F(VillageModeTest, TheLineSitsUnderTheLastProtectedRowWhileSomebodyIsBelowIt) {
  struct Case {
    int fire, villagers;
    int under;  // the row index it sits under, -1 for hidden
  };
  // With level f the line sits under row f - 1, provided somebody comes after it: level 1 with two
  // villagers gives row 0, level 2 with three gives row 1. With as many villagers as levels nobody
  // is below, and level 0 has no protected row. The last case follows shown ones, so the line must
  // also be hidden again.
  for (Case c : {Case{0, 3, -1}, Case{1, 1, -1}, Case{1, 2, 0}, Case{2, 3, 1}, Case{3, 3, -1}}) {
    Village().ListUnit.clear();
    for (int i = 0; i < c.villagers; ++i) Villager(1);
    SetLevel(EnumBuild::FirePlace, c.fire);
    // The line is placed when the table is built, so villagers and level have to be set first.
    RebuildTable();
    pel::RectTransform* line = Village().RectTableUnitLine;
    EXPECT_EQ(line->gameObject().activeSelf(), c.under >= 0) << c.fire << "/" << c.villagers;
    if (c.under < 0) continue;
    Table* row = Village().ListUnit[static_cast<size_t>(c.under)]->SlotTable.Get();
    // The line is made a child of the row, so it moves along with it; the offsets below place it
    // relative to that parent.
    EXPECT_EQ(line->gameObject().parentObject(), pel::ObjectOf(row));
    EXPECT_EQ(line->offsetMin().y, -12.5f);
    EXPECT_EQ(line->offsetMax().y, 0);
  }
}

}  // namespace
}  // namespace game::testing
