// What the scene's renderer components put into the draw list.
#include "engine/gfx/components/gather_draw_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/gfx/components/line_renderer.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/gfx/mesh_builder.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

// Builds small scenes, gathers them into a draw list and checks which entries come out, in what
// order and with which matrices and materials. The fixture owns one two-slot mesh and three
// materials that the test objects point to, and one draw list that is gathered into again and
// again. The early tests pin down single rules such as visibility, placement, material slots and
// line tapering. The last one changes a larger scene step by step and compares the reused list
// with one built by a simple recursive walk.
class GatherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.MakeCurrent();
    MeshBuilder b;
    b.SetSlot(0).Box({1, 1, 1});
    // The second box goes into its own slot, one unit higher, so the mesh needs two materials and
    // a mix-up between slots can be seen.
    b.SetSlot(1).SetTransform(Mat4::TRS({0, 1, 0}, Quat::Identity(), Vec3::One())).Box({1, 1, 1});
    mesh = b.Build();
  }
  // The renderer only points at the fixture's mesh and materials, so objects made here share them.
  // The slot list itself belongs to each renderer: red in slot 0, blue in slot 1.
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
  // Gathers into the same list on each call, so the count is right only if a gather replaces what
  // the list held before. An object with every kind of drawable counts as 4: one mesh, one sprite,
  // one line and one particle system.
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
    // A plain function pointer is enough because the lambdas below capture nothing; they reach the
    // objects through their parameters.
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
    // Destroy needs this call to take effect before the next row. An object still shown from one
    // row would otherwise be added to the next row's count.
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
  // The clone gets no parent, so it does not sit below the inactive holder and nothing above it
  // hides it.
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
  // Transforming the origin reads out the matrix's translation. The child's (0, 0, 1) is scaled to
  // (0, 0, 2), turned to (2, 0, 0) and moved by the axis to (2, 0, -10).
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
  // All draws share one material array, and firstMaterial says where a draw's slots begin. If a
  // draw starts at 2, its slot 1 is entry 3.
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
  // The four materials are default-built and differ only by address, so slots are matched by
  // pointer. Slots 0 and 2 hold the marker, which gives the result 2.
  EXPECT_EQ(r.ReplaceMaterial(&marker, &chosen), 2);
  EXPECT_EQ(r.materials, (std::vector<Material*>{&chosen, &other, &chosen, &skin}));
  // Setting a slot past the end grows the list: index 5 on four slots makes six, and the skipped
  // slot 4 stays null. Reading index 9, beyond the end, also gives null and does not grow
  // anything.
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
  // Start and end width are equal by default, so the three points stay one line. A multiplier of 2
  // giving 0.2 means the default width is 0.1.
  EXPECT_FLOAT_EQ(list.Lines()[0].width, 0.2f);
  // With different ends each segment needs a width of its own, so three points become two entries,
  // growing from 0.2 at the start towards 0.6 at the end.
  line->endWidth = 0.3f;
  GatherDrawList(scene, list);
  ASSERT_EQ(list.Lines().size(), 2u);
  EXPECT_LT(list.Lines()[0].width, list.Lines()[1].width);
  // A single point has no segment, so the line adds no entry at all.
  line->SetPositionCount(1);
  GatherDrawList(scene, list);
  EXPECT_TRUE(list.Lines().empty());
}

