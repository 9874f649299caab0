// The switch to a hunt and the return to the village: who goes where, the
// meat paid out, the hierarchy, evaluation and promotion, the cleared ground.
#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "tests/game/hunt/hunt_world.h"

namespace game::testing {
namespace {

// The tests put villagers on a HuntWorld, switch modes through Camera, and read the state straight
// after the call. Seconds and Frames then run the world on for what comes later: the 1 s move, the
// camera turn, the destroyed objects and the celebration sound.
class ModeSwitchTest : public HuntWorld {
 protected:
  void SetMeetingPlace(int level) { Csv().ArrayBuildFlag[ToInt(EnumBuild::MeetingPlace)] = level; }
  // Out to the ground with everyone, as a chosen ground starts a hunt.
  void StartHunt() {
    Hunt().SetHuntArea(EnumAnimal::DwarfPronghorn);
    Camera().SetHuntMode();
  }
  // A catch as the contact handling books it.
  void Kill(Unit* u) {
    // A villager is listed once per catch, so two kills by the same one give two entries. The meat
    // is counted apart from the list, which lets a test change one without the other.
    Hunt().ListUnitSuccess.push_back(pel::RefOf(u));
    Hunt().intMeatGet += 1;
  }
  // The result is the absolute dot product of two rotations, not an angle: 1 means the same
  // orientation. The absolute value is needed because q and -q describe the same rotation. The
  // 0.9999 used below allows about 1.6 degrees.
  static float AngleTo(const pel::Transform& t, pel::Vec3 euler) {
    return std::fabs(pel::Dot(t.localRotation, pel::Euler(euler.x, euler.y, euler.z)));
  }
};

TEST_F(ModeSwitchTest, HuntSendsEveryoneOutAndFollowsTheTopOfTheHierarchy) {
  // A is created first and has the lowest rank of the three, yet it is the one selected below. The
  // top of the hierarchy is therefore a matter of place in the village, not of rank.
  Unit* units[] = {Villager("A"), Villager("B", 1), Villager("C", 2)};
  for (Unit* u : units) {
    // The table and both flags are set beforehand, so that finding them cleared after the switch
    // proves that the switch did it.
    Text().SetTable(u);
    u->bool敵対行動済 = true;
    u->boolTraining済 = true;
  }
  StartHunt();
  EXPECT_EQ(Camera().SlotEnumMode, EnumMode::Hunt);
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), units[0]);
  EXPECT_TRUE(Shown(Hunt().FollowSelectUnit));
  EXPECT_TRUE(Shown(Hunt().ButtonSwichSelect));
  EXPECT_TRUE(Hunt().CanvasHunt->activeSelf());
  EXPECT_FALSE(Village().CanvasVillage->activeSelf());
  EXPECT_FALSE(Village().TransformAreaVillage->activeSelf());
  EXPECT_TRUE(Village().ListTableUnit.empty());
  EXPECT_TRUE(Queued("狩りを開始！"));
  EXPECT_FALSE(Enabled(Hunt().ButtonStopHunt));
  for (Unit* u : units) {
    EXPECT_EQ(u->ThisEnumMove, EnumMove::Tween);
    EXPECT_FALSE(u->bool敵対行動済);
    EXPECT_FALSE(u->boolTraining済);
    EXPECT_FALSE(u->SlotTable);
  }
  Seconds(0.6f);
  EXPECT_GT(AngleTo(*Camera().AxisTransform, {20, 1, 0}), 0.9999f);
  // After the 1 s move every villager stands on the hunters' line.
  Seconds(0.6f);
  // By now 1.2 s have passed, so the move is over. The hunters' line spans x from -10 to 10 and z
  // from 9 to 10, with 0.01 to spare for rounding.
  for (Unit* u : units) {
    const pel::Vec3 at = u->ThisTransform->position();
    EXPECT_GE(at.x, -10.01f);
    EXPECT_LE(at.x, 10.01f);
    EXPECT_GE(at.z, 8.99f);
    EXPECT_LE(at.z, 10.01f);
    EXPECT_NE(u->ThisEnumMove, EnumMove::Tween);
  }
}

