/*
 * Drives a scene through whole frames and checks hook order, cloning, deferred destruction,
 * transforms and sibling order. Hook tests record text lines in a trace shared through a global
 * pointer, so the exact order of calls can be compared. Transform tests compare world values with
 * the same values worked out by another route, mostly bit for bit, because kept values and
 * shortcuts must not alter a result. The fixture makes its scene current and registers the hooks
 * before a test adds components.
 */
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/loop/loop.h"

namespace pel {
namespace {

// Hooks are called on the component alone and have no way to the fixture, so they reach its trace
// through this pointer. The fixture's constructor must set it before a frame runs a hook.
std::vector<std::string>* gTrace = nullptr;

struct Probe {
  std::string tag;
  int value = 0;
  void Enable() { gTrace->push_back(tag + ":enable"); }
  void Disable() { gTrace->push_back(tag + ":disable"); }
  void Start() { gTrace->push_back(tag + ":start"); }
  void Fixed() { gTrace->push_back(tag + ":fixed"); }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : loop(scene) {
    // The free functions Destroy and Clone take no scene argument, so the tests make this scene
    // the current one first.
    scene.MakeCurrent();
    gTrace = &trace;
    scene.OnEnable<Probe>(&Probe::Enable);
    scene.Hooks<Probe>().disable = [](void* p) { static_cast<Probe*>(p)->Disable(); };
    scene.OnStart<Probe>(&Probe::Start);
    scene.OnFixedStep<Probe>(&Probe::Fixed);
  }
  Probe* AddProbe(GameObject* o, const std::string& tag) {
    // The tag is set after the component is added, which works because the enable hook waits for
    // the next frame: the expected traces hold "b:enable", not ":enable".
    Probe* p = o->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
  // Members are built in the order declared here, so the scene must stand before the loop that is
  // constructed from it.
  Scene scene;
  Loop loop;
  std::vector<std::string> trace;
};

TEST_F(SceneTest, HooksRunInCreationOrderOnlyWhenActiveInHierarchy) {
  GameObject* parent = scene.CreateObject("parent");
  GameObject* child = scene.CreateObject("child", parent);
  // The child's component is added before the parent's, so creation order and hierarchy order
  // differ. The trace starts with b, which shows that creation order decides. Enable and start run
  // together for one component before the next gets its turn, and fixed steps follow after both.
  AddProbe(child, "b");
  AddProbe(parent, "a");
  loop.Frame(0.02f);
  EXPECT_EQ(trace, (std::vector<std::string>{"b:enable", "b:start", "a:enable", "a:start", "b:fixed", "a:fixed"}));

  trace.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  loop.Frame(0.02f);
  // Switching off goes from the parent down, so a comes before b here. Neither gets a fixed step
  // in the frame that follows.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:disable", "b:disable"}));

  trace.clear();
  child->SetActive(false);
  parent->SetActive(true);  // child stays inactive by itself
  loop.Frame(0.02f);
  // No second "a:start" appears: start runs once for a component, while enable runs again after
  // each return to the active state. The child's own flag keeps b out.
  EXPECT_EQ(trace, (std::vector<std::string>{"a:enable", "a:fixed"}));
}

TEST_F(SceneTest, CloneRebuildsThroughThePrefabAndCopiesNameActivationAndLocalTransform) {
  int builds = 0;
  GameObject* holder = scene.CreateObject("holder");
  // The scene keeps this builder and runs it again for later clones, so builds, captured by
  // reference, must outlive them.
  GameObject* tmpl = scene.CreateTemplate("Row", holder, [&](GameObject* o) {
    ++builds;
    Probe* p = o->AddComponent<Probe>();
    p->tag = "row";
    scene.CreateObject("label", o);
  });
  tmpl->transform.localPosition = {1, 2, 3};
  tmpl->SetActive(false);
  // The builder never writes this field, so a 7 in the clone could only come from copying the
  // component's memory.
  tmpl->GetComponent<Probe>()->value = 7;  // set on the template only

  GameObject* copy = scene.Clone(tmpl, holder);
  ASSERT_NE(copy, nullptr);
  // One run made the template and one made the clone.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(copy->name, "Row");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform.localPosition, (Vec3{1, 2, 3}));
  EXPECT_EQ(copy->GetComponent<Probe>()->value, 0) << "a fresh copy, not a memberwise copy";
  EXPECT_NE(copy->Find("label"), tmpl->Find("label"));
  // This clones through a component and gets back the matching component of the new object. The
  // tag can only be "row" if the clone still knows its builder.
  EXPECT_EQ(Clone(copy->GetComponent<Probe>(), holder)->tag, "row") << "a clone can be cloned again";
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndClearsReferences) {
  GameObject* o = scene.CreateObject("o");
  GameObject* child = scene.CreateObject("c", o);
  Probe* p = AddProbe(child, "p");
  Ref<Probe> ref = RefOf(p);
  // A transform is part of its object rather than an added component, so its reference is checked
  // separately.
  Ref<Transform> tref = RefOf(&child->transform);
  loop.Frame(0.02f);
  trace.clear();
  Destroy(o);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  loop.Frame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(tref);
  // The object still gets its fixed step in the frame that removes it, and disable comes after
  // that. Only the parent was named in the request; the child and its component go with it.
  EXPECT_EQ(trace, (std::vector<std::string>{"p:fixed", "p:disable"}));
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SceneTest, WorldTransformFollowsParentsAndReparentKeepsWorldPose) {
  GameObject* a = scene.CreateObject("a");
  a->transform.localPosition = {10, 0, 0};
  a->transform.localRotation = Euler(0, 90, 0);
  a->transform.localScale = {2, 2, 2};
  GameObject* b = scene.CreateObject("b", a);
  b->transform.localPosition = {0, 0, 1};
  // Scale first turns the local (0, 0, 1) into (0, 0, 2), the quarter turn about y then brings it
  // to (2, 0, 0), and the parent's place adds 10, giving x = 12 and z = 0.
  Vec3 p = b->transform.position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  b->transform.SetParent(nullptr);
  Vec3 q = b->transform.position();
  EXPECT_NEAR(q.x, 12, 1e-4);
  // With the parent gone, its scale of 2 has to move into the local scale for the world size to
  // stay the same.
  EXPECT_NEAR(b->transform.localScale.x, 2, 1e-4);
  // Passing false keeps the local values instead of the world pose, so the local x stays 12
  // although the parent's map applies again.
  b->transform.SetParent(&a->transform, false);
  EXPECT_NEAR(b->transform.localPosition.x, 12, 1e-4);
}

// World maps and poses are kept between calls while nothing above changes;
// local values are plain fields, so every change made straight to them (or a
// new parent) must show in the next read, bit for bit as a transform that
// never kept anything gives.
TEST_F(SceneTest, KeptWorldValuesFollowEveryChangeAbove) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b", a);
  GameObject* c = scene.CreateObject("c", b);
  GameObject* d = scene.CreateObject("d");
  a->transform.localPosition = {10, 0, 3};
  a->transform.localRotation = Euler(0, 90, 0);
  b->transform.localPosition = {0, 1, 1};
  b->transform.localScale = {2, 1, 2};
  c->transform.localPosition = {0.5f, 0, 0.25f};
  d->transform.localPosition = {-4, 0, 0};

