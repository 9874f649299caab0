#include "engine/anim/ik_rig.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_pass.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/pose_math.h"
#include "engine/loop/loop.h"
#include "tests/engine/anim/tiny_rigs.h"

namespace pel {
namespace {

float AngleDeg(Vec3 a, Vec3 b) { return std::acos(Clamp(Dot(a.Normalized(), b.Normalized()), -1, 1)) * kRad2Deg; }

struct IKRigTest : ::testing::Test {
  Scene scene;
  test::TinyHuman human{scene};
  IKRig* ik = nullptr;
  void SetUp() override {
    ik = human.object->AddComponent<IKRig>();
    ik->Bind(human.rig);
  }
  Transform* hand(Side s) { return human.rig.arm(s).hand; }
  Vec3 face() { return human.rig.head->rotation() * human.rig.rest.headForward; }
  // Something a poser would do between frames: write an animated arm pose.
  void PoseArms(float swing) {
    human.rig.arms[0].upperArm->localRotation = Euler(swing, 0, 0);
    human.rig.arms[1].upperArm->localRotation = Euler(-swing, 0, 0);
  }
};

TEST_F(IKRigTest, HandGoalIsReachedAndTheOtherHandKeepsItsAnimation) {
  PoseArms(20);
  Vec3 leftBefore = hand(Side::Left)->position();
  Vec3 goal{0.3f, 1.9f, 0.2f};  // overhead, as when carrying meat
  ik->SetIKPositionWeight(IKGoal::RightHand, 1);
  ik->SetIKPosition(IKGoal::RightHand, goal);
  ik->Solve();
  EXPECT_LT(Distance(hand(Side::Right)->position(), goal), 1e-3f);
  EXPECT_LT(Distance(hand(Side::Left)->position(), leftBefore), 1e-6f);
}

TEST_F(IKRigTest, GoalsLastOnePassAndNeverPileUp) {
  PoseArms(20);
  Vec3 animated = hand(Side::Right)->position();
  Vec3 goal{0.3f, 1.9f, 0.2f};
  for (int frame = 0; frame < 3; ++frame) {  // a disabled animator: nothing re-poses the arms
    ik->SetIKPositionWeight(IKGoal::RightHand, 0.5f);
    ik->SetIKPosition(IKGoal::RightHand, goal);
    ik->Solve();
    EXPECT_LT(Distance(hand(Side::Right)->position(), Lerp(animated, goal, 0.5f)), 1e-3f) << frame;
  }
  ik->Solve();  // no goal this pass
  EXPECT_LT(Distance(hand(Side::Right)->position(), animated), 1e-5f);

  PoseArms(-30);  // a poser wrote a new pose: IK starts from that one
  Vec3 newAnimated = hand(Side::Right)->position();
  ik->Solve();
  EXPECT_LT(Distance(hand(Side::Right)->position(), newAnimated), 1e-6f);

  // Goals again after passes without any: IK starts from the pose the arm holds now.
  for (int frame = 0; frame < 2; ++frame) {
    ik->SetIKPositionWeight(IKGoal::RightHand, 0.5f);
    ik->SetIKPosition(IKGoal::RightHand, goal);
    ik->Solve();
    EXPECT_LT(Distance(hand(Side::Right)->position(), Lerp(newAnimated, goal, 0.5f)), 1e-3f) << frame;
  }
}

TEST_F(IKRigTest, HandTakesTheGoalRotationByItsWeight) {
  Quat goal = Euler(30, 60, 0);
  ik->SetIKPositionWeight(IKGoal::LeftHand, 1);
  ik->SetIKRotationWeight(IKGoal::LeftHand, 1);
  ik->SetIKPosition(IKGoal::LeftHand, {-0.3f, 1.8f, 0.3f});
  ik->SetIKRotation(IKGoal::LeftHand, goal);
  ik->Solve();
  EXPECT_LT(Angle(hand(Side::Left)->rotation(), goal), 0.1f);
}

struct LookCase {
  Vec3 target;
  float body, head, clamp;
  float faceOff;    // expected degrees between the face and the target after
  float spineTurn;  // expected degrees the chest turned (-1: don't care)
};

TEST_F(IKRigTest, LookAtTurnsChestAndHeadWithinTheClamp) {
  // The head is at (0, 1.7, 0) facing +z.
  const LookCase cases[] = {
      {{1.2f, 1.7f, 2.0f}, 0.25f, 0.75f, 0.5f, 0, -1},    // 31° to the right
      {{0, 2.9f, 1.0f}, 0.25f, 0.75f, 0.5f, 0, -1},       // 50° up
      {{0, 1.7f, -2.0f}, 0.25f, 0.75f, 0.5f, 90, -1},     // straight behind: 90° at most
      {{2.0f, 1.7f, -2.0f}, 0.25f, 0.75f, 0.5f, 45, -1},  // 135° away
      {{2.0f, 1.7f, 2.0f}, 0, 1, 0.5f, 0, 0},             // the head alone
      {{2.0f, 1.7f, 2.0f}, 0.25f, 0.75f, 1.0f, 45, 0},    // fully clamped: nothing moves
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
    human.rig.spine->localRotation = human.rig.rest.bones[kSpine];
    human.rig.head->localRotation = human.rig.rest.bones[kHead];
    Quat spineBefore = human.rig.spine->rotation();
    ik->SetLookAtWeight(1, c.body, c.head, 0, c.clamp);
    ik->SetLookAtPosition(c.target);
    ik->Solve();
    Vec3 toTarget = c.target - human.rig.head->position();
    EXPECT_NEAR(AngleDeg(face(), toTarget), c.faceOff, 1.5f);
    if (c.spineTurn >= 0) {
      EXPECT_NEAR(Angle(spineBefore, human.rig.spine->rotation()), c.spineTurn, 0.1f);
    }
  }
}

TEST_F(IKRigTest, LookAtWeightScalesTheTurn) {
  ik->SetLookAtWeight(0.5f, 0, 1, 0, 0);
  ik->SetLookAtPosition({2.0f, 1.7f, 2.0f});  // 45° to the right
  ik->Solve();
  EXPECT_NEAR(AngleDeg(face(), Vec3{0, 0, 1}), 22.5f, 0.5f);
  EXPECT_GT(face().x, 0) << "towards the target's side";
}

// A game component that sets the hand goal in the IK hook, as the villager's
// IK controller does, and one that reads the hand in the late hook. The goal
// moves every frame, so a solve a frame late would miss it.
struct HandGoalSetter {
  Vec3 goal;
  int frames = 0;
  void IK() {
    goal = Vec3{0.35f, 1.95f, 0.15f} + Vec3{0, 0, 0.01f} * static_cast<float>(++frames % 10);
    IKRig* ik = ObjectOf(this)->GetComponent<IKRig>();
    ik->SetIKPositionWeight(IKGoal::RightHand, 1);
    ik->SetIKPosition(IKGoal::RightHand, goal);
  }
};
struct HandReader {
  Transform* hand = nullptr;
  Vec3 seen;
  void Late() { seen = hand->position(); }
};

TEST(AnimationPass, PosesThenGameIKHooksThenSolveThenLateHooks) {
  Scene scene;
  scene.MakeCurrent();
  Loop loop(scene);
  InstallAnimation(loop);
  scene.OnIK(&HandGoalSetter::IK);
  scene.OnLate(&HandReader::Late);

  // The late reader is made first, so creation order alone would run it early.
  GameObject* watcher = scene.CreateObject("Watcher");
  HandReader* reader = watcher->AddComponent<HandReader>();
  test::TinyHuman human(scene);
  Animator* animator = human.object->AddComponent<Animator>();
  human.object->AddComponent<HumanoidPoser>()->Bind(human.rig, *animator);
  HandGoalSetter* setter = human.object->AddComponent<HandGoalSetter>();
  human.object->AddComponent<IKRig>()->Bind(human.rig);
  reader->hand = human.rig.arms[1].hand;

  animator->SetBool(AnimParam::kMove, true);
  for (int frame = 0; frame < 30; ++frame) {
    loop.Frame(1.0f / 60);
    ASSERT_LT(Distance(reader->seen, setter->goal), 1e-3f) << "frame " << frame;
  }
  // Without goals the walk swings the hand again.
  scene.DestroyComponent(setter);
  loop.Frame(1.0f / 60);
  Vec3 a = reader->seen;
  for (int frame = 0; frame < 10; ++frame) loop.Frame(1.0f / 60);
  EXPECT_GT(Distance(a, reader->seen), 1e-3f);
  EXPECT_GT(Distance(reader->seen, Vec3{0.35f, 1.95f, 0.15f}), 0.2f);
}

// A frame nobody draws calls no IK hook, and goals set anyway outside a hook
// last only that pass: they are never solved on a later drawn frame, even
// when a copy of the rig holding goals came and went meanwhile.
TEST(AnimationPass, AFrameNobodyDrawsRunsNoIKHookAndDropsTheGoalsSetOutsideOne) {
  Scene scene;
  scene.MakeCurrent();
  Loop loop(scene);
  InstallAnimation(loop);
  scene.OnIK(&HandGoalSetter::IK);
  // Two walkers side by side in step; only the first is given goals.
  test::TinyHuman given(scene, "Given"), plain(scene, "Plain");
  IKRig* rigs[2] = {};
  for (test::TinyHuman* h : {&given, &plain}) {
    Animator* animator = h->object->AddComponent<Animator>();
    h->object->AddComponent<HumanoidPoser>()->Bind(h->rig, *animator);
    animator->SetBool(AnimParam::kMove, true);
    rigs[h == &plain] = h->object->AddComponent<IKRig>();
    rigs[h == &plain]->Bind(h->rig);
  }
  HandGoalSetter* setter = given.object->AddComponent<HandGoalSetter>();

  loop.drawsFrames = false;
  for (int frame = 0; frame < 3; ++frame) loop.Frame(1.0f / 60);
  EXPECT_EQ(setter->frames, 0) << "an IK hook ran on a frame nobody draws";

  scene.DestroyComponent(setter);
  loop.Frame(1.0f / 60);
  rigs[0]->SetIKPositionWeight(IKGoal::RightHand, 1);
  rigs[0]->SetIKPosition(IKGoal::RightHand, {0.3f, 1.9f, 0.2f});
  { IKRig copy = *rigs[0]; }
  loop.Frame(1.0f / 60);
  loop.drawsFrames = true;
  loop.Frame(1.0f / 60);
  for (int side = 0; side < 2; ++side) {
    const HumanoidRig::Arm &a = given.rig.arms[side], &b = plain.rig.arms[side];
    for (auto [x, y] : {std::pair{a.upperArm, b.upperArm}, {a.forearm, b.forearm}, {a.hand, b.hand}})
      EXPECT_EQ(x->localRotation, y->localRotation) << "side " << side;
  }
}

}  // namespace
}  // namespace pel
