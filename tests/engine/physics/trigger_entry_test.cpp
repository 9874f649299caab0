#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace pel::testing {
namespace {

using TriggerEntry = PhysicsFixture;

TEST_F(TriggerEntry, OneEntryPerOverlapStartToBothObjects) {
  GameObject* zone = Trigger("zone", {0, 0, 0});
  GameObject* unit = Body("unit", {5, 0, 0});
  Step();
  EXPECT_TRUE(TakeLog().empty());

  unit->transform.localPosition = {0.5f, 0, 0};
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"zone<unit", "unit<zone"})) << "the trigger's object first";

  unit->transform.localPosition = {0.2f, 0, 0};
  Step(5);
  EXPECT_TRUE(TakeLog().empty()) << "staying inside is no new entry";

  unit->transform.localPosition = {5, 0, 0};
  Step();
  unit->transform.localPosition = {0, 0, 0};
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"zone<unit", "unit<zone"})) << "leaving and coming back is";
  (void)zone;
}

TEST_F(TriggerEntry, DisablingOrDeactivatingEndsTheOverlap) {
  Trigger("zone", {0, 0, 0});
  GameObject* unit = Body("unit", {0, 0, 0});
  Collider* body = unit->GetComponent<Collider>();
  Step();
  TakeLog();

  struct Case {
    const char* what;
    std::function<void()> off, on;
    bool stepBetween;
  };
  const Case cases[] = {
      {"disable, step, enable", [&] { body->SetEnabled(false); }, [&] { body->SetEnabled(true); }, true},
      {"disable and enable between two steps", [&] { body->SetEnabled(false); }, [&] { body->SetEnabled(true); },
       false},
      {"deactivate, step, activate", [&] { unit->SetActive(false); }, [&] { unit->SetActive(true); }, true},
      {"deactivate and activate between two steps", [&] { unit->SetActive(false); }, [&] { unit->SetActive(true); },
       false},
  };
  for (const Case& c : cases) {
    c.off();
    if (c.stepBetween) {
      Step();
      EXPECT_TRUE(TakeLog().empty()) << c.what;
    }
    c.on();
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"zone<unit", "unit<zone"})) << c.what;
  }
}

TEST_F(TriggerEntry, WhoMeetsWhom) {
  struct Case {
    const char* what;
    bool aTrigger, aBody, bTrigger, bBody;
    bool layersMeet;
    Lines expected;
  };
  const Case cases[] = {
      {"trigger without body, solid body", true, false, false, true, true, {"a<b", "b<a"}},
      {"solid body, trigger without body", false, true, true, false, true, {"b<a", "a<b"}},
      {"two triggers with bodies: the older first", true, true, true, true, true, {"a<b", "b<a"}},
      {"two triggers, one body", true, false, true, true, true, {"a<b", "b<a"}},
      {"two triggers, no body", true, false, true, false, true, {}},
      {"two solid bodies: a push, no entry", false, true, false, true, true, {}},
      {"layer matrix off", true, false, false, true, false, {}},
  };
  const int la = 8, lb = 9;
  for (const Case& c : cases) {
    world.SetLayerCollision(la, lb, c.layersMeet);
    GameObject* a = Object("a", {0, 0, 0}, la);
    GameObject* b = Object("b", {0.5f, 0, 0}, lb);
    if (c.aBody) a->AddComponent<Rigidbody>()->isKinematic = true;
    if (c.bBody) b->AddComponent<Rigidbody>()->isKinematic = true;
    a->AddComponent<Collider>()->SetSphere(1).SetTrigger(c.aTrigger);
    b->AddComponent<Collider>()->SetSphere(1).SetTrigger(c.bTrigger);
    Step();
    EXPECT_EQ(TakeLog(), c.expected) << c.what;
    Destroy(a);
    Destroy(b);
    Step();
    EXPECT_TRUE(TakeLog().empty()) << c.what;
  }
}

TEST_F(TriggerEntry, CollidersOfOneBodyNeverMeet) {
  GameObject* unit = Body("unit", {0, 0, 0});
  GameObject* hit = Object("hit", {0, 0, 0.3f}, 0, unit);  // a volume on a child of the body
  hit->AddComponent<Collider>()->SetSphere(0.5f).SetTrigger();
  GameObject* grandchild = Object("deep", {0, 0, 0}, 0, hit);
  grandchild->AddComponent<Collider>()->SetBox({1, 1, 1}).SetTrigger();
  unit->AddComponent<Collider>()->SetSphere(0.8f).SetTrigger();  // a second volume on the body itself
  Step(3);
  EXPECT_TRUE(TakeLog().empty());

  GameObject* other = Body("other", {0, 0, 0.6f});
  Step();
  Lines log = TakeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "hit<other"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "deep<other"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "unit<other"), 1) << "the body's own trigger";
  (void)other;
}

