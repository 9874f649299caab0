// The fixed physics step over a crowd: every body a villager or an animal
// with its solid body and a trigger volume on a child (hit or caution),
// walking by move-position targets over a ground that grows with the crowd.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

struct Counter {
  int* entries = nullptr;
  void Entered(Collider&) { ++*entries; }
};

struct Crowd {
  Scene scene;
  PhysicsWorld world{scene};
  std::vector<Rigidbody*> bodies;
  std::vector<Vec3> headings;  // unit directions on the ground
  float half = 10;              // half the side of the ground, units
  int entries = 0;

  explicit Crowd(int n) {
    scene.MakeCurrent();
    scene.OnTriggerEnter<Counter>(&Counter::Entered);
    const int unit = 8, animal = 9, hit = 10, caution = 11;
    for (int a = 8; a < 12; ++a)
      for (int b = 8; b < 12; ++b) world.SetLayerCollision(a, b, false);
    world.SetLayerCollision(unit, unit, true);
    world.SetLayerCollision(unit, animal, true);
    world.SetLayerCollision(hit, unit, true);
    world.SetLayerCollision(hit, animal, true);
    world.SetLayerCollision(caution, unit, true);
    half = std::sqrt(static_cast<float>(n) * 25.0f) * 0.5f;  // 25 square units each, as on the hunting ground
    Random::Seed(7);
    for (int i = 0; i < n; ++i) {
      bool isAnimal = i % 3 == 2;
      GameObject* o = scene.CreateObject(isAnimal ? "Animal" : "Unit");
      o->layer = isAnimal ? animal : unit;
      o->transform.localPosition = {Random::RangeFloat(-half, half), 0, Random::RangeFloat(-half, half)};
      bodies.push_back(o->AddComponent<Rigidbody>());
      o->AddComponent<Collider>()->SetCapsule(0.4f, 1.6f, {0, 0.8f, 0});
      GameObject* volume = scene.CreateObject(isAnimal ? "Caution" : "Hit", o);
      volume->layer = isAnimal ? caution : hit;
      volume->transform.localPosition = isAnimal ? Vec3{0, 0.5f, 0} : Vec3{0, 0.8f, 0.5f};
      volume->AddComponent<Collider>()->SetSphere(isAnimal ? 2.5f : 0.5f).SetTrigger();
      volume->AddComponent<Counter>()->entries = &entries;
      float h = Random::RangeFloat(0, 360) * kDeg2Rad;
      headings.push_back({std::sin(h), 0, std::cos(h)});
    }
    scene.RunStarts();
  }

  // Cheap on purpose (no trigonometry, a tiny generator), so that the step
  // is what the benchmark measures: each body turns 3 degrees left or right.
  void Walk(float dt) {
    static const float kTurnCos = std::cos(3.0f * kDeg2Rad), kTurnSin = std::sin(3.0f * kDeg2Rad);
    for (size_t i = 0; i < bodies.size(); ++i) {
      Rigidbody* rb = bodies[i];
      Vec3 p = rb->position();
      turns = turns * 6364136223846793005ull + 1442695040888963407ull;
      float s = (turns >> 63) ? kTurnSin : -kTurnSin;
      Vec3& d = headings[i];
      d = {d.x * kTurnCos - d.z * s, 0, d.x * s + d.z * kTurnCos};
      // Bounce off the edges of the ground, which keeps the crowd evenly spread.
      if ((p.x > half && d.x > 0) || (p.x < -half && d.x < 0)) d.x = -d.x;
      if ((p.z > half && d.z > 0) || (p.z < -half && d.z < 0)) d.z = -d.z;
      rb->MovePosition(p + d * (2.0f * dt));
    }
  }
  uint64_t turns = 7;
};

void BM_FixedStep(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  constexpr float kStep = 0.02f;
  for (int i = 0; i < 50; ++i) {  // settle the first pushes
    crowd.Walk(kStep);
    crowd.world.Step(kStep);
  }
  crowd.entries = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    crowd.Walk(kStep);
    crowd.world.Step(kStep);
    ++steps;
  }
  state.counters["bodies"] = static_cast<double>(crowd.bodies.size());
  state.counters["pairs"] = static_cast<double>(crowd.world.candidateCount());
  state.counters["overlaps"] = static_cast<double>(crowd.world.overlapCount());
  state.counters["entries/step"] = steps ? static_cast<double>(crowd.entries) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_FixedStep)->Arg(20)->Arg(60)->Arg(100)->Arg(500)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
