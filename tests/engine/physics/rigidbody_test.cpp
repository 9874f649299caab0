/*
 * Checks where rigid bodies end up after fixed steps: carried by a move target or by velocity,
 * placed under a turned parent, or pushed out of what they overlap. The motion tests build objects
 * with the fixture's helpers, set fields or targets, call Step and read the positions back; a move
 * target shows only once a step has run. The last test runs no step and queries the colliders
 * directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace pel::testing {
namespace {

using BodyMotion = PhysicsFixture;

TEST_F(BodyMotion, MovePositionIsReachedInTheNextStepAndOverridesVelocity) {
  GameObject* o = Body("o", {1, 0, 1});
  Rigidbody* rb = o->GetComponent<Rigidbody>();
  rb->velocity = {5, 0, 0};
  rb->MovePosition({2, 0, 3});
  rb->MovePosition({3, 0, 4});  // the last call wins
  EXPECT_EQ(rb->position(), (Vec3{1, 0, 1})) << "nothing moves before the step";
  Step();
  // Compared exactly: had the velocity been added on top of the target, x would already be 3.1.
  EXPECT_EQ(rb->position(), (Vec3{3, 0, 4}));
  EXPECT_FALSE(rb->hasMoveTarget());

  // Fifty steps make a second, so a speed of 5 adds 0.1 in one step.
  Step();  // the target is spent: velocity moves it again
  EXPECT_NEAR(rb->position().x, 3.1f, 1e-5f);
}

TEST_F(BodyMotion, VelocityIsIntegratedPerStepUnlessKinematic) {
  GameObject* free = Body("free", {0, 0, 0});
  GameObject* kin = Body("kin", {10, 0, 0});
  free->GetComponent<Rigidbody>()->velocity = {1, 0, -2};
  Rigidbody* k = kin->GetComponent<Rigidbody>();
  k->isKinematic = true;
  k->velocity = {1, 0, 0};
  Step(50);  // one second
  // Fifty float additions gather rounding, hence the tolerance; the kinematic body below is not
  // integrated at all and must match exactly.
  EXPECT_NEAR(free->transform.position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(free->transform.position().z, -2.0f, 1e-4f);
  EXPECT_EQ(kin->transform.position(), (Vec3{10, 0, 0}));
  k->MovePosition({11, 0, 0});
  Step();
  EXPECT_EQ(kin->transform.position(), (Vec3{11, 0, 0})) << "a kinematic body still takes move targets";
}

TEST_F(BodyMotion, ABodyUnderAParentMovesInWorldSpace) {
  GameObject* area = scene.CreateObject("area");
  area->transform.localPosition = {0, 0, 20};
  area->transform.localRotation = Euler(0, 90, 0);
  GameObject* o = Object("o", {0, 0, 0}, 0, area);
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  // The target lies 1 along world x from the parent at (0, 0, 20); undoing the parent's 90 degree
  // turn makes that (0, 0, 1) in local space.
  rb->MovePosition({1, 0, 20});
  Step();
  EXPECT_NEAR(rb->position().x, 1, 1e-4f);
  EXPECT_NEAR(rb->position().z, 20, 1e-4f);
  EXPECT_NEAR(o->transform.localPosition.z, 1, 1e-4f) << "world +x is the turned parent's forward";
}

TEST_F(BodyMotion, SolidBodiesPushApartOnTheGroundPlane) {
  struct Case {
    const char* what;
    bool bKinematic;
    float bMass;
    // The overlap of 0.4 is split by the other body's share of the mass: against a mass of 3, a
    // takes 3/4 of it, 0.3, and b the remaining 0.1.
    float aMoves, bMoves;  // along x, for spheres 0.6 apart that need 1.0
  };
  const Case cases[] = {
      {"equal masses share the push", false, 1, -0.2f, 0.2f},
      {"the heavier gives way less", false, 3, -0.3f, 0.1f},
      {"a kinematic body is never pushed", true, 1, -0.4f, 0},
  };
  for (const Case& c : cases) {
    // The raised height shows that depth is measured on the ground plane: with y counted, the
    // centres would be about 0.67 apart and the push only 0.33 instead of 0.4.
    GameObject* a = Body("a", {0, 0.3f, 0});
    GameObject* b = Body("b", {0.6f, 0, 0});
    b->GetComponent<Rigidbody>()->isKinematic = c.bKinematic;
    b->GetComponent<Rigidbody>()->mass = c.bMass;
    Step();
    EXPECT_NEAR(a->transform.position().x, c.aMoves, 1e-4f) << c.what;
    EXPECT_NEAR(b->transform.position().x, 0.6f + c.bMoves, 1e-4f) << c.what;
    EXPECT_EQ(a->transform.position().y, 0.3f) << "heights are left alone: " << c.what;
    EXPECT_EQ(a->transform.position().z, 0) << c.what;
    Destroy(a);
    Destroy(b);
    // A destroy is completed at the end of a frame, so this one clears the pair before the next
    // case puts new bodies in the same place.
    Step();
  }
}

// A body's mass and kinematic flag are plain fields: a change between two
// steps, with nothing made or moved by hand, shares the next push anew.
TEST_F(BodyMotion, AMassOrKinematicChangeBetweenStepsSharesTheNextPush) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody& b)> change;
    float aMoves, bMoves;  // along x, for spheres 0.6 apart that need 1.0
  };
  const Case cases[] = {
      {"b grows heavier", [](Rigidbody& b) { b.mass = 3; }, -0.3f, 0.1f},
      {"b turns kinematic", [](Rigidbody& b) { b.isKinematic = true; }, -0.4f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* a = Body("a", {-40, 0, 0});
    GameObject* b = Body("b", {40, 0, 0});
    // The pair is stepped far apart with its old mass and flag first, so a value remembered from
    // these steps would show in the push below.
    Step(3);
    c.change(*b->GetComponent<Rigidbody>());
    // Targets are applied before pushes within a step: both bodies arrive 0.6 apart and are
    // separated in the same step.
    a->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
    b->GetComponent<Rigidbody>()->MovePosition({0.6f, 0, 0});
    Step();
    EXPECT_NEAR(a->transform.position().x, c.aMoves, 1e-4f);
    EXPECT_NEAR(b->transform.position().x, 0.6f + c.bMoves, 1e-4f);
    Destroy(a);
    Destroy(b);
    Step();
  }
}

TEST_F(BodyMotion, PushesRespectTriggersLayersAndStaticVolumes) {
  // A wall without a body: a solid box that only ever pushes.
  GameObject* wall = Object("wall", {0, 0, 0});
  // The faces lie 1 from the centre, so a sphere of radius 0.5 at 1.3 reaches 0.2 inside and has
  // to move out to 1.5.
  wall->AddComponent<Collider>()->SetBox({2, 2, 2});
  GameObject* a = Body("a", {1.3f, 0, 0.2f});
  GameObject* ghost = Body("ghost", {-1.3f, 0, 0});
  // Ghost and other sit as deep in the wall as a does, so only the trigger flag and the layer
  // matrix keep them in place.
  ghost->GetComponent<Collider>()->SetTrigger();
  GameObject* other = Body("other", {0, 0, 1.3f}, 0.5f, 8);
  world.SetLayerCollision(0, 8, false);
  Step();
  EXPECT_NEAR(a->transform.position().x, 1.5f, 1e-4f) << "out through the nearest face";
  EXPECT_NEAR(a->transform.position().z, 0.2f, 1e-4f);
  EXPECT_EQ(wall->transform.position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(ghost->transform.position(), (Vec3{-1.3f, 0, 0})) << "a trigger is not pushed";
  EXPECT_EQ(other->transform.position(), (Vec3{0, 0, 1.3f})) << "layers that do not meet do not push";
}

TEST_F(BodyMotion, OverlapSphereFiltersByLayerAndTrigger) {
  GameObject* a = Body("a", {0, 0, 0}, 0.5f, 8);
  GameObject* b = Trigger("b", {1, 0, 0}, 0.5f, 9);
  Body("far", {5, 0, 0}, 0.5f, 8);
  GameObject* off = Body("off", {0, 0, 0.5f}, 0.5f, 8);
  off->GetComponent<Collider>()->SetEnabled(false);
  Collider* ca = a->GetComponent<Collider>();
  Collider* cb = b->GetComponent<Collider>();
  // The lists are compared in order, so a, made first, has to come before b. Both centres are 0.5
  // from the query's, within the summed radii of 0.7.
  EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 0.2f), (std::vector<Collider*>{ca, cb}));
  EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 0.2f, LayerMask::Bit(8)), (std::vector<Collider*>{ca}));
  EXPECT_EQ(Physics::OverlapSphere({0.5f, 0, 0}, 0.2f, LayerMask::kAll, false), (std::vector<Collider*>{ca}));
  // The query spans x from 2.5 to 3.5, in the gap between b, which ends at 1.5, and far, which
  // begins at 4.5.
  EXPECT_FALSE(Physics::CheckSphere({3, 0, 0}, 0.5f));
}

}  // namespace
}  // namespace pel::testing