TEST_F(TriggerEntry, ADestroyedColliderLeavesQuietly) {
  Trigger("zone", {0, 0, 0});
  GameObject* unit = Body("unit", {0, 0, 0});
  Step();
  TakeLog();
  Destroy(unit);
  Step(3);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(world.overlapCount(), 0u);

  GameObject* zone2 = Trigger("zone2", {10, 0, 0});
  GameObject* unit2 = Body("unit2", {10, 0, 0});
  Step();
  scene.DestroyComponent(unit2->GetComponent<Collider>());
  Step(2);
  EXPECT_EQ(TakeLog(), (Lines{"zone2<unit2", "unit2<zone2"}));
  (void)zone2;
}

// Two hunters reach the prey in the same step; the first one's hook destroys
// the prey's collider, which leaves at once: the second hears nothing, in
// this step or in the later steps of the frame.
TEST_F(TriggerEntry, AColliderToBeDestroyedLeavesAtOnce) {
  GameObject* prey = Body("prey", {10, 0, 0});
  Trigger("a", {0.6f, 0, 0}, 0.3f, 0, true);
  Trigger("b", {-0.6f, 0, 0}, 0.3f, 0, true);
  struct Catch {
    Collider* prey = nullptr;
    void Entered(Collider& c) {
      if (&c == prey) c.gameObject().scene().DestroyComponent(prey);
    }
  };
  scene.OnTriggerEnter<Catch>(&Catch::Entered);
  Collider* body = prey->GetComponent<Collider>();
  scene.FindObject("a")->AddComponent<Catch>()->prey = body;
  Step();
  prey->transform.localPosition = {0, 0, 0};
  world.Step(Clock::kFixedStep);  // fixed steps of one frame: the destroy is due at its end
  EXPECT_EQ(TakeLog(), (Lines{"a<prey"}));
  Trigger("c", {0, 0, 0.6f}, 0.3f, 0, true);
  scene.RunStarts();
  world.Step(Clock::kFixedStep);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::kAll, false).empty());
  Step();
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(prey->GetComponent<Collider>(), nullptr);
}

// A collider whose destroy is due at the end of the frame is gone from the
// later fixed steps of that frame, with nothing else made or changed.
TEST_F(TriggerEntry, AColliderToBeDestroyedIsGoneFromTheNextStepsOfTheFrame) {
  struct Case {
    const char* what;
    std::function<void(Scene& s, GameObject* holder, GameObject* prey)> destroy;
  };
  const Case cases[] = {
      {"its collider", [](Scene& s, GameObject*, GameObject* p) { s.DestroyComponent(p->GetComponent<Collider>()); }},
      {"its object", [](Scene& s, GameObject*, GameObject* p) { s.Destroy(p); }},
      {"its object's parent", [](Scene& s, GameObject* h, GameObject*) { s.Destroy(h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* holder = Object("holder", {10, 0, 0});
    GameObject* prey = Object("prey", {0, 0, 0}, 0, holder);
    prey->AddComponent<Rigidbody>()->isKinematic = true;
    prey->AddComponent<Collider>()->SetSphere(0.5f);
    GameObject* zone = Trigger("zone", {20, 0, 0}, 1.0f, 0, true);
    const Ref<GameObject> holderLeft = holder->ObjectRef();
    Step();
    world.Step(Clock::kFixedStep);
    c.destroy(scene, holder, prey);
    zone->transform.localPosition = {10, 0, 0};
    world.Step(Clock::kFixedStep);  // a later fixed step of the same frame
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(world.overlapCount(), 0u);
    Step();
    EXPECT_TRUE(TakeLog().empty());
    scene.Destroy(zone);
    if (holderLeft) scene.Destroy(holder);
    Step();
  }
}

// A volume made by a fixed-step hook hears of what it overlaps in that very step.
TEST_F(TriggerEntry, AVolumeMadeInAFixedStepHearsItsFirstEntries) {
  Body("unit", {0, 0, 0});
  struct Spawner {
    PhysicsFixture* f = nullptr;
    bool done = false;
    void Fixed() {
      if (done) return;
      done = true;
      f->Trigger("spawned", {0.2f, 0, 0});
    }
  };
  scene.OnFixedStep<Spawner>(&Spawner::Fixed);
  Step();
  scene.CreateObject("spawner")->AddComponent<Spawner>()->f = this;
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"spawned<unit", "unit<spawned"}));
}

