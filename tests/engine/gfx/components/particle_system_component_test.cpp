// Emitters that ride on objects: following, stopping, playing on awake.
#include "engine/gfx/components/particle_system_component.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace pel {
namespace {

// Runs emitters attached to scene objects in fixed steps of a sixtieth of a second and checks when
// particles exist and where. The tests set an emitter up, start it with Play or playOnAwake, and
// advance it through UpdateAll, which takes the whole scene. Between updates they stop it or move,
// hide and show its object, then look at the live particles.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { scene.MakeCurrent(); }
  // With no speed a particle stays where it was emitted, so its position shows where the emitter
  // was. Each one lives exactly half a second.
  static void Dust(ParticleSystemComponent* p) {
    p->system.settings.rate = 30;
    p->system.settings.lifetimeMin = p->system.settings.lifetimeMax = 0.5f;
    p->system.settings.speedMin = p->system.settings.speedMax = 0;
  }
  void Run(float seconds) {
    // Advances whole frames only, so the simulated time can run slightly past the seconds asked
    // for.
    for (float t = 0; t < seconds; t += kFrame) ParticleSystemComponent::UpdateAll(scene, kFrame);
  }
  Scene scene;
};

TEST_F(ParticleComponentTest, StoppedSystemLetsLiveParticlesFinish) {
  GameObject* o = scene.CreateObject("dust");
  auto* p = o->AddComponent<ParticleSystemComponent>();
  Dust(p);
  ParticleSystem child;
  child.settings = p->system.settings;
  // The child system shows that Stop on the component reaches nested systems as well.
  p->system.children.push_back(child);
  p->Play();
  Run(0.3f);
  size_t live = p->system.Particles().size();
  ASSERT_GT(live, 0u);
  p->Stop();
  EXPECT_FALSE(p->system.children[0].IsEmitting());
  ParticleSystemComponent::UpdateAll(scene, kFrame);
  EXPECT_TRUE(p->IsAlive());
  EXPECT_LE(p->system.Particles().size(), live);  // nothing new after the stop
  // Longer than the 0.5 second lifetime, so even a particle emitted just before the stop has
  // expired.
  Run(0.6f);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleComponentTest, EmitterFollowsItsObject) {
  GameObject* parent = scene.CreateObject("unit");
  GameObject* o = scene.CreateObject("dust", parent);
  o->transform.localPosition = {0, 0, 1};
  parent->transform.localPosition = {5, 0, 0};
  auto* p = o->AddComponent<ParticleSystemComponent>();
  Dust(p);
  p->Play();
  Run(0.1f);
  ASSERT_FALSE(p->system.Particles().empty());
  Vec3 q = p->system.Particles().back().position;
  // The 5 comes from the parent's position and the 1 in z from the object's own offset.
  EXPECT_NEAR(q.x, 5.0f, 1e-4f);
  EXPECT_NEAR(q.z, 1.0f, 1e-4f);
}

TEST_F(ParticleComponentTest, PlayOnAwakeStartsClonesAndNotHiddenTemplates) {
  GameObject* holder = scene.CreateObject("effects");
  holder->SetActive(false);
  GameObject* tmpl = scene.CreateTemplate("EffectHit", holder, [](GameObject* o) {
    auto* p = o->AddComponent<ParticleSystemComponent>();
    p->playOnAwake = true;
    p->system.settings.looping = false;
    p->system.settings.duration = 0.5f;
    p->system.settings.rate = 0;
    // With a rate of 0 and no looping, this burst at time 0 is the only source, so a fresh start
    // gives exactly 12 particles.
    p->system.settings.bursts = {{0, 12}};
  });
  Run(0.1f);
  EXPECT_FALSE(tmpl->GetComponent<ParticleSystemComponent>()->IsAlive());
  GameObject* copy = scene.Clone(tmpl, nullptr);
  auto* p = copy->GetComponent<ParticleSystemComponent>();
  ParticleSystemComponent::UpdateAll(scene, kFrame);
  EXPECT_EQ(p->system.Particles().size(), 12u);
  // Hidden and shown again: it starts afresh.
  Run(2.0f);
  EXPECT_FALSE(p->IsAlive());
  copy->SetActive(false);
  // Gives the scene one update in which the object is hidden, before it is shown again.
  ParticleSystemComponent::UpdateAll(scene, kFrame);
  copy->SetActive(true);
  ParticleSystemComponent::UpdateAll(scene, kFrame);
  EXPECT_EQ(p->system.Particles().size(), 12u);
}

TEST_F(ParticleComponentTest, IdleEmitterPlaysAgainFromWhereItsObjectIsNow) {
  GameObject* o = scene.CreateObject("dust");
  auto* p = o->AddComponent<ParticleSystemComponent>();
  Dust(p);
  p->Play();
  Run(0.2f);
  p->Stop();
  Run(1.0f);
  ASSERT_FALSE(p->IsAlive());
  // Moved and hidden while idle; played while hidden it waits for its object.
  o->transform.localPosition = {-3, 0, 8};
  Run(0.2f);
  o->SetActive(false);
  p->Play();
  Run(0.2f);
  EXPECT_TRUE(p->system.Particles().empty());
  o->transform.localPosition = {4, 2, 0};
  o->SetActive(true);
  Run(0.1f);
  ASSERT_FALSE(p->system.Particles().empty());
  // Checks every particle, since a single one left at the earlier place (-3, 0, 8) would mean that
  // emission began from an outdated position.
  for (const Particle& q : p->system.Particles()) {
    EXPECT_NEAR(q.position.x, 4.0f, 1e-4f);
    EXPECT_NEAR(q.position.y, 2.0f, 1e-4f);
    EXPECT_NEAR(q.position.z, 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace pel