TEST_F(ModeSwitchTest, ALoneHunterHasNoSwitchButton) {
  Villager("A");
  StartHunt();
  EXPECT_FALSE(Shown(Hunt().ButtonSwichSelect));
}

TEST_F(ModeSwitchTest, ReturnRestoresTheVillageAndClearsTheGround) {
  Unit* a = Villager("A", 1);
  Unit* b = Villager("B", 2);
  StartHunt();
  Animal* prey = Hunt().ListAnimal[0].Get();
  // The target, the ignore list and the footprint are filled by hand, so the checks for emptiness
  // after the return have something to clear.
  a->SlotAnimal = pel::RefOf(prey);
  Hunt().ListAnimalIgnore.push_back(pel::RefOf(prey));
  FollowWorld* foot = pel::Clone(Hunt().FollowLockAnimal, nullptr);
  ASSERT_NE(foot, nullptr);
  Hunt().ListAnimalFoot.push_back(pel::RefOf(foot));
  // The references are copied because the return empties ListAnimal, and without the copy nothing
  // would be left to show whether the animals themselves were destroyed.
  std::vector<pel::Ref<Animal>> animals = Hunt().ListAnimal;
  for (Unit* u : {a, b}) {
    // Colliders off, time scale 10 and zoom 5 all differ from what the return must leave behind:
    // colliders on, scale 1 and zoom 3.
    u->ThisCollider->SetEnabled(false);
    u->ThisColliderHit->SetEnabled(false);
  }
  pel::Time::SetTimeScale(10);
  Camera().floatZoom = 5;

  Camera().SetVillageMode();
  EXPECT_EQ(pel::Time::timeScale(), 1);
  EXPECT_EQ(Camera().floatZoom, 3);
  EXPECT_EQ(Camera().SlotEnumMode, EnumMode::Village);
  EXPECT_FALSE(Hunt().SlotUnitSelect);
  EXPECT_FALSE(Shown(Hunt().FollowSelectUnit));
  EXPECT_FALSE(Shown(Hunt().FollowParameter));
  EXPECT_FALSE(Shown(Hunt().ButtonSwichSelect));
  EXPECT_TRUE(Village().CanvasVillage->activeSelf());
  EXPECT_FALSE(Hunt().CanvasHunt->activeSelf());
  EXPECT_TRUE(Village().TransformAreaVillage->activeSelf());
  EXPECT_TRUE(Queued("村へ帰還"));
  EXPECT_TRUE(Hunt().ListAnimal.empty());
  EXPECT_TRUE(Hunt().ListAnimalIgnore.empty());
  EXPECT_TRUE(Hunt().ListAnimalFoot.empty());
  for (Unit* u : {a, b}) {
    EXPECT_FALSE(u->SlotAnimal);
    EXPECT_EQ(u->ThisEnumMove, EnumMove::Tween);
  }
  // The lists are empty at once, but the animals and the footprint are checked for destruction
  // only after a frame has run.
  Frames(1);
  for (const pel::Ref<Animal>& r : animals) EXPECT_FALSE(r) << "every animal destroyed";
  EXPECT_EQ(pel::ObjectOf(foot), nullptr);
  Seconds(0.6f);
  EXPECT_GT(AngleTo(*Camera().AxisTransform, {20, 180, 0}), 0.9999f);
  // Home after the 1 s move, on the line z = 0, touching things again.
  Seconds(0.6f);
  for (Unit* u : {a, b}) {
    const pel::Vec3 at = u->ThisTransform->position();
    EXPECT_GE(at.x, -10.01f);
    EXPECT_LE(at.x, 10.01f);
    EXPECT_NEAR(at.z, 0, 0.5f);
    EXPECT_TRUE(u->ThisCollider->enabled());
    EXPECT_TRUE(u->ThisColliderHit->enabled());
  }
}

