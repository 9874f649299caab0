// The camera axis, the zoom and the selected hunter, in the running game.
#include "tests/game/hunt/hunt_world.h"

namespace game::testing {
namespace {

class CameraSysTest : public HuntWorld {
 protected:
  // A hunt under way with nobody moving: the mode set, the axis at the origin
  // at scale 1.
  void HuntUnderWay() {
    Camera().SlotEnumMode = EnumMode::Hunt;
    Axis().SetPosition({0, 0, 0});
    Axis().localScale = pel::Vec3::One();
  }
  pel::Transform& Axis() { return *Camera().AxisTransform; }
  static void ExpectNear(pel::Vec3 got, pel::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
  }
};

TEST_F(CameraSysTest, ZoomGrowsWithThePreysDistanceUpToFiveAndLogsTheSquare) {
  Unit* u = Villager("A");
  u->ThisTransform->SetPosition({2, 0, 10});
  Camera().Zoom();
  EXPECT_EQ(Camera().floatZoom, 3) << "no selection";

  Camera().floatZoom = 0;
  Hunt().SlotUnitSelect = pel::RefOf(u);
  Camera().Zoom();
  EXPECT_EQ(Camera().floatZoom, 3) << "no prey";

  struct Case {
    float metres, zoom;
  };
  for (Case c : {Case{20, 5}, Case{10, 2.7f}, Case{5, 1.8f}, Case{0, 1.5f}}) {
    Animal* prey = StillAnimal({2, 0, 10 + c.metres});
    u->SlotAnimal = pel::RefOf(prey);
    pel::DrainLog();
    Camera().Zoom();
    EXPECT_NEAR(Camera().floatZoom, c.zoom, 1e-4f) << c.metres << " m";
    const auto log = pel::DrainLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(std::stof(log[0]), c.metres * c.metres);
  }

  // A prey destroyed under its hunter (carried off by another) counts as none.
  world->scene.Destroy(pel::ObjectOf(u->SlotAnimal.Get()));
  Frames(1);
  pel::DrainLog();
  Camera().Zoom();
  EXPECT_EQ(Camera().floatZoom, 3);
  EXPECT_TRUE(pel::DrainLog().empty());
}

TEST_F(CameraSysTest, AxisGlidesAFractionOfTheWayScaledByTheClockAndClamped) {
  Unit* u = Villager("A");
  u->ThisTransform->SetPosition({6, 0, 12});
  Animal* prey = StillAnimal({-6, 0, 24});
  HuntUnderWay();
  Hunt().SlotUnitSelect = pel::RefOf(u);
  Camera().floatZoom = 4;

  // Towards the hunter while it has no prey: a sixtieth of the way. (The aim
  // is read after the frame: the ground may have lifted the body a little.)
  Frames(1);
  ExpectNear(Axis().position(), u->ThisTransform->position() * (1.0f / 60));
  ExpectNear(Axis().localScale, pel::Vec3::One() + pel::Vec3::One() * (3.0f / 60));

  // Towards the prey once it has one; ten times as far per frame at time scale 10.
  HuntUnderWay();
  u->SlotAnimal = pel::RefOf(prey);
  pel::Time::SetTimeScale(10);
  Frames(1);
  ExpectNear(Axis().position(), prey->ThisTransform->position() * (10.0f / 60));

  // A frame longer than the whole way lands on the aim, never past it.
  world->Frame(0.25f);
  ExpectNear(Axis().position(), prey->ThisTransform->position());
  ExpectNear(Axis().localScale, {4, 4, 4});

  // Standing still while the clock stands.
  HuntUnderWay();
  pel::Time::SetTimeScale(0);
  Frames(10);
  ExpectNear(Axis().position(), {0, 0, 0});
  ExpectNear(Axis().localScale, pel::Vec3::One());

  // No selection in a hunt: the axis stays; the zoom still glides.
  pel::Time::SetTimeScale(1);
  Hunt().SlotUnitSelect = nullptr;
  Frames(1);
  ExpectNear(Axis().position(), {0, 0, 0});
  EXPECT_GT(Axis().localScale.x, 1);

  // In the village, towards its centre.
  Camera().SlotEnumMode = EnumMode::Village;
  Frames(1);
  ExpectNear(Axis().position(), Village().PosVillage * (1.0f / 60));
}

TEST_F(CameraSysTest, SwitchWalksBackwardsThroughTheHuntersAndWraps) {
  Unit* a = Villager("A");
  Unit* b = Villager("B");
  Unit* c = Villager("C");
  Camera().SlotEnumMode = EnumMode::Hunt;
  Camera().SetSelectUnit(b);
  const std::string swich(EnumName(EnumButton::ButtonSwichSelect));
  std::vector<std::string> walked;
  for (int i = 0; i < 3; ++i) {
    Camera().ChageSelectUnit(swich);
    walked.push_back(pel::ObjectOf(Hunt().SlotUnitSelect.Get())->name);
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"A", "C", "B"}));

