// The clock as tweens, delayed calls and timed destroys see it.
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace pel::testing {
namespace {

using Timing = TweenFixture;

// Counts the fixed steps it receives, and is reset by the test before each measurement.
struct Stepper {
  int steps = 0;
  void Fixed() { ++steps; }
};

TEST_F(Timing, FixedStepsFollowTheTimeScale) {
  scene.OnFixedStep<Stepper>(&Stepper::Fixed);
  Stepper* s = scene.CreateObject("s")->AddComponent<Stepper>();
  struct Case {
    float scale;
    int frames;
    int steps;
  };
  // One second of game time holds 50 steps, so a step is 0.02 s. Sixty frames at scale 10 make 10
  // s and 500 steps; six frames make 1 s and 50.
  const Case cases[] = {{1, 60, 50}, {0, 60, 0}, {10, 60, 500}, {10, 6, 50}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    s->steps = 0;
    Frames(c.frames);
    EXPECT_EQ(s->steps, c.steps) << "time scale " << c.scale << ", " << c.frames << " frames";
  }
  Time::SetTimeScale(1);
  s->steps = 0;
  // A third of a second holds 16 whole steps of 0.02 s, with the rest too short for another.
  loop.Frame(1.0f);  // a stalled second counts as a third of one
  EXPECT_EQ(s->steps, 16);
}

TEST_F(Timing, RealTimeAndGameTimeDelays) {
  struct Case {
    float scale;
    bool realTime;
    int frame;  // when a 0.51 s call runs; -1 never
  };
  // 0.51 s is 30.6 frames of 1/60 s, so the call runs in frame 31. At scale 10 game time needs
  // 3.06 frames, so frame 4. At scale 0 only the real-time call runs.
  const Case cases[] = {
      {1, true, 31}, {1, false, 31}, {0, true, 31}, {0, false, -1}, {10, true, 31}, {10, false, 4},
  };
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    bool ran = false;
    DelayedCall(
        0.51f, [&] { ran = true; }, c.realTime);
    EXPECT_EQ(FramesUntil([&] { return ran; }, 200), c.frame)
        << "scale " << c.scale << (c.realTime ? " real" : " game");
    // A call that has not run yet still refers to ran, which ends with this pass of the loop.
    tweens.KillAll();
  }
}

TEST_F(Timing, TweensRunOnGameTimeUnlessSetToRealTime) {
  Time::SetTimeScale(0);
  float game = 0, real = 0;
  Tween::Value(0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear);
  Tween::Value(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetRealTime();
  // Thirty frames are half a second, half of a linear one-second tween.
  Frames(30);
  EXPECT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
}

TEST_F(Timing, DestroyAtTheEndOfTheFrameOrAfterGameTime) {
  GameObject* now = scene.CreateObject("now");
  // The Ref turns false once the object is gone, which the plain pointer can't show.
  Ref<GameObject> ref = RefOf(now);
  Destroy(now);
  EXPECT_TRUE(ref) << "still there during the frame";
  Frames(1);
  EXPECT_FALSE(ref);

  struct Case {
    float scale;
    int frame;  // when an object destroyed after 0.51 s of game time is gone
  };
  const Case cases[] = {{1, 31}, {10, 4}, {0, -1}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.scale);
    GameObject* o = scene.CreateObject("timed");
    Ref<GameObject> r = RefOf(o);
    Destroy(o, 0.51f);
    EXPECT_EQ(FramesUntil([&] { return !r; }, 200), c.frame) << "time scale " << c.scale;
    // At scale 0 the timed destroy does not come due, so the object is removed directly, and the
    // next frame carries that out before another case starts.
    if (r) Destroy(r.Get());
    Frames(1);
  }
}

}  // namespace
}  // namespace pel::testing