// The plain walk the gather must agree with: every object in hierarchy order,
// its world matrix worked out afresh from the root down.
void GatherByPlainWalk(const GameObject& o, const Mat4& parentWorld, uint32_t layerMask, DrawList& list) {
  // Returning here skips the children too, so an inactive object hides its whole subtree.
  if (!o.activeInHierarchy()) return;
  const Transform& t = o.transform;
  // Built from the local values alone, without asking the transform for a world matrix, so a stale
  // matrix kept elsewhere cannot slip into the expected result. The parent's matrix stands on the
  // left because it is applied last.
  Mat4 world = parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
  if (LayerMask::Bit(o.layer) & layerMask) {
    if (const MeshRenderer* r = o.GetComponent<MeshRenderer>(); r && r->enabled && r->mesh) {
      std::vector<const Material*> slots(r->materials.begin(), r->materials.end());
      list.AddMesh(*r->mesh, world, slots.data(), slots.size(), {r->castShadow, r->isStatic});
    }
    if (const SpriteRenderer* s = o.GetComponent<SpriteRenderer>(); s && s->enabled) list.AddSprite(s->ToSprite(world));
    if (const LineRenderer* l = o.GetComponent<LineRenderer>()) l->AddTo(list);
    if (const ParticleSystemComponent* p = o.GetComponent<ParticleSystemComponent>(); p && p->enabled)
      list.AddParticles(p->system);
  }
  // Stands outside the layer test, so children of a masked object are still visited. Handling an
  // object before its children, in sibling order, fixes the order of the expected entries.
  for (const GameObject* c : o.children()) GatherByPlainWalk(*c, world, layerMask, list);
}

