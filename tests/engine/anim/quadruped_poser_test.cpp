/*
 * Steps a quadruped poser by hand on a tiny animal and checks the bone positions it writes. Each
 * test sets flags or triggers on the Animator, and Run then calls the controller and writePose
 * once per frame, with no Loop involved. Poser state carries over between Run calls, so the order
 * of flag changes and runs within a test matters.
 */
#include "engine/anim/quadruped_poser.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "tests/engine/anim/tiny_rigs.h"

namespace pel {
namespace {

constexpr float kFrame = 1.0f / 60;

struct Animal : ::testing::Test {
  Scene scene;
  test::TinyAnimal animal{scene};
  Animator* animator = animal.object->AddComponent<Animator>();
  QuadrupedPoser* poser = animal.object->AddComponent<QuadrupedPoser>();
  void SetUp() override { poser->Bind(animal.rig, *animator); }
  void Run(float seconds) {
    // The margin absorbs rounding in the summed t, which could otherwise add a step. Run(kFrame)
    // makes exactly one step: t = 0 passes and t = kFrame does not.
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) {
      animator->controller(*animator, kFrame);
      animator->writePose(*animator);
    }
  }
  std::vector<Vec3> Snapshot() {
    std::vector<Vec3> out;
    // Bones the rig lacks are skipped, so an index into the result counts the bones present and
    // need not equal b. Two snapshots of one rig still line up.
    for (int b = 0; b < kQuadBoneCount; ++b)
      if (Transform* t = animal.rig.Bone(b)) out.push_back(t->position());
    return out;
  }
};

TEST_F(Animal, WalksGallopsAndStands) {
  // The cases run in order on one poser, so each also tests the change from the layer before. Dash
  // without move must still give the dash layer.
  struct { bool move, dash; QuadrupedPoser::Layer layer; } cases[] = {
      {false, false, QuadrupedPoser::kIdle},
      {true, false, QuadrupedPoser::kWalk},
      {true, true, QuadrupedPoser::kDash},
      {false, true, QuadrupedPoser::kDash},
  };
  for (const auto& c : cases) {
    animator->SetBool(AnimParam::kMove, c.move);
    animator->SetBool(AnimParam::kDash, c.dash);
    // Long enough for the fade from the previous layer to end, since a share of 1 is expected
    // next.
    Run(0.3f);
    EXPECT_FLOAT_EQ(poser->Share(c.layer), 1.0f) << c.layer;
    // The legs move through a stride.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
      Run(kFrame);
      float z = animal.rig.legs[kFrontLeft].foot->position().z;
      lowest = std::min(lowest, z);
      highest = std::max(highest, z);
    }
    if (c.layer == QuadrupedPoser::kIdle) EXPECT_LT(highest - lowest, 0.02f);
    else EXPECT_GT(highest - lowest, 0.1f) << c.layer;
  }
}

TEST_F(Animal, ActionHopsOnceAndIsConsumed) {
  animator->SetTrigger(AnimParam::kAction);
  float top = 0;
  int frames = 0;
  for (int i = 0; i < 90; ++i) {
    Run(kFrame);
    top = std::max(top, animal.rig.root->localPosition.y);
    // Adds 1 for each frame spent hopping, so frames * kFrame is the hop's length in seconds.
    frames += poser->hopping();
  }
  EXPECT_FALSE(animator->HasTrigger(AnimParam::kAction));
  EXPECT_GT(top, 0.15f) << "off the ground by a good part of its height";
  EXPECT_NEAR(frames * kFrame, QuadrupedPoser::kHopSeconds, 2 * kFrame);
  EXPECT_NEAR(animal.rig.root->localPosition.y, 0.0f, 0.02f);
}

TEST_F(Animal, FallsOntoItsSideAndStaysWhateverElseIsSet) {
  animator->SetBool(AnimParam::kMove, true);
  animator->SetBool(AnimParam::kDash, true);
  Run(0.5f);
  // As the game fells it: flags cleared, "Death" set.
  animator->SetBool(AnimParam::kMove, false);
  animator->SetBool(AnimParam::kDash, false);
  animator->SetBool(AnimParam::kDeath, true);
  // Lets the fall finish before the reference snapshot is taken.
  Run(2.0f);
  std::vector<Vec3> lying = Snapshot();
  Vec3 up = animal.rig.root->up();
  EXPECT_LT(std::fabs(up.y), 0.05f) << "on its side";
  EXPECT_NEAR(animal.rig.body->position().y, 0.4f * 0.5f, 0.03f);

  animator->SetBool(AnimParam::kMove, true);
  // A lying animal must still consume the trigger, though it may not hop.
  animator->SetTrigger(AnimParam::kAction);
  Run(5.0f);
  EXPECT_FALSE(poser->hopping());
  EXPECT_FALSE(animator->HasTrigger(AnimParam::kAction));
  std::vector<Vec3> later = Snapshot();
  ASSERT_EQ(lying.size(), later.size());
  for (size_t i = 0; i < lying.size(); ++i) EXPECT_EQ(lying[i], later[i]) << "bone " << i;
}

}  // namespace
}  // namespace pel