// A hook that turns colliders off settles the entries still to come in the
// same step: they are not reported, and come anew once the collider is back.
TEST_F(TriggerEntry, EntriesOfACollidersTurnedOffByAnEarlierHookAreDropped) {
  Trigger("zone", {0, 0, 0});
  GameObject* first = Body("first", {0.2f, 0, 0});
  GameObject* second = Body("second", {-0.2f, 0, 0});
  for (GameObject* o : {first, second}) o->GetComponent<Rigidbody>()->isKinematic = true;
  struct Switch {
    Collider* target = nullptr;
    void Entered(Collider&) {
      if (target) target->SetEnabled(false);
    }
  };
  scene.OnTriggerEnter<Switch>(&Switch::Entered);
  first->AddComponent<Switch>()->target = second->GetComponent<Collider>();
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"zone<first", "first<zone"}));

  first->GetComponent<Switch>()->target = nullptr;
  second->GetComponent<Collider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"zone<second", "second<zone"}));
}

// A volume without a body that stood still for many steps, changed by hand
// in one of the ways game code can: the next step sees it where it now is,
// and so does a query.
TEST_F(TriggerEntry, AStillVolumeChangedByHandIsSeenAtOnce) {
  struct Case {
    const char* what;
    std::function<void(GameObject* zone, GameObject* holder, GameObject* elsewhere)> change;
  };
  const Case cases[] = {
      {"moved", [](GameObject* z, GameObject*, GameObject*) { z->transform.localPosition = {5, 0, 0}; }},
      {"its parent moved", [](GameObject*, GameObject* h, GameObject*) { h->transform.localPosition = {5, 0, 0}; }},
      {"its parent scaled", [](GameObject*, GameObject* h, GameObject*) { h->transform.localScale = {6, 6, 6}; }},
      {"put under another parent",
       [](GameObject* z, GameObject*, GameObject* e) { z->transform.SetParent(&e->transform, false); }},
      {"grown", [](GameObject* z, GameObject*, GameObject*) { z->GetComponent<Collider>()->radius = 6; }},
      {"its centre moved", [](GameObject* z, GameObject*, GameObject*) { z->GetComponent<Collider>()->center = {5, 0, 0}; }},
      {"made a box", [](GameObject* z, GameObject*, GameObject*) { z->GetComponent<Collider>()->SetBox({12, 2, 2}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* holder = Object("holder", {0, 0, 0});
    GameObject* elsewhere = Object("elsewhere", {5, 0, 0});
    GameObject* zone = Object("zone", {0, 0, 0}, 0, holder);
    zone->AddComponent<Collider>()->SetSphere(1).SetTrigger();
    GameObject* unit = Body("unit", {5, 0, 0}, 0.5f);
    Step(3);
    EXPECT_TRUE(TakeLog().empty());
    c.change(zone, holder, elsewhere);
    EXPECT_EQ(world.OverlapSphere({5, 0, 0}, 0.1f).size(), 2u) << "the unit's body and the zone";
    Step();
    EXPECT_EQ(TakeLog(), (Lines{"zone<unit", "unit<zone"}));
    for (GameObject* o : {holder, elsewhere, unit}) scene.Destroy(o);
    Step();
  }
}

// Several overlaps that begin in one step are told in the order their
// colliders were first counted (the older pair first), wherever they lie on
// the ground; those that go on are not told again, however many there are.
TEST_F(TriggerEntry, EntriesOfOneStepComeInTheOrderOfTheirColliders) {
  GameObject* a = Trigger("a", {0, 0, 0});
  GameObject* b = Trigger("b", {20, 0, 20});
  std::vector<GameObject*> units;
  for (int i = 0; i < 4; ++i) units.push_back(Body("u" + std::to_string(i), {-40.0f - 3.0f * i, 0, -40}));
  Step();
  EXPECT_TRUE(TakeLog().empty());

  // Placed against the order they were made in, along x and along z.
  units[3]->transform.localPosition = {-0.6f, 0, 0};
  units[2]->transform.localPosition = {0.6f, 0, 0.3f};
  units[1]->transform.localPosition = {19.4f, 0, 20.5f};
  units[0]->transform.localPosition = {20.6f, 0, 19.5f};
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"a<u2", "u2<a", "a<u3", "u3<a", "b<u0", "u0<b", "b<u1", "u1<b"}));

  // A ring of still bodies inside a third zone, then one more: only the
  // newcomer is told.
  Trigger("c", {-20, 0, 20}, 2.0f);
  const int kRing = 24;
  for (int i = 0; i < kRing; ++i) {
    const float turn = static_cast<float>(i) * (360.0f / kRing) * kDeg2Rad;
    Body("r" + std::to_string(i), {-20 + 1.5f * std::sin(turn), 0, 20 + 1.5f * std::cos(turn)}, 0.1f)
        ->GetComponent<Rigidbody>()
        ->isKinematic = true;
  }
  Step();
  EXPECT_EQ(TakeLog().size(), 2u * kRing);
  units[3]->transform.localPosition = {-20, 0, 20};
  Step();
  EXPECT_EQ(TakeLog(), (Lines{"c<u3", "u3<c"}));
  Step(3);
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(world.overlapCount(), 4u + kRing) << "u0, u1 and u2 in their zones, u3 and the ring in c";
  (void)a;
  (void)b;
}