TEST_F(ModeSwitchTest, ReturnPaysOutTheCatchOnlyWhenThereIsOne) {
  Unit* a = Villager("A", 2);
  M().intMeat = 12;
  StartHunt();
  Kill(a);
  Kill(a);
  // The amount is set apart from the two catches to show what is paid: 12 + 3 = 15, not 12 + 2.
  // The counter must then drop to 0, or the next return would pay the same meat again.
  Hunt().intMeatGet = 3;
  Camera().SetVillageMode();
  EXPECT_EQ(M().intMeat, 15);
  EXPECT_EQ(M().NumMeat->Text(), "15");
  EXPECT_EQ(Hunt().intMeatGet, 0);

  M().NumMeat->SetText("15");
  // The text cannot show whether the label was written again, since it would read 15 either way.
  // The revision can.
  const int revision = M().NumMeat->TextRevision();
  StartHunt();
  Camera().SetVillageMode();
  EXPECT_EQ(M().intMeat, 15);
  EXPECT_EQ(M().NumMeat->TextRevision(), revision) << "no catch, no new label";
}

// One villager judged on the return, beside others that caught nothing.
struct Judged {
  const char* what;
  // The level sets how many villagers may hold a rank: one at level 0, two at level 1, as the
  // cases below show.
  int meetingPlace;
  int rank, evaluation;
  bool kill;
  std::vector<int> otherRanks;  // villagers without a catch (evaluation 0)
  int wantRank, wantEvaluation;
  // An empty text means that the villager gets no notice.
  const char* wantNotice;
};
class Judgement : public ModeSwitchTest, public ::testing::WithParamInterface<Judged> {};

TEST_P(Judgement, RankEvaluationAndNotice) {
  const Judged& c = GetParam();
  SetMeetingPlace(c.meetingPlace);
  Unit* u = Villager("Judged", c.rank, c.evaluation);
  // The others are created after the judged villager and so stand below it. They matter by the
  // ranks they occupy.
  for (size_t i = 0; i < c.otherRanks.size(); ++i) Villager("Other" + std::to_string(i), c.otherRanks[i]);
  StartHunt();
  if (c.kill) Kill(u);
  Camera().SetVillageMode();
  EXPECT_EQ(Param(u, EnumParameter::Rank), c.wantRank);
  EXPECT_EQ(Param(u, EnumParameter::Evaluation), c.wantEvaluation);
  EXPECT_EQ(Notice(u), c.wantNotice);
  EXPECT_TRUE(Hunt().ListUnitSuccess.empty());
  // The std::string makes this a comparison of the text; two const char pointers would be compared
  // by address. A promotion must also show in the villager's table row, as the new rank's name and
  // the place counted from 1.
  if (std::string(c.wantNotice) == "昇格！") {
    const Table* row = u->SlotTable.Get();
    EXPECT_EQ(row->ThisName->Text(), Csv().ArrayRankName[c.wantRank]);
    EXPECT_EQ(row->ThisNum->Text(), std::to_string(Village().IndexOf(u) + 1));
  }
}
// A catch adds 1 to the evaluation, and a promotion sets it back to 0: rank 2 at 8 reaches 9 and
// becomes rank 3, while 3 only reaches 4. If the next rank is full, the villager keeps the 9 and
// waits. A newcomer gains 1 just for coming along, and with a kill is judged again at rank 1: 0 to
// 1 to 2, or stuck at rank 1 with evaluation 1 when rank 2 is full. Rank 4 is the top and gains
// nothing. Without a catch rank 3 loses 1, not below 0, and rank 2 loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Returns, Judgement,
    ::testing::Values(
        Judged{"newcomer without a catch", 0, 0, 0, false, {}, 1, 0, "昇格！"},
        Judged{"newcomer with a kill, twice judged", 0, 0, 0, true, {}, 2, 0, "昇格！"},
        Judged{"newcomer with a kill, rank 2 full", 0, 0, 0, true, {2}, 1, 1, "昇格待ち"},
        Judged{"rank 1 with a kill", 0, 1, 0, true, {}, 2, 0, "昇格！"},
        Judged{"rank 2 at 8 with a kill, room", 0, 2, 8, true, {}, 3, 0, "昇格！"},
        Judged{"rank 2 at 8 with a kill, rank 3 full", 0, 2, 8, true, {3}, 2, 9, "昇格待ち"},
        Judged{"rank 2 at 3 with a kill", 0, 2, 3, true, {}, 2, 4, "獲物獲得！"},
        Judged{"rank 3 at 9 with a kill, two per rank", 1, 3, 9, true, {4}, 4, 0, "昇格！"},
        Judged{"rank 4 with a kill", 0, 4, 0, true, {}, 4, 0, "獲物獲得！"},
        Judged{"rank 3 without a catch", 0, 3, 5, false, {}, 3, 4, "評価DOWN"},
        Judged{"rank 3 at 0 without a catch", 0, 3, 0, false, {}, 3, 0, ""},
        Judged{"rank 2 without a catch", 0, 2, 5, false, {}, 2, 5, ""}),
    [](const ::testing::TestParamInfo<Judged>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ModeSwitchTest, OfTwoNewcomersOnOnePlaceTheFirstIsPromotedAndTheSecondWaits) {
  SetMeetingPlace(0);
  Unit* first = Villager("First");
  Unit* second = Villager("Second");
  StartHunt();
  Camera().SetVillageMode();
  EXPECT_EQ(Param(first, EnumParameter::Rank), 1);
  EXPECT_EQ(Notice(first), "昇格！");
  // First's promotion counts before Second is judged. With one place per rank, Second finds rank 1
  // taken and keeps its evaluation of 1.
  EXPECT_EQ(Param(second, EnumParameter::Rank), 0);
  EXPECT_EQ(Param(second, EnumParameter::Evaluation), 1);
  EXPECT_EQ(Notice(second), "昇格待ち");
}