  // The same chain built anew in a scene of its own: nothing kept.
  auto fresh = [](const Transform& t, auto&& probe) {
    // This scene ends with the lambda, so the probe has to return a value, not a reference into
    // it. The probes below do, as a plain lambda return type drops the reference.
    Scene other;
    std::vector<const Transform*> chain;
    // Inserting at the front puts the root first, so that each copy's parent exists before the
    // copy is made.
    for (const Transform* x = &t; x; x = x->parent()) chain.insert(chain.begin(), x);
    GameObject* made = nullptr;
    for (const Transform* x : chain) {
      made = other.CreateObject("copy", made);
      made->transform.localPosition = x->localPosition;
      made->transform.localRotation = x->localRotation;
      made->transform.localScale = x->localScale;
    }
    return probe(made->transform);
  };
  // Comparing bytes tells 0 from -0, which the == operator treats as equal.
  auto same = [](const Mat4& x, const Mat4& y) { return std::memcmp(x.m, y.m, sizeof x.m) == 0; };
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    const Transform& t = c->transform;
    EXPECT_TRUE(same(t.LocalToWorld(), fresh(t, [](const Transform& f) { return f.LocalToWorld(); })));
    EXPECT_TRUE(same(t.WorldToLocal(), fresh(t, [](const Transform& f) { return f.WorldToLocal(); })));
    EXPECT_TRUE(same(t.PoseAt(Transform::NewPoseStamp()).localToWorld,
                     fresh(t, [](const Transform& f) { return f.PoseAt(Transform::NewPoseStamp()).localToWorld; })));
    EXPECT_EQ(t.position(), fresh(t, [](const Transform& f) { return f.position(); }));
  };
  // This first read lets the transforms keep their values; without it the first change below would
  // have nothing stale to expose.
  check("first read");
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes build on each other and their order matters: moving d only tests something while c
  // hangs under it, and the last step must pick up the b that was changed earlier.
  const Change changes[] = {
      {"the root moved", [&] { a->transform.localPosition.x += 1; }},
      {"the root turned", [&] { a->transform.localRotation = Euler(0, 45, 0); }},
      {"the middle scaled", [&] { b->transform.localScale.y = 3; }},
      {"the middle moved", [&] { b->transform.localPosition.x -= 0.3f; }},
      {"its own place", [&] { c->transform.localPosition.z = -2; }},
      {"a new parent, local values kept", [&] { c->transform.SetParent(&d->transform, false); }},
      {"the new parent moved", [&] { d->transform.localPosition.z = 7; }},
      {"back under the old one", [&] { c->transform.SetParent(&b->transform, false); }},
  };
  for (const Change& change : changes) {
    change.apply();
    check(change.what);
  }
}

// Under a root that was never moved, turned or scaled, the world values skip
// the root's kept map: they must still be what that map gives, bit for bit,
// signed zeros and infinities included, and a root whose values only look
// plain (a negative zero) must not take the shortcut's constants.
TEST_F(SceneTest, WorldValuesUnderAnUnmovedRootAreThoseOfItsMap) {
  // Byte comparison also lets a NaN match an identical NaN, which == would refuse. Both arguments
  // must have the same type, since only the size of the first is used.
  auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const float inf = std::numeric_limits<float>::infinity();
  // These are values where handing back the place unchanged may differ from the map's result.
  // Multiplying infinity by a zero entry gives NaN, and -0 + 0 gives +0.
  const Vec3 places[] = {{1.5f, -2, 3}, {-0.0f, 0, -0.0f}, {0, -0.0f, 1e-30f}, {inf, 1, -0.0f}, {-3e30f, -inf, 2}};
  const Quat turns[] = {Euler(0, 37, 0), {-0.0f, 0.6f, -0.0f, -0.8f}, {0, 0, 0, 1}, {0.5f, -0.5f, 0.5f, 0.5f}};
  struct Root {
    const char* what;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const Root roots[] = {
      {"unmoved", {}, {}, Vec3::One()},
      {"a negative zero", {0, -0.0f, 0}, {}, Vec3::One()},
      {"a turn of negative zero", {}, {-0.0f, 0, 0, 1}, Vec3::One()},
      {"moved", {4, 0, -1}, {}, Vec3::One()},
      {"turned and scaled", {}, Euler(10, 20, 30), {2, 1, 0.5f}},
  };
  for (const Root& r : roots) {
    SCOPED_TRACE(r.what);
    GameObject* root = scene.CreateObject("root");
    root->transform.localPosition = r.position;
    root->transform.localRotation = r.rotation;
    root->transform.localScale = r.scale;
    GameObject* child = scene.CreateObject("child", root);
    const Transform& up = root->transform;
    Transform& t = child->transform;
    for (const Vec3& p : places)
      for (const Quat& q : turns) {
        // Both local values are written anew in each round, so the local position left behind by
        // SetPosition below does not leak into the next combination.
        t.localPosition = p;
        t.localRotation = q;
        EXPECT_TRUE(bits(t.position(), up.TransformPoint(p)));
        EXPECT_TRUE(bits(t.rotation(), up.rotation() * q));
        // The way back is held to the same standard: setting a world place must store what the
        // root's inverse mapping gives.
        t.SetPosition(p);
        EXPECT_TRUE(bits(t.localPosition, up.InverseTransformPoint(p)));
      }
  }
}

// Under a plain root a pose's place takes the local position as it stands
// where the product with the root's map would give it back unchanged: it
// must still be that product, bit for bit, for every value (signed zeros,
// infinities, NaN, tiny and huge values), as the root moves, turns or
// grows and comes back, and as the object changes parents.
TEST_F(SceneTest, APlaceUnderAPlainRootIsTheProductWithItsMap) {
  auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // 1e-40 and -1e-42 lie below the smallest normal float, about 1.2e-38, and would become zero if
  // tiny values were flushed. -3e38 is close to the float limit of about 3.4e38, so it overflows
  // to minus infinity once the root is scaled by 2.
  const Vec3 places[] = {{1.5f, -2, 3},         {-0.0f, 1, 2},      {2, -0.0f, -1}, {0, 0, -0.0f},
                         {-0.0f, -0.0f, -0.0f}, {inf, 1, -2},       {1, -inf, 0},   {nan, 1, 1},
                         {1e-40f, -1e-42f, 3},  {-3e38f, 3e38f, 0}, {0, 0, 0}};
  GameObject* plain = scene.CreateObject("plain");
  GameObject* other = scene.CreateObject("other");
  other->transform.localPosition = {4, 0, -1};
  GameObject* o = scene.CreateObject("o", plain);
  o->transform.localRotation = Euler(0, 37, 0);
  o->transform.localScale = {2, 1, 0.5f};
  Transform& root = plain->transform;
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Each departure from the plain root is undone by the step after it, so both the switch to the
  // full product and the switch back are tested on the same objects.
  const Change changes[] = {
      {"as made", [] {}},
      {"the root moved",
       [&] {
         root.localPosition = {0, 3, 0};
       }},
      {"the root back in place", [&] { root.localPosition = {}; }},
      {"the root turned", [&] { root.localRotation = Euler(0, 90, 0); }},
      {"the root turned back", [&] { root.localRotation = Quat::Identity(); }},
      {"the root grown",
       [&] {
         root.localScale = {2, 2, 3};
       }},
      {"the root its size again", [&] { root.localScale = Vec3::One(); }},
      {"the root at a negative zero",
       [&] {
         root.localPosition = {-0.0f, 0, 0};
       }},
      {"the root plain again", [&] { root.localPosition = {}; }},
      {"under another root", [&] { o->transform.SetParent(&other->transform, false); }},
      {"back under the plain root", [&] { o->transform.SetParent(&root, false); }},
      {"its own turn changed", [&] { o->transform.localRotation = Euler(10, -20, 5); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    for (const Vec3& p : places) {
      o->transform.localPosition = p;
      // One stamp serves the child and its parent, and no local value changes between the two
      // reads, so the expected point comes from the map the child's pose should have used.
      const uint32_t stamp = Transform::NewPoseStamp();
      const float* m = o->transform.PoseAt(stamp).localToWorld.m;
      const Vec3 want = o->transform.parent()->PoseAt(stamp).localToWorld.MultiplyPoint3x4(p);
      EXPECT_TRUE(bits(Vec3{m[12], m[13], m[14]}, want)) << p.x << " " << p.y << " " << p.z;
    }
  }
}

// A pose's turn and scale under a parent: the parent's map times the local
// map, each entry summed in the order x[k] * b0 + x[4 + k] * b1 + x[8 + k] * b2
// with the last row 0 0 0 1, bit for bit (the local map is a root's own
// pose, made from the same values), for turns and scales with signed zeros,
// mirrors and values out of range.
TEST_F(SceneTest, ATurnUnderAParentIsTheProductOfTheMaps) {
  auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Local {
    Quat rotation;
    Vec3 scale;
  };
  const Local parents[] = {
      {Euler(0, 37, 0), {1, 1, 1}}, {Euler(10, -20, 30), {2, -1, 0.5f}}, {{-0.0f, 0.6f, -0.0f, -0.8f}, {1, 3, 1}}};
  const Local locals[] = {
      {Quat::Identity(), {1, 1, 1}},          {Euler(0, -121, 0), {1, 1, 1}},    {{0.5f, -0.5f, 0.5f, 0.5f}, {-1.2f, 1, 0.8f}},
      {{-0.0f, 0, -0.0f, 1}, {1, -0.0f, 2}}, {Euler(40, 10, 95), {1e-30f, 3e30f, 1}}, {Euler(5, 5, 5), {inf, 1, nan}}};
  for (const Local& up : parents) {
    GameObject* parent = scene.CreateObject("parent");
    parent->transform.localPosition = {1.1f, -0.0f, 2.3f};
    parent->transform.localRotation = up.rotation;
    parent->transform.localScale = up.scale;
    GameObject* o = scene.CreateObject("o", parent);
    // A root has no parent's map to multiply by, so the pose of this object, given the same turn
    // and scale, supplies the local map for the product below.
    GameObject* alone = scene.CreateObject("alone");
    for (const Local& l : locals) {
      o->transform.localRotation = alone->transform.localRotation = l.rotation;
      o->transform.localScale = alone->transform.localScale = l.scale;
      const uint32_t stamp = Transform::NewPoseStamp();
      const Transform::WorldPose& pose = o->transform.PoseAt(stamp);
      const Transform::WorldPose& above = parent->transform.PoseAt(stamp);
      const float* x = above.localToWorld.m;
      const float* y = alone->transform.PoseAt(stamp).localToWorld.m;
      float want[12];
      // The outer index is the column and the inner one the row. For c = 1 and k = 0 this gives
      // want[4] = x[0] * y[4] + x[4] * y[5] + x[8] * y[6]. Float addition is not associative, so
      // another order of the sums could change the last bits.
      for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k)
          want[c * 4 + k] = x[k] * y[c * 4] + x[4 + k] * y[c * 4 + 1] + x[8 + k] * y[c * 4 + 2];
        want[c * 4 + 3] = 0;
      }
      // The cast gives the first 12 floats an array type. The helper takes references, so sizeof
      // covers all 48 bytes instead of a pointer's size. The translation in entries 12 to 14 is
      // left out, as this test is about turn and scale.
      EXPECT_TRUE(bits(want, *reinterpret_cast<const float(*)[12]>(pose.localToWorld.m)));
      EXPECT_EQ(pose.localToWorld.m[15], 1.0f);
      EXPECT_TRUE(bits(pose.rotation, above.rotation * l.rotation));
      EXPECT_TRUE(bits(pose.lossyScale, Scale(above.lossyScale, l.scale)));
    }
  }
}

TEST_F(SceneTest, SiblingOrder) {
  GameObject* p = scene.CreateObject("p");
  GameObject* x = scene.CreateObject("x", p);
  GameObject* y = scene.CreateObject("y", p);
  GameObject* z = scene.CreateObject("z", p);
  z->transform.SetAsFirstSibling();
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{z, x, y}));
  // The index counts places in the finished list: taking x out of z, x, y leaves z, y, and index 2
  // puts it last.
  x->transform.SetSiblingIndex(2);
  EXPECT_EQ(p->children(), (std::vector<GameObject*>{z, y, x}));
  EXPECT_EQ(y->transform.GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace pel