  Camera().ChageSelectUnit(std::string(EnumName(EnumButton::ButtonOutAnimal)));
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), b) << "another name selects nobody new";

  // The selected hunter made its catch: the last hunter takes over.
  Hunt().ListUnitSuccess.push_back(pel::RefOf(b));
  Camera().ChageSelectUnit(swich);
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), c);
  // One hunter left: it is selected again; none left: the selection stays.
  Hunt().ListUnitSuccess.push_back(pel::RefOf(a));
  Camera().ChageSelectUnit(swich);
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), c);
  Hunt().ListUnitSuccess.push_back(pel::RefOf(c));
  Camera().ChageSelectUnit(swich);
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), c);
}

TEST_F(CameraSysTest, SelectingPointsTheMarkerAndTheGaugeAtTheHunter) {
  Csv().ArrayRankName = {"見習い", "狩人", "熟練", "長老", "英雄"};
  Unit* u = Villager("A", 2);
  Camera().SlotEnumMode = EnumMode::Hunt;
  Camera().SetSelectUnit(u);
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), u);
  EXPECT_EQ(Hunt().FollowSelectUnit->SlotTransformFollow.Get(), u->ThisTransform);
  EXPECT_EQ(Hunt().FollowParameter->SlotTransformFollow.Get(), u->ThisPos頭上);
  EXPECT_EQ(Hunt().FollowParameter->ThisText->Text(), "熟練");
}

// The gauge shows at once what the new hunter's state shows, not what the
// last hunter's state left on it.
struct GaugeCase {
  EnumMove state;
  bool shown;
  float limit;
};
class SwitchedGauge : public CameraSysTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(SwitchedGauge, ShowsTheNewHuntersCurrentState) {
  Unit* a = Villager("A");
  Unit* b = Villager("B");
  SetParameter(b->ArrayParameter, EnumParameter::Discernment, 6);
  Camera().SlotEnumMode = EnumMode::Hunt;
  Camera().SetSelectUnit(a);
  FollowUi& gauge = *Hunt().FollowParameter;
  // What the last hunter's state left: shown, its own limit and progress.
  pel::ObjectOf(&gauge)->SetActive(!GetParam().shown);
  gauge.GaugeLimit->fillAmount = 0.77f;
  gauge.Gauge->fillAmount = 0.55f;

  b->ThisEnumMove = GetParam().state;
  Camera().SetSelectUnit(b);
  EXPECT_EQ(Shown(&gauge), GetParam().shown);
  if (GetParam().shown) {
    EXPECT_NEAR(gauge.GaugeLimit->fillAmount, GetParam().limit, 1e-5f);
    EXPECT_EQ(gauge.Gauge->fillAmount, 0);
  }
}
INSTANTIATE_TEST_SUITE_P(States, SwitchedGauge,
                         ::testing::Values(GaugeCase{EnumMove::Observation, true, 0.4f},
                                           GaugeCase{EnumMove::Chase, true, 0.55f},
                                           GaugeCase{EnumMove::Rest, true, 0.3f},
                                           GaugeCase{EnumMove::Get, false, 0},
                                           GaugeCase{EnumMove::Tween, false, 0},
                                           GaugeCase{EnumMove::Nothing, false, 0}));

TEST_F(CameraSysTest, SwitchingToAHunterWithoutPreyHidesThePreyWidgets) {
  Unit* a = Villager("A");
  Unit* b = Villager("B");
  Animal* prey = StillAnimal({0, 0, 20});
  Camera().SlotEnumMode = EnumMode::Hunt;
  a->SlotAnimal = pel::RefOf(prey);
  Camera().SetSelectUnit(a);
  EXPECT_TRUE(Shown(Hunt().FollowLockAnimal));
  EXPECT_TRUE(Shown(Hunt().FollowLine));
  EXPECT_TRUE(Shown(Hunt().FollowParaAnimal));
  EXPECT_EQ(Hunt().FollowLockAnimal->SlotTransformFollow.Get(), prey->ThisTransform);

  // A direct selection, as a hunt's start makes, as well as the switch.
  Camera().SetSelectUnit(b);
  EXPECT_FALSE(Shown(Hunt().FollowLockAnimal));
  EXPECT_FALSE(Shown(Hunt().FollowLine));
  EXPECT_FALSE(Shown(Hunt().FollowParaAnimal));

  Camera().ChageSelectUnit(std::string(EnumName(EnumButton::ButtonSwichSelect)));
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), a);
  EXPECT_TRUE(Shown(Hunt().FollowLockAnimal));
  Camera().ChageSelectUnit(std::string(EnumName(EnumButton::ButtonSwichSelect)));
  EXPECT_EQ(Hunt().SlotUnitSelect.Get(), b);
  EXPECT_FALSE(Shown(Hunt().FollowLockAnimal));
  EXPECT_FALSE(Shown(Hunt().FollowParaAnimal));
}

}  // namespace
}  // namespace game::testing
