// Frame cost of the renderer in an offscreen context: an empty frame (clear and
// flush) against frames of a village-sized scene, with the draw calls it took;
// then the game's full hunting ground drawn into a 1x1 viewport, where the
// pixels cost nothing and what is left is the CPU's work and the uploads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/components/camera_component.h"
#include "engine/gfx/components/gather_draw_list.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/gl.h"
#include "engine/gfx/mesh_builder.h"
#include "engine/gfx/mesh_props.h"
#include "engine/gfx/renderer.h"
#include "engine/loop/clock.h"
#include "engine/platform/common/scene_presenter.h"
#include "engine/platform/headless/gl_offscreen.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_system.h"
#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/tutorial_sys.h"
#include "scene/game_world.h"
#include "scene/screens/screens.h"
#include "scene/world/camera_rig.h"
#include "scene/world/terrain.h"

namespace pel {
namespace {

constexpr int kW = 1280, kH = 720;

// One context and scene for the whole run.
struct Bench {
  GlOffscreen context;
  Renderer renderer;
  bool ok = false;
  Mesh ground, tree, rock, hut, body, head, limb;
  std::vector<MaterialPtr> palette;
  MaterialPtr grass;
  Camera camera;
  DrawList list;
  Overlay overlay;
  std::vector<ParticleSystem> effects;

  Bench() {
    ok = context.Create(kW, kH) && renderer.Init();
    MeshBuilder b;
    b.SetJitter(0.05f).Plane({120, 120}, 48, 48, 0.3f);
    ground = b.Build();
    b = MeshBuilder();
    AddTree(b, TreeStyle{});
    tree = b.Build();
    b = MeshBuilder();
    AddRock(b, RockStyle{});
    rock = b.Build();
    b = MeshBuilder();
    b.SetTransform(Mat4::TRS({0, 1, 0}, Quat::Identity(), Vec3::One())).RoundedBox({3, 2, 3}, 0.3f, 2);
    b.SetSlot(1).SetTransform(Mat4::TRS({0, 2, 0}, Quat::Identity(), Vec3::One())).Cone(2.6f, 1.8f, 8);
    hut = b.Build();
    b = MeshBuilder();
    b.Capsule(0.3f, 1.0f, 8, 2);
    body = b.Build();
    b = MeshBuilder();
    b.Icosphere(0.25f, 1);
    head = b.Build();
    b = MeshBuilder();
    b.Capsule(0.08f, 0.5f, 6, 1);
    limb = b.Build();
    grass = Material::Make(Color::Rgb(0x7fa048));
    for (int i = 0; i < 12; ++i) palette.push_back(Material::Make({0.3f + i * 0.05f, 0.5f, 0.7f - i * 0.04f, 1}));
    camera.position = {0, 14, -22};
    camera.rotation = Euler(32, 0, 0);
    camera.pixelWidth = kW;
    camera.pixelHeight = kH;
    effects.resize(4);
    for (auto& e : effects) {
      e.settings.rate = 40;
      e.Play();
      for (int k = 0; k < 60; ++k) e.Update(1.0f / 60, Mat4::Identity());
    }
  }

  // Scenery stays put; each villager is six moving parts.
  void Fill(int villagers, float t) {
    list.Clear();
    list.AddMesh(ground, Mat4::Identity(), grass.get(), {false, true});
    for (int i = 0; i < 60; ++i) {
      Mat4 at = Mat4::TRS({(i % 10 - 5) * 9.0f, 0, (i / 10) * 9.0f - 10}, Euler(0, i * 41.0f, 0), Vec3::One());
      list.AddMesh(i % 3 ? tree : rock, at, std::vector<MaterialPtr>{palette[i % 12], palette[(i + 5) % 12]},
                   {false, true});
    }
    for (int i = 0; i < 4; ++i)
      list.AddMesh(hut, Mat4::TRS({i * 8.0f - 12, 0, 8}, Quat::Identity(), Vec3::One()),
                   std::vector<MaterialPtr>{palette[i], palette[11 - i]}, {false, true});
    for (int v = 0; v < villagers; ++v) {
      Vec3 p{(v % 10 - 5) * 2.5f + std::sin(t + v) * 0.5f, 0, (v / 10) * 2.5f};
      Quat r = Euler(0, t * 30 + v * 17.0f, 0);
      const MaterialPtr& shirt = palette[v % 12];
      list.AddMesh(body, Mat4::TRS(p + Vec3{0, 0.8f, 0}, r, Vec3::One()), shirt.get(), {true, false});
      list.AddMesh(head, Mat4::TRS(p + Vec3{0, 1.6f, 0}, r, Vec3::One()), palette[3].get());
      for (int k = 0; k < 4; ++k)
        list.AddMesh(limb, Mat4::TRS(p + r * Vec3{k % 2 ? 0.35f : -0.35f, k < 2 ? 1.0f : 0.3f, 0}, r, Vec3::One()),
                     palette[k].get());
    }
    for (const auto& e : effects) list.AddParticles(e);
    list.AddLine({0, 0.2f, 0}, {5, 0.2f, 5}, 0.2f, {1, 0.3f, 0.2f, 1});
    overlay.Begin(kW, kH);
    OverlayQuad q;
    for (int i = 0; i < 120; ++i) {
      q.rect = {10.0f + (i % 20) * 60, 10.0f + (i / 20) * 50, 50, 40};
      q.cornerRadius = 8;
      overlay.AddQuad(q);
    }
  }

