/*
 * Runs particle systems through simulated time in fixed steps and checks which particles exist and
 * where they are. A test writes the public settings, calls Play and then steps Update; Stop ends
 * emission while live particles run out their lifetimes, and Emit adds particles at once. Play,
 * Stop and Update on a parent reach its children, and the parent counts as alive while a child
 * still has particles.
 */
#include "engine/gfx/particles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pel {
namespace {

constexpr float kStep = 1.0f / 60.0f;

void Advance(ParticleSystem& p, float seconds, const Mat4& at = Mat4::Identity()) {
  // Adding 0.5 rounds to the nearest whole step, so a quotient such as 0.25 / kStep landing just
  // under 15 still gives 15 steps.
  for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) p.Update(kStep, at);
}

ParticleSystem Steady(float rate, float lifetime) {
  ParticleSystem p;
  p.settings.rate = rate;
  p.settings.lifetimeMin = p.settings.lifetimeMax = lifetime;
  p.settings.duration = 1.0f;
  return p;
}

TEST(ParticlesTest, EmitsAtItsRateOnlyWhilePlaying) {
  ParticleSystem p = Steady(30, 5);
  Advance(p, 0.5f);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_FALSE(p.IsAlive());
  p.Play();
  Advance(p, 2.0f);
  // 30 a second for 2 seconds, with none yet past its 5 seconds; the 1 allows for a fraction left
  // over between steps.
  EXPECT_NEAR(static_cast<float>(p.Particles().size()), 60.0f, 1.0f);
}

TEST(ParticlesTest, StopLetsLiveParticlesFinish) {
  ParticleSystem p = Steady(20, 1.0f);
  p.Play();
  Advance(p, 0.5f);
  size_t live = p.Particles().size();
  ASSERT_GT(live, 5u);
  p.Stop();
  EXPECT_FALSE(p.IsEmitting());
  Advance(p, 0.25f);
  EXPECT_TRUE(p.IsAlive());
  EXPECT_LE(p.Particles().size(), live);
  EXPECT_FALSE(p.Particles().empty());
  Advance(p, 1.0f);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticlesTest, OneShotBurstsAndEnds) {
  ParticleSystem p;
  p.settings.looping = false;
  p.settings.duration = 0.5f;
  p.settings.rate = 0;
  p.settings.bursts = {{0.0f, 12}, {0.3f, 5}};
  p.settings.lifetimeMin = p.settings.lifetimeMax = 2.0f;
  p.Play();
  p.Update(kStep, Mat4::Identity());
  EXPECT_EQ(p.Particles().size(), 12u);
  // Passes the second burst at 0.3, giving 12 + 5 = 17, and the end at 0.5; particles live 2
  // seconds, so the system outlives its emission.
  Advance(p, 0.6f);
  EXPECT_EQ(p.Particles().size(), 17u);
  EXPECT_FALSE(p.IsEmitting());
  EXPECT_TRUE(p.IsAlive());
  // Playing again starts a new cycle with its bursts.
  p.Play();
  p.Update(kStep, Mat4::Identity());
  EXPECT_EQ(p.Particles().size(), 29u);
}

TEST(ParticlesTest, LoopingRepeatsBurstsAndCapsTheCount) {
  ParticleSystem p;
  p.settings.rate = 0;
  p.settings.duration = 0.25f;
  p.settings.bursts = {{0.1f, 3}};
  p.settings.lifetimeMin = p.settings.lifetimeMax = 10.0f;
  p.Play();
  Advance(p, 1.0f);
  // Cycles of 0.25 seconds put bursts at 0.1, 0.35, 0.6 and 0.85: four times 3.
  EXPECT_EQ(p.Particles().size(), 12u);
  p.settings.maxParticles = 14;
  Advance(p, 1.0f);
  // The cap cuts the next burst short: 12 + 3 would be 15, so only 2 fit.
  EXPECT_EQ(p.Particles().size(), 14u);
}

TEST(ParticlesTest, ChildrenFollowTheirParent) {
  ParticleSystem parent = Steady(10, 0.5f);
  ParticleSystem child = Steady(10, 2.0f);
  child.localPosition = {0, 5, 0};
  // push_back stores a copy, so from here on the child is reached through parent.children[0], not
  // through the local variable.
  parent.children.push_back(child);
  parent.Play();
  EXPECT_TRUE(parent.children[0].IsEmitting());
  Advance(parent, 1.0f, Mat4::TRS({10, 0, 0}, Quat::Identity(), Vec3::One()));
  ASSERT_FALSE(parent.children[0].Particles().empty());
  // Born at the child's place under the parent's emitter; they stay near it for a second.
  EXPECT_NEAR(parent.children[0].Particles().back().position.x, 10.0f, 1.0f);
  EXPECT_NEAR(parent.children[0].Particles().back().position.y, 5.0f, 1.0f);
  parent.Stop();
  EXPECT_FALSE(parent.children[0].IsEmitting());
  Advance(parent, 1.0f);
  // The parent's own particles are gone but the child's still live: the whole is alive.
  EXPECT_TRUE(parent.Particles().empty());
  EXPECT_TRUE(parent.IsAlive());
  Advance(parent, 2.0f);
  EXPECT_FALSE(parent.IsAlive());
}