// What a collider meets may change between steps with no object made,
// moved or destroyed: its object's layer, the layer matrix, its kind. Each
// is seen in the next step, both ways: a pair that stops meeting leaves its
// overlap, and one that meets again is an entry again.
TEST_F(TriggerEntry, WhatMeetsMayChangeBetweenStepsWithNothingMade) {
  const int zoneLayer = 8, near = 9, far = 10;
  world.SetLayerCollision(zoneLayer, near, true);
  world.SetLayerCollision(zoneLayer, far, false);
  struct Case {
    const char* what;
    std::function<void(GameObject* zone, GameObject* unit)> setUp, meet, part;
  };
  const Case cases[] = {
      {"the unit's layer", [&](GameObject*, GameObject* u) { u->layer = far; },
       [&](GameObject*, GameObject* u) { u->layer = near; }, [&](GameObject*, GameObject* u) { u->layer = far; }},
      {"the layer matrix", [&](GameObject*, GameObject* u) { u->layer = far; },
       [&](GameObject*, GameObject*) { world.SetLayerCollision(zoneLayer, far, true); },
       [&](GameObject*, GameObject*) { world.SetLayerCollision(zoneLayer, far, false); }},
      {"the zone's kind", [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->isTrigger = false; },
       [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->isTrigger = true; },
       [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->isTrigger = false; }},
      {"the unit's kind, and the zone solid",
       [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->isTrigger = false; },
       [](GameObject*, GameObject* u) { u->GetComponent<Collider>()->isTrigger = true; },
       [](GameObject*, GameObject* u) { u->GetComponent<Collider>()->isTrigger = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* zone = Trigger("zone", {0, 0, 0}, 1.0f, zoneLayer);
    GameObject* unit = Body("unit", {0.5f, 0, 0}, 0.5f, near);
    unit->GetComponent<Rigidbody>()->isKinematic = true;  // stays where it is
    c.setUp(zone, unit);
    Step(3);
    EXPECT_TRUE(TakeLog().empty());
    c.meet(zone, unit);
    Step();
    const Lines zoneFirst{"zone<unit", "unit<zone"}, unitFirst{"unit<zone", "zone<unit"};
    const Lines entered = TakeLog();
    EXPECT_TRUE(entered == zoneFirst || entered == unitFirst) << entered.size();
    Step(2);
    EXPECT_TRUE(TakeLog().empty()) << "staying inside";
    c.part(zone, unit);
    Step(2);
    EXPECT_TRUE(TakeLog().empty());
    c.meet(zone, unit);
    Step();
    EXPECT_EQ(TakeLog(), entered) << "meeting again";
    c.part(zone, unit);
    world.SetLayerCollision(zoneLayer, far, false);
    scene.Destroy(zone);
    scene.Destroy(unit);
    Step();
  }
}

TEST(LayerNames, NamesMasksAndMoves) {
  // Spare layers with names of their own, put back afterwards: layer names
  // are process-wide settings.
  const int a = 29, b = 30, c = 31;
  const std::string saved[] = {LayerMask::LayerToName(a), LayerMask::LayerToName(b), LayerMask::LayerToName(c)};
  LayerMask::SetLayerName(a, "probe-a");
  LayerMask::SetLayerName(b, "probe-b");
  EXPECT_EQ(LayerMask::NameToLayer("probe-a"), a);
  EXPECT_EQ(LayerMask::LayerToName(b), "probe-b");
  EXPECT_EQ(LayerMask::NameToLayer("probe-none"), -1);
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  EXPECT_EQ(LayerMask::GetMask({"probe-a", "probe-b", "probe-none"}), (1u << a) | (1u << b));
  LayerMask::SetLayerName(c, "probe-a");  // a name moves, it is never on two layers
  EXPECT_EQ(LayerMask::NameToLayer("probe-a"), c);
  EXPECT_EQ(LayerMask::LayerToName(a), "");
  LayerMask::SetLayerName(a, saved[0]);
  LayerMask::SetLayerName(b, saved[1]);
  LayerMask::SetLayerName(c, saved[2]);
}

}  // namespace
}  // namespace pel::testing
