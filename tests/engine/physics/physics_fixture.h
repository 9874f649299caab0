// A scene with a loop and physics, and a component that writes down every
// trigger entry its object hears as "object<collider's object".
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace pel::testing {

struct EntryLog {
  std::vector<std::string> lines;
};

struct Listener {
  EntryLog* log = nullptr;
  std::string who;
  void Entered(Collider& other) { log->lines.push_back(who + "<" + other.gameObject().name); }
};

class PhysicsFixture : public ::testing::Test {
 public:
  PhysicsFixture() : loop(scene), world(scene) {
    scene.MakeCurrent();
    world.Install(loop);
    scene.OnTriggerEnter<Listener>(&Listener::Entered);
  }

  // One frame that runs exactly one fixed step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) loop.Frame(Clock::kFixedStep);
  }

  GameObject* Object(const std::string& name, Vec3 pos, int layer = 0, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = pos;
    o->layer = layer;
    Listener* l = o->AddComponent<Listener>();
    l->log = &log;
    l->who = name;
    return o;
  }
  // An object with a rigid body and a solid sphere.
  GameObject* Body(const std::string& name, Vec3 pos, float radius = 0.5f, int layer = 0) {
    GameObject* o = Object(name, pos, layer);
    o->AddComponent<Rigidbody>();
    o->AddComponent<Collider>()->SetSphere(radius);
    return o;
  }
  // A trigger sphere, with a body of its own or none.
  GameObject* Trigger(const std::string& name, Vec3 pos, float radius = 1.0f, int layer = 0, bool withBody = false) {
    GameObject* o = Object(name, pos, layer);
    if (withBody) o->AddComponent<Rigidbody>()->isKinematic = true;
    o->AddComponent<Collider>()->SetSphere(radius).SetTrigger();
    return o;
  }
  std::vector<std::string> TakeLog() {
    auto out = log.lines;
    log.lines.clear();
    return out;
  }

  Scene scene;
  Loop loop;
  PhysicsWorld world;
  EntryLog log;
};

using Lines = std::vector<std::string>;

}  // namespace pel::testing