template <typename T>
bool SameDrawBits(const T& a, const T& b) {
  // Stricter than comparing floats: 0.0 and -0.0 count as different. Padding bytes would be
  // compared as well, so use it only on types without any.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Same entries in the same order, matrices and places to the bit.
void ExpectSameDrawList(const DrawList& got, const DrawList& want, const char* step) {
  // The sizes are asserted before the loops because the loops index both lists by the expected
  // size. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(got.Meshes().size(), want.Meshes().size()) << step;
  for (size_t i = 0; i < want.Meshes().size(); ++i) {
    const MeshDraw &g = got.Meshes()[i], &w = want.Meshes()[i];
    EXPECT_EQ(g.mesh, w.mesh) << step << " mesh " << i;
    EXPECT_TRUE(SameDrawBits(g.world.m, w.world.m)) << step << " mesh " << i;
    EXPECT_EQ(g.flags.castShadow, w.flags.castShadow) << step;
    EXPECT_EQ(g.flags.isStatic, w.flags.isStatic) << step;
    ASSERT_EQ(g.materialCount, w.materialCount) << step;
    // Each side is read from its own firstMaterial, so the slots must match but their offsets in
    // the array may differ.
    for (uint32_t k = 0; k < w.materialCount; ++k)
      EXPECT_EQ(got.Materials()[g.firstMaterial + k], want.Materials()[w.firstMaterial + k]) << step;
  }
  ASSERT_EQ(got.Sprites().size(), want.Sprites().size()) << step;
  for (size_t i = 0; i < want.Sprites().size(); ++i) {
    const Sprite &g = got.Sprites()[i], &w = want.Sprites()[i];
    EXPECT_TRUE(SameDrawBits(g.position, w.position) && SameDrawBits(g.size, w.size) && SameDrawBits(g.color, w.color))
        << step << " sprite " << i;
  }
  ASSERT_EQ(got.Lines().size(), want.Lines().size()) << step;
  ASSERT_EQ(got.Points().size(), want.Points().size()) << step;
  for (size_t i = 0; i < want.Points().size(); ++i) EXPECT_TRUE(SameDrawBits(got.Points()[i], want.Points()[i])) << step;
  EXPECT_EQ(got.ParticleSystems(), want.ParticleSystems()) << step;
}

// One list gathered frame after frame (what it keeps from the frames before
// must never show) against a fresh plain walk, while the scene changes under
// it: moves at every depth, activation, layers, components, parents, order.
TEST_F(GatherTest, KeptListMatchesAFreshWalkWhateverChanges) {
  GameObject* root = scene.CreateObject("root");
  root->transform.localPosition = {1.5f, 0, -2};
  root->transform.localRotation = Euler(10, 30, 0);
  GameObject* arm = MeshObject("arm", root);
  arm->transform.localPosition = {0, 1, 0.25f};
  arm->transform.localScale = {1.5f, 0.5f, 2};
  GameObject* hand = EverythingObject(arm);
  hand->transform.localPosition = {0.3f, -0.7f, 0.1f};
  hand->transform.localRotation = Euler(-20, 5, 45);
  hand->GetComponent<LineRenderer>()->positions = {{0, 0, 0}, {1, 2, 3}};
  GameObject* plain = scene.CreateObject("plain", root);  // nothing to draw, until it has
  GameObject* under = MeshObject("under", plain);
  under->transform.localPosition = {2, 0, 0};
  GameObject* hidden = MeshObject("hidden", root);
  hidden->SetActive(false);
  GameObject* masked = MeshObject("masked", root);
  masked->layer = 5;
  GameObject* belowMasked = MeshObject("belowMasked", masked);  // drawn: a mask skips the object only
  belowMasked->transform.localPosition = {0, 0, 3};
  GameObject* other = MeshObject("otherRoot");
  other->GetComponent<MeshRenderer>()->isStatic = true;
  GameObject* tmpl = scene.CreateTemplate("T", nullptr, [this](GameObject* o) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = &mesh;
    r->materials = {&blue};
    // The template has a child of its own, so cloning it brings in two objects with different
    // kinds of drawable.
    scene.CreateObject("tip", o)->AddComponent<SpriteRenderer>();
  });
  // Every layer but 5. The gather and the plain walk get the same mask.
  const uint32_t mask = ~LayerMask::Bit(5);

  struct Step {
    const char* what;
    // These changes capture the objects above by reference, which a plain function pointer could
    // not do.
    std::function<void()> change;
  };
  // The steps build on each other and run in this order. The arm is moved while an earlier step
  // has it hidden, and masked must not be used after the step that destroys it.
  const Step steps[] = {
      {"first frame", [] {}},
      {"nothing changed", [] {}},
      {"root moved", [&] { root->transform.localPosition.x += 0.125f; }},
      {"middle turned", [&] { arm->transform.localRotation = Euler(0, 0, 33); }},
      {"leaf scaled", [&] { hand->transform.localScale = {2, 2, 2}; }},
      {"hidden shown", [&] { hidden->SetActive(true); }},
      {"parent hidden", [&] { arm->SetActive(false); }},
      {"parent moved while hidden", [&] { arm->transform.localPosition = {0, 2, 0}; }},
      {"parent shown again", [&] { arm->SetActive(true); }},
      {"layer changed", [&] { masked->layer = 0; }},
      {"renderer off", [&] { arm->GetComponent<MeshRenderer>()->enabled = false; }},
      {"renderer given", [&] {
         auto* s = plain->AddComponent<SpriteRenderer>();
         s->size = {2, 3};
       }},
      {"re-parented", [&] { under->transform.SetParent(&other->transform, false); }},
      {"siblings reordered", [&] {
         hand->transform.SetAsFirstSibling();
         // This puts plain ahead of arm below root, so plain's sprite must now come before hand's
         // in the list, although no matrix has changed.
         plain->transform.SetAsFirstSibling();
       }},
      {"material swapped", [&] { other->GetComponent<MeshRenderer>()->SetMaterial(1, &green); }},
      {"object destroyed", [&] {
         scene.Destroy(masked);
         scene.ProcessDestroys(0);
       }},
      {"clone added", [&] { scene.Clone(tmpl, hand)->transform.localPosition = {-1, 0, 0}; }},
      {"child added", [&] { MeshObject("new", arm)->transform.localRotation = Euler(90, 0, 0); }},
      {"root turned once more", [&] { root->transform.localRotation = Euler(0, -75, 12); }},
  };
  for (const Step& s : steps) {
    s.change();
    GatherDrawList(scene, list, {mask, true});
    // A new list for each step carries nothing over, while the fixture's list has been through all
    // the steps before.
    DrawList fresh;
    for (const GameObject* r : scene.roots()) GatherByPlainWalk(*r, Mat4::Identity(), mask, fresh);
    ExpectSameDrawList(list, fresh, s.what);
    // Two empty lists would match too, so this makes sure that each step really compared some
    // meshes.
    ASSERT_FALSE(fresh.Meshes().empty()) << s.what;
  }
}

}  // namespace
}  // namespace pel
