// References to components that die with the component or its object, and
// the per-type and per-hook lists that the scene keeps in creation order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

struct Part {
  int n = 0;
  int m = 0;
};

std::vector<std::string>* gCalls = nullptr;

struct Stepper {
  std::string tag;
  void Step() { gCalls->push_back(tag); }
  void Late() { gCalls->push_back(tag + ":late"); }
};
struct OtherStepper {
  std::string tag;
  void Step() { gCalls->push_back(tag); }
};

class ComponentLists : public ::testing::Test {
 protected:
  ComponentLists() : loop(scene) {
    scene.MakeCurrent();
    gCalls = &calls;
  }
  Scene scene;
  Loop loop;
  std::vector<std::string> calls;
};

TEST_F(ComponentLists, AComponentReferenceEndsWithTheComponentOrItsObject) {
  enum class Way { DestroyComponent, DestroyObject, DestroyParent, TimedDestroy };
  for (Way way : {Way::DestroyComponent, Way::DestroyObject, Way::DestroyParent, Way::TimedDestroy}) {
    SCOPED_TRACE(static_cast<int>(way));
    GameObject* parent = scene.CreateObject("parent");
    GameObject* o = scene.CreateObject("o", parent);
    Part* doomed = o->AddComponent<Part>();
    Part* sibling = o->AddComponent<Part>();
    Ref<Part> byRefOf = RefOf(doomed);
    Ref<Part> byRefTo = o->RefTo(doomed);
    Ref<Part> siblingRef = RefOf(sibling);
    Ref<GameObject> objectRef = o->ObjectRef();
    loop.Frame(0.02f);

    switch (way) {
      case Way::DestroyComponent: scene.DestroyComponent(doomed); break;
      case Way::DestroyObject: Destroy(o); break;
      case Way::DestroyParent: Destroy(parent); break;
      case Way::TimedDestroy: Destroy(o, 0.03f); break;
    }
    EXPECT_TRUE(byRefOf) << "the component lives until the frame ends";
    EXPECT_EQ(byRefOf.Get(), doomed);
    for (int i = 0; i < 3; ++i) loop.Frame(0.02f);

    // Read only through the references: under the address sanitizer a
    // reference that still pointed at the freed component would fail here.
    EXPECT_FALSE(byRefOf);
    EXPECT_EQ(byRefTo.Get(), nullptr);
    EXPECT_TRUE(byRefOf == nullptr);
    bool objectStays = way == Way::DestroyComponent;
    EXPECT_EQ(static_cast<bool>(objectRef), objectStays);
    EXPECT_EQ(static_cast<bool>(siblingRef), objectStays) << "a sibling lives as long as the object";
    if (objectStays) {
      // A new component may take the freed one's memory: the old reference
      // must not come back to life through it.
      Part* fresh = o->AddComponent<Part>();
      EXPECT_FALSE(byRefOf);
      EXPECT_TRUE(RefOf(fresh));
      EXPECT_EQ(siblingRef->n, 0);
      Destroy(parent);
      loop.Frame(0.02f);
    }
  }
}

TEST_F(ComponentLists, ReferencesToWhatIsNoComponentFollowTheirObject) {
  GameObject* o = scene.CreateObject("o");
  Part* part = o->AddComponent<Part>();
  Ref<Transform> transform = o->RefTo(&o->transform);
  EXPECT_FALSE(RefOf(&part->m)) << "a member is not a component";
  scene.DestroyComponent(part);
  loop.Frame(0.02f);
  EXPECT_TRUE(transform);
  EXPECT_FALSE(RefOf(part)) << "gone: no reference to make";
  Destroy(o);
  loop.Frame(0.02f);
  EXPECT_FALSE(transform);
}

TEST_F(ComponentLists, HooksRunInCreationOrderAcrossTypesAddsAndRemoves) {
  GameObject* a = scene.CreateObject("a");
  GameObject* b = scene.CreateObject("b");
  auto add = [](GameObject* o, const std::string& tag) {
    auto* s = o->AddComponent<Stepper>();
    s->tag = tag;
    return s;
  };
  auto addOther = [](GameObject* o, const std::string& tag) {
    auto* s = o->AddComponent<OtherStepper>();
    s->tag = tag;
    return s;
  };
  add(a, "1");
  addOther(b, "2");
  Stepper* three = add(a, "3");
  addOther(a, "4");
  // Hooks registered after their components exist still reach them, in order.
  scene.OnFixedStep<Stepper>(&Stepper::Step);
  scene.OnFixedStep<OtherStepper>(&OtherStepper::Step);
  scene.OnLate<Stepper>(&Stepper::Late);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "3", "4", "1:late", "3:late"}));

  calls.clear();
  scene.DestroyComponent(three);
  add(a, "5");
  addOther(b, "6");
  b->SetActive(false);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "3", "4", "5", "1:late", "3:late", "5:late"}))
      << "3 runs until the frame ends; 6 sleeps with b";

  calls.clear();
  b->SetActive(true);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "4", "5", "6", "1:late", "5:late"}));
  std::vector<Stepper*> all = scene.All<Stepper>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->tag, "1");
  EXPECT_EQ(all[1]->tag, "5");
  EXPECT_EQ(a->GetComponent<OtherStepper>()->tag, "4");
  EXPECT_EQ(b->GetComponent<Stepper>(), nullptr);
}

