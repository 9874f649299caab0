// Posing alone: the animation pass and the IK pass over 50 clones of the
// game's villager template, each walking, talking or standing (a third of
// them each), at 1/60 s frames. Nothing else of the frame runs, so the
// figure is what posing costs per frame on the real skeleton.
// BM_AdvanceVillagers50 runs the same passes as a frame nobody draws does:
// the controllers advance and the IK goals are dropped, no bone is written.
// Nothing changes their parameters, so every animator holds its passes back
// (coasts) after the first: the figure is the pass's own cost.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/ik_rig.h"
#include "engine/core/random.h"
#include "engine/store/pref_store.h"
#include "scene/game_world.h"

namespace pel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds of game time per frame

// 50 villagers of the game's template, a third each walking, talking and
// standing, their fades settled.
struct Villagers50 {
  scene::GameWorld world{Fresh()};
  static scene::WorldOptions Fresh() {
    Prefs().OpenInMemory();
    Random::Seed(11);
    return scene::WorldOptions{720, 1280, false};
  }
  Villagers50() {
    scene::WorldObjects& w = world.world;
    for (int i = 0; i < 50; ++i) {
      GameObject* v = world.scene.Clone(w.unitTemplate, w.villagers);
      v->SetActive(true);
      v->transform.localPosition = {static_cast<float>(i % 10), 0, static_cast<float>(i / 10)};
      Animator* a = v->GetComponent<Animator>();
      if (i % 3 == 0) a->SetBool(AnimParam::kMove, true);
      if (i % 3 == 1) a->SetBool(AnimParam::kTalk, true);
    }
    for (int i = 0; i < 30; ++i) Animator::AnimateAll(world.scene, kFrame);  // the fades settle
  }
};

void BM_PoseVillagers50(benchmark::State& state) {
  Villagers50 v;
  for (auto _ : state) {
    Animator::AnimateAll(v.world.scene, kFrame);
    IKRig::SolveAll(v.world.scene);
  }
}

void BM_AdvanceVillagers50(benchmark::State& state) {
  Villagers50 v;
  for (auto _ : state) {
    Animator::AnimateAll(v.world.scene, kFrame, false);
    IKRig::DropGoalsAll(v.world.scene);
  }
}

BENCHMARK(BM_PoseVillagers50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceVillagers50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