TEST(ParticlesTest, MotionColourAndSizeOverLife) {
  ParticleSystem p;
  p.settings.rate = 0;
  p.settings.direction = {1, 0, 0};
  p.settings.spreadDegrees = 0;
  p.settings.speedMin = p.settings.speedMax = 2.0f;
  p.settings.gravity = {0, -10, 0};
  p.settings.lifetimeMin = p.settings.lifetimeMax = 2.0f;
  p.settings.sizeMin = p.settings.sizeMax = 1.0f;
  p.settings.sizeAtEnd = 0.0f;
  p.settings.colorOverLife = {{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}};
  p.Play();
  p.Emit(1);
  p.Stop();
  Advance(p, 1.0f);
  ASSERT_EQ(p.Particles().size(), 1u);
  const Particle& q = p.Particles()[0];
  EXPECT_NEAR(q.position.x, 2.0f, 0.05f);
  // Falling for 1 second gives -0.5 * 10 * 1 = -5; stepping in sixtieths can be off by about 0.08,
  // hence the wider tolerance.
  EXPECT_NEAR(q.position.y, -5.0f, 0.2f);
  EXPECT_NEAR(p.SizeAt(q), 0.5f, 0.02f);
  // 0.75 lies halfway between the keys at 0.5 and 1, so green and alpha are both halfway from 1 to
  // 0.
  Color mid = p.ColorAt(0.5f), late = p.ColorAt(0.75f);
  EXPECT_EQ(mid, (Color{0, 1, 0, 1}));
  EXPECT_NEAR(late.g, 0.5f, 1e-5f);
  EXPECT_NEAR(late.a, 0.5f, 1e-5f);
}

// The emission cone and a child's placement are kept between spawns; a
// change of their settings must show in the next particles.
TEST(ParticlesTest, ChangedDirectionSpreadAndChildPlacementTakeEffect) {
  ParticleSystem p = Steady(0, 5);
  p.settings.spreadDegrees = 0;
  p.settings.speedMin = p.settings.speedMax = 1;
  ParticleSystem child = p;
  p.children.push_back(child);
  p.Play();
  struct Case {
    Vec3 direction;
    Vec3 childAt;
  };
  // The last direction has length 2: it must be normalized, or the speed would come out as 2
  // instead of 1.
  const Case cases[] = {{{1, 0, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 3, 0}}, {{0, -2, 0}, {5, 0, -1}}};
  for (const Case& c : cases) {
    p.settings.direction = c.direction;
    p.children[0].settings.direction = c.direction;
    p.children[0].localPosition = c.childAt;
    p.Update(0, Mat4::Identity());  // places the child by its placement
    p.Emit(1);
    p.children[0].Emit(1);
    const Vec3 want = c.direction.Normalized();
    for (const ParticleSystem* s : {&p, &p.children[0]}) {
      const Particle& q = s->Particles().back();
      EXPECT_NEAR(q.velocity.x, want.x, 1e-5f);
      EXPECT_NEAR(q.velocity.y, want.y, 1e-5f);
      EXPECT_NEAR(q.velocity.z, want.z, 1e-5f);
    }
    const Particle& q = p.children[0].Particles().back();
    EXPECT_NEAR(q.position.x, c.childAt.x, 1e-5f);
    EXPECT_NEAR(q.position.y, c.childAt.y, 1e-5f);
    EXPECT_NEAR(q.position.z, c.childAt.z, 1e-5f);
  }
  // A wider cone: directions spread away from the axis again.
  p.settings.direction = {0, 1, 0};
  p.settings.spreadDegrees = 60;
  const size_t before = p.Particles().size();
  p.Emit(40);
  float lowest = 1;
  // Starts at before, as the earlier particles keep their old velocities. At speed 1, y is the
  // cosine of the angle to the axis, so a spread of 60 degrees to each side means at least 0.5.
  for (size_t i = before; i < p.Particles().size(); ++i) lowest = std::min(lowest, p.Particles()[i].velocity.y);
  EXPECT_LT(lowest, 0.9f);
  EXPECT_GE(lowest, 0.5f - 1e-4f);
}

}  // namespace
}  // namespace pel