// A component whose object wakes only later starts then, and from then on
// runs in its place by creation order, among components that started long
// before it and ones made after it.
TEST_F(ComponentLists, AComponentThatStartsLateRunsInItsPlace) {
  scene.OnFixedStep<Stepper>(&Stepper::Step);
  std::vector<GameObject*> objects;
  for (const char* tag : {"a", "b", "c", "d", "e"}) {
    GameObject* o = scene.CreateObject(tag);
    o->AddComponent<Stepper>()->tag = tag;
    objects.push_back(o);
  }
  objects[1]->SetActive(false);
  objects[3]->SetActive(false);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "e"}));
  calls.clear();
  objects[3]->SetActive(true);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d", "e"}));
  calls.clear();
  objects[1]->SetActive(true);
  scene.Destroy(objects[2]);
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "c goes at the end of the frame";
  calls.clear();
  loop.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "e"}));
}

// The per-type pass reaches each live component of an active object once, in
// creation order, through removals of every kind on either side of it and
// with more components than the pass looks ahead.
TEST_F(ComponentLists, EachActivePassFollowsAddsAndRemoves) {
  GameObject* awake = scene.CreateObject("awake");
  GameObject* asleep = scene.CreateObject("asleep");
  GameObject* doomed = scene.CreateObject("doomed");
  std::vector<Stepper*> steppers;
  for (int i = 0; i < 24; ++i) {
    GameObject* o = i % 5 == 3 ? asleep : i % 7 == 2 ? doomed : awake;
    scene.CreateObject("spacer", o)->AddComponent<OtherStepper>();
    steppers.push_back(o->AddComponent<Stepper>());
    steppers.back()->tag = std::to_string(i);
  }
  asleep->SetActive(false);
  auto visited = [&] {
    std::vector<std::string> tags;
    scene.ForEachActive<Stepper>([&](Stepper& s) { tags.push_back(s.tag); });
    return tags;
  };
  auto expected = [&](const std::vector<int>& gone) {
    std::vector<std::string> tags;
    for (int i = 0; i < 24; ++i)
      if (i % 5 != 3 && std::find(gone.begin(), gone.end(), i) == gone.end()) tags.push_back(std::to_string(i));
    return tags;
  };
  loop.Frame(0.02f);
  EXPECT_EQ(visited(), expected({}));

  scene.DestroyComponent(steppers[0]);
  scene.DestroyComponent(steppers[11]);
  Destroy(doomed);
  loop.Frame(0.02f);
  std::vector<int> gone = {0, 11};
  for (int i = 0; i < 24; ++i)
    if (i % 5 != 3 && i % 7 == 2) gone.push_back(i);
  EXPECT_EQ(visited(), expected(gone));

  Stepper* late = awake->AddComponent<Stepper>();
  late->tag = "late";
  std::vector<std::string> withLate = expected(gone);
  withLate.push_back("late");
  EXPECT_EQ(visited(), withLate);
}

// Components of the same type made during a pass, enough to move the
// type's lists, wait for the next pass; the pass goes on with the others.
TEST_F(ComponentLists, APassGoesOnPastComponentsItMakes) {
  for (int i = 0; i < 12; ++i) scene.CreateObject("old")->AddComponent<Stepper>()->tag = std::to_string(i);
  std::vector<std::string> seen;
  scene.ForEachActive<Stepper>([&](Stepper& s) {
    seen.push_back(s.tag);
    if (s.tag == "0")
      for (int k = 0; k < 100; ++k) scene.CreateObject("new")->AddComponent<Stepper>()->tag = "new";
  });
  const std::vector<std::string> old = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
  EXPECT_EQ(seen, old);
  seen.clear();
  scene.ForEachActive<Stepper>([&](Stepper& s) { seen.push_back(s.tag); });
  EXPECT_EQ(seen.size(), 112u);
}

// While the end of a frame destroys a batch, a destroy hook that runs a pass
// no longer reaches the components already taken away.
TEST_F(ComponentLists, APassInADestroyHookSkipsComponentsAlreadyGone) {
  std::vector<std::string> seen;
  scene.Hooks<Stepper>().destroy = [&](void* p) {
    if (static_cast<Stepper*>(p)->tag != "second") return;
    scene.ForEachActive<Stepper>([&](Stepper& s) { seen.push_back(s.tag); });
  };
  GameObject* first = scene.CreateObject("first");
  GameObject* second = scene.CreateObject("second");
  first->AddComponent<Stepper>()->tag = "first";
  second->AddComponent<Stepper>()->tag = "second";
  scene.CreateObject("kept")->AddComponent<Stepper>()->tag = "kept";
  loop.Frame(0.02f);
  Destroy(first);
  Destroy(second);
  loop.Frame(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "kept"}));
}

}  // namespace
}  // namespace pel
