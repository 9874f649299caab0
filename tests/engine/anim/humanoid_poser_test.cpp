/*
 * Checks how HumanoidPoser turns an Animator's booleans and triggers into poses on a tiny human
 * rig. Most tests step the animator by hand, calling its controller and then writePose for each
 * frame, while the pause test goes through a Loop so that the time scale applies. Poses are judged
 * by the share a layer has reached and by comparing bones with a second villager stepped for the
 * same time.
 */
#include "engine/anim/humanoid_poser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation_pass.h"
#include "engine/anim/animator.h"
#include "engine/loop/loop.h"
#include "tests/engine/anim/tiny_rigs.h"

namespace pel {
namespace {

constexpr float kFrame = 1.0f / 60;

// A rig with its animator and poser, bound on construction because Run calls the animator's
// controller and writePose directly.
struct Villager {
  test::TinyHuman human;
  Animator* animator;
  HumanoidPoser* poser;
  explicit Villager(Scene& s, const std::string& name = "Villager") : human(s, name) {
    animator = human.object->AddComponent<Animator>();
    poser = human.object->AddComponent<HumanoidPoser>();
    poser->Bind(human.rig, *animator);
  }
  void Run(float seconds) {
    // The small tolerance keeps rounding in the summed time from adding a step: Run(0.5f) makes 30
    // steps, Run(kFrame) one.
    for (float t = 0; t < seconds - 1e-6f; t += kFrame) {
      animator->controller(*animator, kFrame);
      animator->writePose(*animator);
    }
  }
  Transform* bone(HumanBone b) const { return human.rig.Bone(b); }
};

struct PoseCase {
  std::vector<const char*> bools;
  HumanoidPoser::Layer layer;
};

TEST(HumanoidPoser, EachParameterSetLeadsToItsOwnPose) {
  using P = HumanoidPoser;
  namespace A = AnimParam;
  const PoseCase cases[] = {
      {{}, P::kIdle},
      {{A::kMove}, P::kWalk},
      {{A::kMove, A::kDash}, P::kRun},
      {{A::kRest}, P::kRest},
      {{A::kObserve}, P::kObserve},
      {{A::kButcher}, P::kButcher},
      {{A::kMove, A::kButcher}, P::kButcher},  // butchering wins over a walk left set
      {{A::kTalk}, P::kTalk},
      {{A::kDance}, P::kDance},
      {{A::kThreaten}, P::kThreaten},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(c.layer);
    Scene scene;
    Villager idle(scene, "Idle"), v(scene);
    for (const char* b : c.bools) v.animator->SetBool(b, true);
    // Half a second outlasts the blend of a fifth of a second, so the target layer's share must
    // have reached 1.
    v.Run(0.5f);
    idle.Run(0.5f);
    EXPECT_EQ(v.poser->target(), c.layer);
    EXPECT_FLOAT_EQ(v.poser->Share(c.layer), 1.0f);
    // Every pose is visibly its own: some bone is well away from the idle stand.
    float most = 0;
    // Takes the largest angle over the whole skeleton, since poses differ in different bones. The
    // idle case compares two equal villagers and so must come out near zero.
    for (int b = 0; b < kHumanBoneCount; ++b)
      most = std::max(most, Angle(v.bone(static_cast<HumanBone>(b))->localRotation,
                                  idle.bone(static_cast<HumanBone>(b))->localRotation));
    if (c.layer == P::kIdle) EXPECT_LT(most, 1e-3f);
    else EXPECT_GT(most, 15.0f);
    for (int b = 0; b < kHumanBoneCount; ++b) ASSERT_TRUE(test::Finite(v.bone(static_cast<HumanBone>(b))->position()));
  }
}

TEST(HumanoidPoser, BlendsMonotonicallyOverAFifthOfASecond) {
  Scene scene;
  Villager v(scene);
  v.Run(0.5f);
  v.animator->SetBool(AnimParam::kRest, true);  // standing to sitting: the hips only go down
  float share = 0, height = v.human.rig.root->localPosition.y;
  float elapsed = 0;
  // The limit of one second ends the loop if the blend stalls; the check on elapsed time then
  // fails instead of the test hanging.
  while (v.poser->Share(HumanoidPoser::kRest) < 1.0f && elapsed < 1.0f) {
    v.Run(kFrame);
    elapsed += kFrame;
    float s = v.poser->Share(HumanoidPoser::kRest), h = v.human.rig.root->localPosition.y;
    EXPECT_GE(s, share);
    EXPECT_LE(h, height + 1e-6f);
    share = s;
    height = h;
  }
  EXPECT_NEAR(elapsed, HumanoidPoser::kBlendSeconds, 2 * kFrame);
  EXPECT_NEAR(v.poser->Share(HumanoidPoser::kIdle), 0.0f, 1e-6f);
  EXPECT_LT(height, -0.8f) << "seated";
}

TEST(HumanoidPoser, HoldsItsPoseWhileTheGameIsPaused) {
  Scene scene;
  scene.MakeCurrent();
  Loop loop(scene);
  InstallAnimation(loop);
  Villager v(scene);
  // One frame before the pause puts the rig in its idle pose, so the thigh saved below is a posed
  // value.
  loop.Frame(0.1f);
  v.animator->SetBool(AnimParam::kMove, true);
  v.animator->SetTrigger(AnimParam::kAction);
  // The walk and the strike are requested before this but no frame has run since, so the share
  // must stay exactly 0 through the pause.
  Time::SetTimeScale(0);
  Quat thigh = v.bone(kRightThigh)->localRotation;
  for (int i = 0; i < 30; ++i) loop.Frame(kFrame);
  EXPECT_EQ(v.poser->Share(HumanoidPoser::kWalk), 0.0f);
  EXPECT_EQ(v.bone(kRightThigh)->localRotation, thigh);
  Time::SetTimeScale(1);
  // Six frames are a tenth of a second, about half the blend, which leaves room above the 0.2
  // asked for.
  for (int i = 0; i < 6; ++i) loop.Frame(kFrame);
  EXPECT_GT(v.poser->Share(HumanoidPoser::kWalk), 0.2f);
}

TEST(HumanoidPoser, ActionPlaysOneStrikeOverTheUpperBodyAndIsConsumed) {
  // An action can be raised as a trigger or as a boolean; both must give one strike and be used
  // up.
  struct { const char* how; void (*raise)(Animator&); } raises[] = {
      {"trigger", [](Animator& a) { a.SetTrigger(AnimParam::kAction); }},
      {"boolean", [](Animator& a) { a.SetBool(AnimParam::kAction, true); }},
  };
  for (const auto& r : raises) {
    SCOPED_TRACE(r.how);
    Scene scene;
    // The plain villager walks in step with the other but never strikes, so any difference between
    // their bones comes from the strike.
    Villager plain(scene, "Plain"), v(scene);
    for (Villager* x : {&plain, &v}) x->animator->SetBool(AnimParam::kMove, true);
    r.raise(*v.animator);
    float seconds = 0, biggest = 0;
    int framesStriking = 0;
    while (seconds < 1.5f) {
      plain.Run(kFrame);
      v.Run(kFrame);
      seconds += kFrame;
      // Checked after every step, the first included: the pass that starts the strike must also
      // clear the request.
      EXPECT_FALSE(v.animator->HasTrigger(AnimParam::kAction));
      EXPECT_FALSE(v.animator->GetBool(AnimParam::kAction));
      if (v.poser->striking()) ++framesStriking;
      biggest = std::max(biggest, Angle(v.bone(kRightUpperArm)->localRotation, plain.bone(kRightUpperArm)->localRotation));
      EXPECT_EQ(v.bone(kLeftThigh)->localRotation, plain.bone(kLeftThigh)->localRotation) << "the legs keep walking";
    }
    // Frames are counted over the whole 1.5 seconds, so a second strike would push the total past
    // the tolerance.
    EXPECT_NEAR(framesStriking * kFrame, HumanoidPoser::kStrikeSeconds, 2 * kFrame) << "one strike, not repeated";
    EXPECT_GT(biggest, 90.0f) << "the arm swings well away from the walk";
    // By now the strike has ended, and the arm must be back on the walk with no offset left.
    EXPECT_LT(Angle(v.bone(kRightUpperArm)->localRotation, plain.bone(kRightUpperArm)->localRotation), 1e-3f);
  }
}

}  // namespace
}  // namespace pel
