/*
 * Drives tweens and sequences by hand and checks the values they write, the callbacks they fire
 * and the moment they stop. The tests advance the fixture's tween system with Update, whose first
 * argument is game time and whose second is the real time that a SetRealTime sequence follows, or
 * run whole frames with Frames where object destruction or creation inside a callback matters.
 * Many cases use a linear curve and round durations so the expected numbers can be worked out by
 * hand. Callbacks capture test locals by reference, so such a local must still be alive whenever
 * an Update runs its tween.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "tween_fixture.h"

namespace pel::testing {
namespace {

using TweenRun = TweenFixture;

TEST(EaseCurve, EveryCurveStartsAtZeroAndEndsAtOne) {
  const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InSine,   Ease::OutSine,   Ease::InOutSine,
                      Ease::InBack,   Ease::OutBack,    Ease::InOutBack};
  for (Ease e : all) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6f) << static_cast<int>(e);
  }
  struct Case {
    Ease e;
    float t, v;
  };
  // Worked by hand: out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and in-out cubic at 0.25 is 4 *
  // 0.25^3 = 0.0625. The quarter point is needed because at 0.5 in-out cubic gives the same value
  // as linear.
  const Case mid[] = {{Ease::Linear, 0.3f, 0.3f},     {Ease::OutQuad, 0.5f, 0.75f},
                      {Ease::InQuad, 0.5f, 0.25f},    {Ease::InOutCubic, 0.25f, 0.0625f},
                      {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::OutCubic, 0.5f, 0.875f}};
  for (const Case& c : mid) EXPECT_NEAR(EaseValue(c.e, c.t), c.v, 1e-5f) << static_cast<int>(c.e) << " at " << c.t;
  // The end points cannot tell out-back from a curve that stays within 0 and 1, so the highest of
  // 101 samples is checked too.
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f) << "out-back overshoots before it settles";
}

TEST_F(TweenRun, ValueFollowsItsCurveAndCompletesOnce) {
  std::vector<float> seen;
  int completions = 0;
  Tween t = Tween::Value(0, 10, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
    ++completions;
  });
  // Six steps cover 1.5 s of a 1 s tween: the fourth lands on 10, and the last two must add
  // neither a value nor a second completion.
  for (int i = 0; i < 6; ++i) tweens.Update(0.25f, 0.25f);
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 7.5f, 10}));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0u);

  float v = -1;
  Tween::Value(0, 1, 1, [&](float x) { v = x; });  // the default curve is out-quad
  tweens.Update(0.5f, 0);
  EXPECT_NEAR(v, 0.75f, 1e-6f);
}

TEST_F(TweenRun, StartValuesAreTakenWhenPlayBeginsAfterTheDelay) {
  GameObject* o = scene.CreateObject("panel");
  std::vector<std::string> events;
  // A new object's scale is already 1, so a start value read here would give a tween from 1 to 1,
  // and the 0.25 expected below could not appear.
  Tween::ScaleX(&o->transform, 1, 1)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnStart([&] { events.push_back("start"); })
      .OnComplete([&] { events.push_back("complete"); });
  tweens.Update(0.25f, 0);
  EXPECT_TRUE(events.empty());
  o->transform.localScale.x = 0;  // set during the delay: the tween starts from here
  tweens.Update(0.5f, 0);         // 0.25 s into play
  EXPECT_EQ(events, (std::vector<std::string>{"start"}));
  EXPECT_NEAR(o->transform.localScale.x, 0.25f, 1e-6f);
  EXPECT_EQ(o->transform.localScale.y, 1) << "one axis only";
  tweens.Update(1, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
  EXPECT_EQ(o->transform.localScale.x, 1);
}

TEST_F(TweenRun, LoopsRestartOrGoThereAndBack) {
  struct Case {
    const char* what;
    int loops;
    LoopType type;
    std::vector<float> at;  // value after each quarter of a second
    bool completes;
  };
  // A sample that falls on the end of a leg shows the leg being closed, not the next one: restart
  // reads 1 at the fourth sample and 0.25 at the fifth. The repeated last value of the finite
  // cases shows that the end is held.
  const Case cases[] = {
      {"restart", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 1}, true},
      {"there and back", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}, true},
      {"three legs", 3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 1}, true},
      {"for ever", -1, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f}, false},
  };
  for (const Case& c : cases) {
    float v = -1;
    bool done = false;
    // Seven samples or an endless loop mean half-second legs, two samples to a leg, so three legs
    // end at the sixth sample. The nine-sample finite cases use one-second legs. A new case with
    // another sample count has to fit this choice.
    float leg = c.at.size() == 7 || c.loops < 0 ? 0.5f : 1.0f;
    Tween::Value(0, 1, leg, [&](float x) { v = x; }).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      done = true;
    });
    std::vector<float> seen;
    for (size_t i = 0; i < c.at.size(); ++i) {
      tweens.Update(0.25f, 0);
      seen.push_back(v);
    }
    for (size_t i = 0; i < c.at.size(); ++i) EXPECT_NEAR(seen[i], c.at[i], 1e-5f) << c.what << " step " << i;
    EXPECT_EQ(done, c.completes) << c.what;
    // The endless case is still running here, and its callback refers to this iteration's v, so it
    // has to be killed before v goes away.
    tweens.KillAll();
  }
}

TEST_F(TweenRun, ATweenOnADestroyedTargetStopsQuietly) {
  GameObject* o = scene.CreateObject("o");
  bool called = false;
  float linked = 0;
  // Three ways to depend on an object: a transform as the target, a plain value tied on by
  // SetLink, and a tween held by a sequence. The sequence must not go on to its callback either.
  Tween scale = Tween::Scale(&o->transform, 2, 1).OnComplete([&] { called = true; });
  Tween::Value(0, 1, 1, [&](float v) { linked = v; }).SetLink(o).OnComplete([&] { called = true; });
  Sequence::Create().Append(Tween::LocalMove(&o->transform, {1, 0, 0}, 1)).AppendCallback([&] { called = true; });
  Frames(10);
  Destroy(o);
  Frames(1);  // the object lives to the end of this frame
  // Read after the frame in which the object dies, since the linked value may still move during
  // that frame.
  float before = linked;
  Frames(120);
  EXPECT_FALSE(called);
  EXPECT_EQ(linked, before);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenRun, WhatIsMadeDuringTheUpdateStartsNextFrame) {
  std::vector<std::string> order;
  float v = -1;
  // Both inner items are made while the update is under way. If the same pass picked them up, the
  // zero-delay call would already be in the log and v would have left -1.
  DelayedCall(0, [&] {
    order.push_back("first");
    DelayedCall(0, [&] { order.push_back("made in a callback"); });
    Tween::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  EXPECT_EQ(v, -1) << "not moved in the frame it was made";
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "made in a callback"}));
  EXPECT_NEAR(v, kFrame, 1e-6f) << "one frame of progress";
}

TEST_F(TweenRun, KillWithOrWithoutCompletion) {
  float a = 0, b = 0;
  int completions = 0;
  Tween ta = Tween::Value(0, 5, 1, [&](float v) { a = v; }).OnComplete([&] { ++completions; });
  Tween tb = Tween::Value(0, 5, 1, [&](float v) { b = v; }).OnComplete([&] { ++completions; });
  tweens.Update(0.1f, 0);
  ta.Kill();
  // Kill(true) jumps to the end value and runs OnComplete, so b reads 5 and the single completion
  // is tb's. The plain Kill leaves a where it stood.
  tb.Kill(true);
  tweens.Update(0.1f, 0);
  EXPECT_LT(a, 5);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(completions, 1);

  GameObject* o = scene.CreateObject("o");
  Tween::Scale(&o->transform, 2, 1);
  Tween::LocalRotateEuler(&o->transform, {0, 90, 0}, 1);
  Tween other = Tween::Value(0, 1, 1, nullptr);
  // Tweens made on the object's transform are found through the object; the value tween has no
  // target and survives.
  EXPECT_EQ(tweens.KillTweensOf(o), 2);
  EXPECT_TRUE(other.IsActive());
}

TEST_F(TweenRun, RotationAndBodyTweensReachTheirTargets) {
  GameObject* o = scene.CreateObject("unit");
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  Quat to = LookRotation({1, 0, 1});
  Tween::LocalRotate(&o->transform, to, 0.25f);
  Tween::Move(rb, {4, 0, 2}, 1).SetEase(Ease::InOutCubic);
  // The turn lasts 0.25 s and is over by now, while the move is at 4 * 0.5^3 = 0.5 of its way,
  // which puts x at 2.
  tweens.Update(0.5f, 0);
  EXPECT_NEAR(rb->position().x, 2, 1e-5f) << "in-out cubic is half way at half time";
  EXPECT_LT(Angle(o->transform.localRotation, to), 0.01f);
  tweens.Update(0.5f, 0);
  EXPECT_EQ(rb->position(), (Vec3{4, 0, 2}));
}

// Every frame of a turn is the slerp from where the object faced when play
// began, exactly as game code that slerps the same ends would compute it:
// the start set during the delay counts, the turn takes the short way even
// from the far side of the sphere, and the way back retraces the same values.
TEST_F(TweenRun, RotationTweenIsTheSlerpFromItsStartAtEveryFrame) {
  struct Case {
    const char* what;
    Quat setDuringDelay;
    Quat to;
    int loops;
  };
  // The far-side start has all its signs flipped. A quaternion and its negation are the same
  // rotation, but interpolating without allowing for the sign would go the long way round.
  const Case cases[] = {
      {"a wide turn", Euler(0, 10, 0), Euler(0, 170, 0), 1},
      {"from the far side", Quat{-0.0f, -0.7071068f, -0.0f, -0.7071068f}, Euler(0, 60, 0), 1},
      {"a turn so small it is a line", Euler(0, 30, 0), Euler(0, 30.5f, 0), 1},
      {"there and back", Euler(20, 0, 0), Euler(0, -120, 5), 2},
  };
  for (const Case& c : cases) {
    GameObject* o = scene.CreateObject(c.what);
    // Differs from the starts in the table, so a tween that read its start at creation would fail
    // the comparison.
    o->transform.localRotation = Euler(0, -90, 0);
    Tween::LocalRotate(&o->transform, c.to, 0.4f).SetDelay(0.1f).SetLoops(c.loops, LoopType::Yoyo);
    tweens.Update(0.05f, 0);
    o->transform.localRotation = c.setDuringDelay;
    // The tween's own clock: seconds as doubles of the floats it was given.
    const double delay = 0.1f, span = 0.4f;
    double elapsed = 0.05f;
    for (int frame = 0; frame < 30; ++frame) {
      tweens.Update(kFrame, 0);
      elapsed += kFrame;
      if (elapsed < delay) continue;
      const double local = std::min(elapsed - delay, span * c.loops);
      // Rounding up and subtracting one keeps a leg's exact end inside that leg. With a span of
      // 0.4, local 0.5 gives ceil(1.25) - 1 = leg 1 and p = 0.25, flipped below to 0.75. Local 0
      // needs the guard, or leg -1 would give p = 1, the target instead of the start.
      int leg = local > 0 ? static_cast<int>(std::ceil(local / span)) - 1 : 0;
      float p = static_cast<float>(std::min(1.0, (local - leg * span) / span));
      if (leg % 2 == 1) p = 1 - p;
      // The curve is applied after p is flipped, so the way back runs through the same eased
      // values in reverse.
      const Quat want = Slerp(c.setDuringDelay, c.to, EaseValue(Ease::OutQuad, p));
      const Quat got = o->transform.localRotation;
      // Compares bits, so a difference in the last place fails, and so does 0 against -0.
      ASSERT_TRUE(std::memcmp(&want, &got, sizeof want) == 0) << c.what << " frame " << frame;
    }
    tweens.KillAll();
  }
}

TEST_F(TweenRun, SequencePlacesTweensPausesAndCallbacks) {
  std::vector<std::string> log;
  float a = 0, b = 0;
  // The pointer s is copied into the returned callback, which is fine for string literals because
  // they live as long as the program.
  auto mark = [&](const char* s) { return [&log, s] { log.push_back(s); }; };
  Sequence s = Sequence::Create();
  // On the sequence's clock a runs from 0 to 1 s, b joins at 0 but waits until 0.5 s, and the
  // pause ends at 2 s, where its callback sits. InsertCallback takes an absolute time, so "early"
  // fires at 0.25 s although it is added last.
  s.Append(Tween::Value(0, 1, 1, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete(mark("a done")))
      .Join(Tween::Value(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear).SetDelay(0.5f))
      .AppendInterval(1)
      .AppendCallback(mark("after the pause"))
      .InsertCallback(0.25f, mark("early"));
  s.OnStart(mark("start")).OnComplete(mark("end"));
  EXPECT_FLOAT_EQ(s.Duration(), 2);

  tweens.Update(0.5f, 0);
  EXPECT_NEAR(a, 0.5f, 1e-6f);
  EXPECT_EQ(b, 0) << "the joined tween's own delay";
  tweens.Update(0.75f, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "a done"}));
  tweens.Update(0.75f, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "a done", "after the pause", "end"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenRun, SequenceLoopsReplayItsCallbacks) {
  int calls = 0;
  float v = 0;
  Sequence s = Sequence::Create();
  s.Append(Tween::Value(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
  s.SetLoops(2, LoopType::Yoyo).SetRealTime();
  // No game time passes, so the sequence can move only by the real time in the second argument.
  tweens.Update(0, 1.0f);
  EXPECT_EQ(calls, 1);
  tweens.Update(0, 0.25f);
  EXPECT_NEAR(v, 0.75f, 1e-6f) << "the way back retraces the values";
  // Total time is now 2.25 s, past both one-second legs, so v rests at the start value.
  tweens.Update(0, 1.0f);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(calls, 1) << "callbacks fire going forward only";

  calls = 0;
  Sequence r = Sequence::Create();
  r.AppendInterval(0.5f).AppendCallback([&] { ++calls; });
  r.SetLoops(3);
  // Three legs of 0.5 s fit into the 2 s step, and the callback at the end of each must still
  // fire, so jumping straight to the final state would not do.
  tweens.Update(2.0f, 0);  // one long frame passes every leg
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace pel::testing
