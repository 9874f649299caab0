/*
 * Checks how a hidden effect template is copied into the scene after a delay, either at a world
 * position or on a parent, and removed again later. The delay runs on real time and the lifetime
 * on game time, so the tests steer both clocks through the loop. They find the copies by searching
 * the scene by name, since the requests hand nothing back.
 */
#include "game/ui/effect_sys.h"

#include "engine/gfx/components/particle_system_component.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game::testing {
namespace {

class EffectSysTest : public GameUiFixture {
 protected:
  // The old update function is copied before it is wrapped; calling loop.updateEngine from inside
  // the new one would call itself without end. Particles get the game time, so they stand still at
  // time scale 0.
  EffectSysTest() {
    auto engine = loop.updateEngine;
    loop.updateEngine = [this, engine](float game, float real) {
      engine(game, real);
      pel::ParticleSystemComponent::UpdateAll(scene, game);
    };
    effects.Manager = &manager;
    manager.EffectSys = &effects;
    effects.TransEffectUp = scene.CreateTemplate("EffectUp", nullptr, [](GameObject* o) {
      o->AddComponent<pel::ParticleSystemComponent>()->playOnAwake = true;
    });
    effects.TransEffectUp->transform.localScale = {3, 3, 3};
    effects.TransEffectUp->SetActive(false);  // hidden, as templates are
  }
  // Copies of the template now in the scene, wherever they are.
  std::vector<GameObject*> Copies() {
    std::vector<GameObject*> out;
    scene.ForEachObject([&](GameObject& o) {
      // A copy bears the template's name, so only the address tells the two apart.
      if (o.name == "EffectUp" && &o != effects.TransEffectUp) out.push_back(&o);
    });
    return out;
  }
  EffectSys effects;
};

// With a delay of 1 s and a life of 5 s the copy must go at 6 s. The looks fall at 0.95, 1.05,
// 5.85 and 6.05 s.
TEST_F(EffectSysTest, AppearsAfterItsRealDelayAndIsGoneFiveSecondsLater) {
  effects.SetEffectPos({1, 2, 3}, effects.TransEffectUp, 1.0f);
  Seconds(0.95f);
  EXPECT_TRUE(Copies().empty());
  Seconds(0.1f);
  ASSERT_EQ(Copies().size(), 1u);
  GameObject* copy = Copies()[0];
  EXPECT_EQ(copy->parentObject(), nullptr) << "at the top of the hierarchy";
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_NEAR((copy->transform.position() - pel::Vec3{1, 2, 3}).Magnitude(), 0, 1e-5f);
  Seconds(4.8f);
  ASSERT_EQ(Copies().size(), 1u);
  EXPECT_TRUE(Copies()[0]->GetComponent<pel::ParticleSystemComponent>()->IsEmitting()) << "never stopped early";
  Seconds(0.2f);
  EXPECT_TRUE(Copies().empty()) << "gone 6 s after the request";
}

// At scale 10, 0.51 s of real time is 5.1 s of game time, just past the five-second life.
TEST_F(EffectSysTest, TheDelayIgnoresTheTimeScaleAndTheDestroyFollowsIt) {
  loop.clock.timeScale = 0;
  effects.SetEffectPos({}, effects.TransEffectUp, 0.5f);
  Seconds(0.6f);
  ASSERT_EQ(Copies().size(), 1u);
  Seconds(10);
  EXPECT_EQ(Copies().size(), 1u) << "no game time has passed";
  loop.clock.timeScale = 10;
  Seconds(0.51f);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(EffectSysTest, OnAParentItSitsAtItsOriginAndMovesWithIt) {
  GameObject* villager = scene.CreateObject("Unit1");
  villager->transform.localPosition = {5, 0, 5};
  villager->transform.localScale = {2, 2, 2};
  villager->transform.SetLocalEulerAngles({0, 90, 0});
  // The template's scale is 3, so the scale of 1 found on the copy shows that it was reset and not
  // inherited.
  effects.SetEffectParent(&villager->transform, effects.TransEffectUp, 0);
  Frames(1);
  ASSERT_EQ(Copies().size(), 1u);
  GameObject* copy = Copies()[0];
  EXPECT_EQ(copy->parentObject(), villager);
  EXPECT_EQ(copy->transform.localScale, pel::Vec3::One());
  villager->transform.localPosition = {8, 0, 1};
  EXPECT_NEAR((copy->transform.position() - pel::Vec3{8, 0, 1}).Magnitude(), 0, 1e-5f);
}

TEST_F(EffectSysTest, NoEffectForACarrierGoneDuringTheDelay) {
  GameObject* villager = scene.CreateObject("Unit1");
  effects.SetEffectParent(&villager->transform, effects.TransEffectUp, 1.0f);
  pel::Destroy(villager);
  Seconds(1.1f);
  EXPECT_TRUE(Copies().empty());
}

}  // namespace
}  // namespace game::testing