  void Frame() {
    renderer.BeginFrame(context.Framebuffer(), kW, kH);
    renderer.DrawScene(list, camera);
    renderer.DrawOverlay(overlay);
    renderer.EndFrame();
    glFlush();
  }
};

Bench& Shared() {
  static Bench bench;
  return bench;
}

void BM_EmptyFrame(benchmark::State& state) {
  Bench& b = Shared();
  if (!b.ok) return state.SkipWithError("no offscreen GL ES 3 context");
  for (auto _ : state) {
    b.renderer.BeginFrame(b.context.Framebuffer(), kW, kH);
    b.renderer.EndFrame();
    glFlush();
  }
  glFinish();
  state.counters["drawCalls"] = b.renderer.Stats().drawCalls;
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Gathering the draw list, batching and submitting; villagers = range(0).
void BM_SceneFrame(benchmark::State& state) {
  Bench& b = Shared();
  if (!b.ok) return state.SkipWithError("no offscreen GL ES 3 context");
  float t = 0;
  for (auto _ : state) {
    b.Fill(static_cast<int>(state.range(0)), t += 1.0f / 60);
    b.Frame();
  }
  glFinish();
  state.counters["drawCalls"] = b.renderer.Stats().drawCalls;
  state.counters["triangles"] = b.renderer.Stats().triangles;
}
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// The CPU batching alone, without GL: what the frame costs before the driver.
void BM_BatchOnly(benchmark::State& state) {
  Bench& b = Shared();
  SceneBatcher batcher;
  float t = 0;
  for (auto _ : state) {
    b.Fill(static_cast<int>(state.range(0)), t += 1.0f / 60);
    batcher.Build(b.list, b.camera);
    benchmark::DoNotOptimize(batcher.Moving().vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(batcher.Moving().vertices.size() + batcher.Static().vertices.size());
}
BENCHMARK(BM_BatchOnly)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// --- the full hunting ground -----------------------------------------------------

constexpr int kHunters = 50;
constexpr int kAnimals = 10;

// The game's world with the hunting ground full: villagers cloned from the
// template and dressed as the game dresses them (one hair model kept), animals
// of every kind, the hunt screen up and the clock running (no page over it),
// the camera held over the hunting ground.
struct HuntBench {
  GlOffscreen context;
  ScenePresenter presenter;
  std::unique_ptr<scene::GameWorld> world;
  bool ok = false;
  RenderStats atScreen;      // one frame at the world's own screen size, for the triangle count
  size_t bytesAtScreen = 0;  // bytes of the frame after it: what a frame at that size sends

  HuntBench() {
    ok = context.Create(kW, kH) && presenter.Init();
    if (!ok) return;
    world = std::make_unique<scene::GameWorld>(scene::WorldOptions{kW, kH, false});
    presenter.environment() = world->environment;
    world->Frame(1.0f / 60.0f);  // the start-up
    // Close every page the start-up opened: the tutorial stops the clock.
    game::TutorialSys* tutorial = world->manager->TutorialSys;
    while (tutorial && !tutorial->ListEnumTutorial.empty()) tutorial->Advance();
    scene::WorldObjects& w = world->world;
    for (int i = 0; i < kHunters; ++i) {
      GameObject* v = world->scene.Clone(w.unitTemplate, w.villagers);
      v->name = "Unit" + std::to_string(i + 1);
      v->transform.localPosition = scene::kHuntCentre + Vec3{-18.0f + (i % 10) * 4.0f, 0, -8.0f + (i / 10) * 4.0f};
      v->transform.SetLocalEulerAngles({0, i * 37.0f, 0});
      v->SetActive(true);
      Dress(*v, w, i % 5, i % 5, i % scene::kHairStyleCount);
    }
    for (int i = 0; i < kAnimals; ++i) {
      GameObject* a = world->scene.Clone(w.animalTemplates[1 + i % 3], w.huntingGround);
      a->transform.localPosition = scene::kHuntCentre + Vec3{-15.0f + i * 3.0f, 0, -4.0f + (i % 5) * 3};
      a->SetActive(true);
    }
    if (world->screens) {
      world->screens->village.canvas->SetActive(false);
      world->screens->hunt.canvas->SetActive(true);
    }
    w.cameraAxis->transform.localPosition = scene::kHuntCentre;
    w.cameraAxis->transform.SetLocalEulerAngles(scene::kHuntView);
    world->Frame(1.0f / 60.0f);
    Draw(kW, kH);
    atScreen = presenter.stats();
    world->Frame(1.0f / 60.0f);
    Draw(kW, kH);
    bytesAtScreen = presenter.stats().bytesUploaded;
  }

  // The hair and skin of a temperament, the shirt of a rank, one hair model.
  static void Dress(GameObject& v, const scene::WorldObjects& w, int compatibility, int rank, int hairStyle) {
    for (int i = 0; i < scene::kHairStyleCount; ++i) {
      GameObject* hair = v.Find("Hair" + std::to_string(i));
      if (i != hairStyle) {
        hair->SetActive(false);
        continue;
      }
      auto* r = hair->GetComponent<MeshRenderer>();
      r->ReplaceMaterial(w.hairMarker, w.materialHair[compatibility]);
      r->ReplaceMaterial(w.skinMarker, w.materialSkin[compatibility]);
    }
    auto* shirt = v.Find("Spine")->GetComponent<MeshRenderer>();
    shirt->SetMaterial(0, w.materialSkin[compatibility]);
    shirt->SetMaterial(1, w.materialShirt[rank]);
    v.Find("Hips")->GetComponent<MeshRenderer>()->SetMaterial(1, w.materialSkin[compatibility]);
  }

  // One frame of the world. In the village the game glides the camera's axis
  // back to the village: it is held over the hunting ground, as in a hunt.
  void Step() {
    world->Frame(1.0f / 60.0f);
    Transform& axis = world->world.cameraAxis->transform;
    axis.localPosition = scene::kHuntCentre;
    axis.SetLocalEulerAngles(scene::kHuntView);
  }

  void Draw(int width, int height) {
    presenter.Draw(world->scene, world->camera, &world->ui, context.Framebuffer(), width, height);
    glFinish();
  }
};

HuntBench& SharedHunt() {
  static HuntBench bench;
  return bench;
}

// The same 1x1 target with nothing in it: clear, an empty interface, flush.
void BM_EmptyFrame1x1(benchmark::State& state) {
  HuntBench& b = SharedHunt();
  if (!b.ok) return state.SkipWithError("no offscreen GL ES 3 context");
  Renderer renderer;
  renderer.Init();
  for (auto _ : state) {
    renderer.BeginFrame(b.context.Framebuffer(), 1, 1);
    renderer.EndFrame();
    glFinish();
  }
}
BENCHMARK(BM_EmptyFrame1x1)->Unit(benchmark::kMicrosecond);

// Gathering, batching, uploading and submitting the whole hunting ground and
// the hunt screen; the world's frame itself (hooks, physics) is left out. An
// empty 1x1 frame is timed between every two, so that the ratio (xEmpty) of
// the wall times compares the two under the same load on the machine.
void BM_HuntingGroundFrame1x1(benchmark::State& state) {
  HuntBench& b = SharedHunt();
  if (!b.ok) return state.SkipWithError("no offscreen GL ES 3 context");
  if (Time::timeScale() <= 0) return state.SkipWithError("the world is paused");
  Renderer empty;
  empty.Init();
  using Clock = std::chrono::steady_clock;
  Clock::duration huntTime{}, emptyTime{};
  RenderStats sent;  // bytes summed over the frames
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Step();  // the world moves on between frames
    Clock::time_point t0 = Clock::now();
    empty.BeginFrame(b.context.Framebuffer(), 1, 1);
    empty.EndFrame();
    glFinish();
    emptyTime += Clock::now() - t0;
    state.ResumeTiming();
    Clock::time_point t1 = Clock::now();
    b.Draw(1, 1);
    huntTime += Clock::now() - t1;
    const RenderStats& s = b.presenter.stats();
    sent.bytesUploaded += s.bytesUploaded;
    sent.bytesParts += s.bytesParts;
    sent.bytesMeshes += s.bytesMeshes;
    sent.bytesEffects += s.bytesEffects;
    sent.bytesOverlay += s.bytesOverlay;
    sent.bytesTextures += s.bytesTextures;
    ++frames;
  }
  if (frames == 0) return;
  state.counters["xEmpty"] = std::chrono::duration<double>(huntTime) / std::chrono::duration<double>(emptyTime);
  state.counters["emptyUs"] = std::chrono::duration<double, std::micro>(emptyTime).count() / frames;
  auto perFrame = [frames](size_t bytes) { return static_cast<double>(bytes) / frames; };
  state.counters["bytesPerFrame"] = perFrame(sent.bytesUploaded);
  state.counters["bParts"] = perFrame(sent.bytesParts);
  state.counters["bMeshes"] = perFrame(sent.bytesMeshes);
  state.counters["bEffects"] = perFrame(sent.bytesEffects);
  state.counters["bOverlay"] = perFrame(sent.bytesOverlay);
  state.counters["bTextures"] = perFrame(sent.bytesTextures);
  state.counters["drawCalls"] = b.presenter.stats().drawCalls;
  state.counters["triangles1x1"] = b.presenter.stats().triangles;
  state.counters["triangles1280x720"] = b.atScreen.triangles;
  state.counters["culled1280x720"] = b.atScreen.culled;
  state.counters["bytes1280x720"] = static_cast<double>(b.bytesAtScreen);
}
BENCHMARK(BM_HuntingGroundFrame1x1)->Unit(benchmark::kMicrosecond);

// The same frame taken apart, each phase timed on its own (a glFinish closes
// the clear, so that it is not counted in the phases after it): gathering the
// draw list (gatherUs), batching it on the CPU alone (batchUs, a batcher of its
// own kept warm like the renderer's), the scene pass (sceneUs: the renderer's
// own batching again, then every GL call; llvmpipe shades the vertices and sets
// up the triangles inside those calls and rasterises when the world's target
// is presented), the interface (uiUs) and what is left for glFinish (finishUs).
void BM_HuntingGroundPhases1x1(benchmark::State& state) {
  HuntBench& b = SharedHunt();
  if (!b.ok) return state.SkipWithError("no offscreen GL ES 3 context");
  Renderer renderer;
  renderer.Init();
  DrawList list;
  list.environment = b.world->environment;
  Overlay overlay;
  UiPainter painter;
  SceneBatcher batcher;
  using Clock = std::chrono::steady_clock;
  // Both batchers build their batches once, before the timing.
  GatherDrawList(b.world->scene, list);
  Camera first = b.world->camera->Current();
  first.pixelWidth = first.pixelHeight = 1;
  batcher.Build(list, first);
  renderer.BeginFrame(b.context.Framebuffer(), 1, 1);
  renderer.DrawScene(list, first);
  renderer.EndFrame();
  glFinish();
  enum { kClear, kGather, kBatch, kScene, kUi, kFinish, kPhases };
  double spent[kPhases] = {};
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Step();
    state.ResumeTiming();
    Clock::time_point at[kPhases + 1];
    at[0] = Clock::now();
    renderer.SetClearColor(list.environment.skyHorizon);
    renderer.BeginFrame(b.context.Framebuffer(), 1, 1);
    glFinish();
    at[1] = Clock::now();
    GatherDrawList(b.world->scene, list);
    Camera view = b.world->camera->Current();
    view.pixelWidth = view.pixelHeight = 1;
    at[2] = Clock::now();
    batcher.Build(list, view);
    at[3] = Clock::now();
    renderer.DrawScene(list, view);
    at[4] = Clock::now();
    overlay.Begin(1, 1);
    SubmitUi(painter.Build(b.world->ui.DrawItems()), overlay);
    renderer.DrawOverlay(overlay);
    renderer.EndFrame();
    at[5] = Clock::now();
    glFinish();
    at[6] = Clock::now();
    for (int k = 0; k < kPhases; ++k) spent[k] += std::chrono::duration<double, std::micro>(at[k + 1] - at[k]).count();
    ++frames;
  }
  if (frames == 0) return;
  const char* names[kPhases] = {"clearUs", "gatherUs", "batchUs", "sceneUs", "uiUs", "finishUs"};
  for (int k = 0; k < kPhases; ++k) state.counters[names[k]] = spent[k] / frames;
  uint32_t movingIndices = 0, staticIndices = 0;
  for (const IndexRange& r : batcher.MovingRanges()) movingIndices += r.count;
  for (const IndexRange& r : batcher.StaticRanges()) staticIndices += r.count;
  state.counters["movingTriangles"] = movingIndices / 3;
  state.counters["staticTriangles"] = staticIndices / 3;
  state.counters["movingCulled"] = batcher.Culled();
  state.counters["movingVerts"] = batcher.Moving().vertices.size();
  state.counters["staticVerts"] = batcher.Static().vertices.size();
}
BENCHMARK(BM_HuntingGroundPhases1x1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pel