TEST_F(ModeSwitchTest, SuccessfulRankedHuntersRiseOnePlaceOneAfterAnother) {
  SetMeetingPlace(9);
  Unit* a = Villager("A", 1);
  Villager("B", 1);
  Unit* c = Villager("C", 2);
  Unit* d = Villager("D", 2);
  Unit* e = Villager("E", 0);
  StartHunt();
  // A at the top stays; C then D move up past B; the newcomer E stays.
  for (Unit* u : {a, c, d, e}) Kill(u);
  // From A, B, C, D, E the move of C gives A, C, B, D, E, and that of D gives A, C, D, B, E. The
  // order matters: with D first, C and D would only swap places twice and B would stay second.
  Camera().SetVillageMode();
  EXPECT_EQ(Names(Village().ListUnit), (std::vector<std::string>{"A", "C", "D", "B", "E"}));
}

TEST_F(ModeSwitchTest, CelebrationTwoSecondsAfterAReturnWithSuccessesOnly) {
  const std::string clip = Village().ClipCelebration->name;
  Villager("Ranked", 2);
  StartHunt();
  Camera().SetVillageMode();
  Seconds(3);
  EXPECT_FALSE(Heard(clip)) << "nobody succeeded";

  Villager("Newcomer");
  StartHunt();
  world->soundsPlayed.clear();
  Camera().SetVillageMode();
  // Checks at 1.8 s and 2.2 s enclose the two-second delay from both sides.
  Seconds(1.8f);
  EXPECT_FALSE(Heard(clip));
  // A newcomer is a success without a catch, so the return celebrates.
  Seconds(0.4f);
  EXPECT_TRUE(Heard(clip));
}

TEST_F(ModeSwitchTest, TheEntryAtStartUpSortsAndPromotesNobody) {
  Unit* newcomer = Villager("Newcomer");
  Unit* elder = Villager("Elder", 3, 5);
  // This flag marks the entry as the one at start-up. On a return from a hunt the newcomer would
  // rise to rank 1 and the elder's evaluation would fall from 5 to 4.
  M().boolGameStart = false;
  Text().ListStringResult.clear();
  world->soundsPlayed.clear();
  Camera().SetVillageMode();
  EXPECT_EQ(Camera().SlotEnumMode, EnumMode::Village);
  EXPECT_EQ(Camera().floatZoom, 3);
  EXPECT_EQ(Param(newcomer, EnumParameter::Rank), 0);
  EXPECT_EQ(Param(newcomer, EnumParameter::Evaluation), 0);
  EXPECT_EQ(Param(elder, EnumParameter::Evaluation), 5);
  EXPECT_TRUE(Hunt().ListUnitSuccess.empty());
  EXPECT_TRUE(Hunt().ListUnitFalse.empty());
  EXPECT_FALSE(Queued("村へ帰還"));
  // The wait runs past the two seconds after which a celebration would sound.
  Seconds(2.5f);
  EXPECT_FALSE(Heard(Village().ClipCelebration->name));
}

}  // namespace
}  // namespace game::testing
