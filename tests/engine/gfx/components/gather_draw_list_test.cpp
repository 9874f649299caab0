// What the scene's renderer components put into the draw list.
#include "engine/gfx/components/gather_draw_list.h"

#include <gtest/gtest.h>

#include "engine/gfx/components/line_renderer.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/gfx/mesh_builder.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

class GatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.MakeCurrent();
    MeshBuilder b;
    b.SetSlot(0).Box({1, 1, 1});
    b.SetSlot(1).SetTransform(Mat4::TRS({0, 1, 0}, Quat::Identity(), Vec3::One())).Box({1, 1, 1});
    mesh = b.Build();
  }
  GameObject* MeshObject(const char* name, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = &mesh;
    r->materials = {&red, &blue};
    return o;
  }
  // Every kind of drawable on one object.
  GameObject* EverythingObject(GameObject* parent) {
    GameObject* o = MeshObject("all", parent);
    o->AddComponent<SpriteRenderer>();
    o->AddComponent<LineRenderer>();
    o->AddComponent<ParticleSystemComponent>();
    return o;
  }
  size_t Drawn() {
    GatherDrawList(scene, list);
    return list.Meshes().size() + list.Sprites().size() + list.Lines().size() + list.ParticleSystems().size();
  }

  Scene scene;
  Mesh mesh;
  Material red{"red", Color::Rgb(0xff0000)}, blue{"blue", Color::Rgb(0x0000ff)}, green{"green", Color::Rgb(0x00ff00)};
  DrawList list;
};

TEST_F(GatherTest, OnlyWhatIsActiveAndEnabledIsDrawn) {
  struct Case {
    const char* what;
    void (*hide)(GameObject* parent, GameObject* child);
    size_t drawn;
  };
  const Case cases[] = {
      {"everything shown", [](GameObject*, GameObject*) {}, 4},
      {"object hidden", [](GameObject*, GameObject* c) { c->SetActive(false); }, 0},
      {"parent hidden", [](GameObject* p, GameObject*) { p->SetActive(false); }, 0},
      {"mesh renderer off", [](GameObject*, GameObject* c) { c->GetComponent<MeshRenderer>()->enabled = false; }, 3},
      {"no mesh", [](GameObject*, GameObject* c) { c->GetComponent<MeshRenderer>()->mesh = nullptr; }, 3},
      {"sprite off", [](GameObject*, GameObject* c) { c->GetComponent<SpriteRenderer>()->enabled = false; }, 3},
      {"line off", [](GameObject*, GameObject* c) { c->GetComponent<LineRenderer>()->enabled = false; }, 3},
      {"particles off",
       [](GameObject*, GameObject* c) { c->GetComponent<ParticleSystemComponent>()->enabled = false; }, 3},
  };
  for (const Case& k : cases) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = EverythingObject(parent);
    k.hide(parent, child);
    EXPECT_EQ(Drawn(), k.drawn) << k.what;
    scene.Destroy(parent);
    scene.ProcessDestroys(0);
  }
}

TEST_F(GatherTest, HiddenTemplateIsNotDrawnButItsActiveCloneIs) {
  GameObject* holder = scene.CreateObject("holder");
  holder->SetActive(false);
  GameObject* tmpl = scene.CreateTemplate("T", holder, [this](GameObject* o) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = &mesh;
    r->materials = {&red, &blue};
  });
  EXPECT_EQ(Drawn(), 0u);
  GameObject* copy = scene.Clone(tmpl, nullptr);
  copy->transform.localPosition = {3, 0, 0};
  ASSERT_EQ(Drawn(), 1u);
  EXPECT_FLOAT_EQ(list.Meshes()[0].world.MultiplyPoint3x4({}).x, 3.0f);
}

TEST_F(GatherTest, MeshIsPlacedByTheWholeHierarchy) {
  GameObject* axis = scene.CreateObject("axis");
  axis->transform.localPosition = {0, 0, -10};
  axis->transform.localRotation = Euler(0, 90, 0);
  axis->transform.localScale = {2, 2, 2};
  GameObject* child = MeshObject("child", axis);
  child->transform.localPosition = {0, 0, 1};
  GatherDrawList(scene, list);
  ASSERT_EQ(list.Meshes().size(), 1u);
  Vec3 p = list.Meshes()[0].world.MultiplyPoint3x4({});
  Vec3 expected = child->transform.position();
  EXPECT_NEAR(p.x, expected.x, 1e-4f);
  EXPECT_NEAR(p.z, expected.z, 1e-4f);
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);  // one unit forward, turned to +x and doubled
}

TEST_F(GatherTest, SlotSwapOnOneRendererLeavesTheOthers) {
  GameObject* a = MeshObject("a");
  GameObject* b = MeshObject("b");
  auto* ra = a->GetComponent<MeshRenderer>();
  ra->SetMaterial(1, &green);
  GatherDrawList(scene, list);
  ASSERT_EQ(list.Meshes().size(), 2u);
  auto slot = [&](int draw, int k) {
    const MeshDraw& d = list.Meshes()[static_cast<size_t>(draw)];
    return list.Materials()[d.firstMaterial + static_cast<uint32_t>(k)];
  };
  EXPECT_EQ(slot(0, 0), &red);
  EXPECT_EQ(slot(0, 1), &green);
  EXPECT_EQ(slot(1, 0), &red);
  EXPECT_EQ(slot(1, 1), &blue);
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->materials[1], &blue);
}

TEST(MeshRendererTest, ReplaceMaterialSwapsEveryMarkerSlotOnly) {
  Material marker, skin, other, chosen;
  MeshRenderer r;
  r.materials = {&marker, &other, &marker, &skin};
  EXPECT_EQ(r.ReplaceMaterial(&marker, &chosen), 2);
  EXPECT_EQ(r.materials, (std::vector<Material*>{&chosen, &other, &chosen, &skin}));
  r.SetMaterial(5, &skin);
  EXPECT_EQ(r.SlotCount(), 6);
  EXPECT_EQ(r.GetMaterial(4), nullptr);
  EXPECT_EQ(r.GetMaterial(9), nullptr);
}

TEST_F(GatherTest, LineWithTaperIsDrawnPieceByPiece) {
  GameObject* o = scene.CreateObject("line");
  auto* line = o->AddComponent<LineRenderer>();
  line->positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  line->widthMultiplier = 2;
  GatherDrawList(scene, list);
  ASSERT_EQ(list.Lines().size(), 1u);
  EXPECT_FLOAT_EQ(list.Lines()[0].width, 0.2f);
  line->endWidth = 0.3f;
  GatherDrawList(scene, list);
  ASSERT_EQ(list.Lines().size(), 2u);
  EXPECT_LT(list.Lines()[0].width, list.Lines()[1].width);
  line->SetPositionCount(1);
  GatherDrawList(scene, list);
  EXPECT_TRUE(list.Lines().empty());
}

}  // namespace
}  // namespace pel
