#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/gfx/effect_batcher.h"
#include "engine/gfx/mesh_builder.h"
#include "engine/gfx/overlay.h"
#include "engine/gfx/scene_batcher.h"

namespace pel {
namespace {

// A camera at the origin looking along +z; a unit box with two slots.
class BatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MeshBuilder b;
    b.SetColor({1, 0.5f, 1, 1}).Box({1, 1, 1});
    b.SetSlot(1).Icosphere(0.5f, 0);
    twoSlots = b.Build();
    camera.position = {0, 0, 0};
    camera.pixelWidth = 640;
    camera.pixelHeight = 480;
  }
  static Mat4 At(float x, float y, float z) { return Mat4::TRS({x, y, z}, Quat::Identity(), Vec3::One()); }
  // The world matrix the part table holds for a moving vertex.
  Mat4 PartMatrix(const SceneVertex& v) const {
    const float* row = &batcher.Parts().rows[static_cast<size_t>(v.part) * PartTable::kFloatsPerPart];
    Mat4 m;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m.At(r, c) = row[r * 4 + c];
    return m;
  }
  Vec3 Placed(const SceneVertex& v) const { return PartMatrix(v).MultiplyPoint3x4({v.x, v.y, v.z}); }
  // Triangles of the static batch drawn this frame.
  size_t StaticDrawn() const {
    size_t n = 0;
    for (const IndexRange& r : batcher.StaticRanges()) n += r.count / 3;
    return n;
  }
  size_t BoxTris() const { return twoSlots.submeshes[0].size() / 3; }
  size_t BallTris() const { return twoSlots.submeshes[1].size() / 3; }

  Mesh twoSlots;
  Camera camera;
  DrawList list;
  SceneBatcher batcher;
};

TEST_F(BatchingTest, ManyObjectsAndMaterialsShareOneOpaqueBatch) {
  std::vector<std::vector<MaterialPtr>> materials;
  for (int i = 0; i < 50; ++i)
    materials.push_back({Material::Make({i / 50.0f, 0.2f, 0.3f, 1}), Material::Make({0.1f, 0.2f, 0.3f, 1}, Shading::Gentle)});
  for (int i = 0; i < 50; ++i) list.AddMesh(twoSlots, At(i % 10 - 5.0f, 0, 10.0f + i / 10), materials[i]);
  batcher.Build(list, camera);
  EXPECT_EQ(batcher.Moving().Triangles(), 50 * (BoxTris() + BallTris()));
  EXPECT_EQ(batcher.Transparent().Triangles(), 0u);
  // The material travels per vertex: colour multiplied in, shading carried.
  const SceneVertex& first = batcher.Moving().vertices.front();
  EXPECT_EQ(first.r, 0);
  EXPECT_EQ(first.g, ToByte(0.5f * 0.2f));
  EXPECT_EQ(first.shade, static_cast<uint8_t>(Shading::Flat));
  EXPECT_EQ(batcher.Moving().vertices.back().shade, static_cast<uint8_t>(Shading::Gentle));
}

TEST_F(BatchingTest, SlotsWithoutMaterialAreHiddenAndGlassIsSortedFarToNear) {
  auto solid = Material::Make({1, 1, 1, 1});
  auto glass = Material::Make({1, 1, 1, 0.5f});
  ASSERT_TRUE(glass->transparent);
  list.AddMesh(twoSlots, At(0, 0, 5), std::vector<MaterialPtr>{solid});           // ball slot has no material
  list.AddMesh(twoSlots, At(0, 0, 8), std::vector<MaterialPtr>{nullptr, glass});  // box hidden, ball glass
  list.AddMesh(twoSlots, At(0, 0, 20), std::vector<MaterialPtr>{glass, glass});
  batcher.Build(list, camera);
  EXPECT_EQ(batcher.Moving().Triangles(), BoxTris());
  ASSERT_EQ(batcher.Transparent().Triangles(), BoxTris() + 2 * BallTris());
  // The farthest item comes first.
  EXPECT_GT(batcher.Transparent().vertices.front().z, 15.0f);
  EXPECT_LT(batcher.Transparent().vertices.back().z, 10.0f);
}

TEST_F(BatchingTest, StaticBatchIsRebuiltOnlyWhenAStaticItemChanges) {
  auto stone = Material::Make({0.5f, 0.5f, 0.5f, 1});
  auto build = [&](Mat4 where) {
    list.Clear();
    list.AddMesh(twoSlots, where, std::vector<MaterialPtr>{stone, stone}, {false, true});
    list.AddMesh(twoSlots, At(0, 0, 6), std::vector<MaterialPtr>{stone, stone});
    batcher.Build(list, camera);
    return batcher.StaticChanged();
  };
  EXPECT_TRUE(build(At(1, 0, 10)));
  EXPECT_FALSE(build(At(1, 0, 10)));
  EXPECT_EQ(StaticDrawn(), BoxTris() + BallTris());
  EXPECT_EQ(batcher.Moving().Triangles(), BoxTris() + BallTris());
  EXPECT_TRUE(build(At(2, 0, 10)));
  stone->color = {0.6f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(build(At(2, 0, 10)));
  // Static items out of view stay in the batch but are not drawn.
  EXPECT_TRUE(build(At(0, 0, -50)));
  EXPECT_GE(batcher.Static().Triangles(), BoxTris() + BallTris());
  EXPECT_EQ(StaticDrawn(), 0u);
}

TEST_F(BatchingTest, MovingMeshesOutOfViewFoldAwayAndMirrorsKeepTheirFronts) {
  auto m = Material::Make({1, 1, 1, 1});
  list.AddMesh(twoSlots, At(0, 0, -10), m.get());   // behind
  list.AddMesh(twoSlots, At(500, 0, 10), m.get());  // far right
  list.AddMesh(twoSlots, Mat4::TRS({0, 0, 10}, Quat::Identity(), {-1, 1, 1}), m.get());
  batcher.Build(list, camera);
  EXPECT_EQ(batcher.Culled(), 2);
  const SceneGeometry& g = batcher.Moving();
  // One batch for all three; the two out of view have a zero matrix.
  ASSERT_EQ(g.Triangles(), 3 * BoxTris());
  ASSERT_EQ(batcher.Parts().Count(), 4);
  for (int part : {1, 2})
    for (int k = 0; k < PartTable::kFloatsPerPart; ++k)
      EXPECT_EQ(batcher.Parts().rows[part * PartTable::kFloatsPerPart + k], 0.0f) << part;
  // Mirrored, every face placed in the world must still wind its front (its
  // lit side, for flat shading) outwards: away from the box's centre.
  size_t checked = 0;
  for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
    const SceneVertex &a = g.vertices[g.indices[t]], &b = g.vertices[g.indices[t + 1]], &c = g.vertices[g.indices[t + 2]];
    if (a.part != 3) continue;
    EXPECT_TRUE(b.part == 3 && c.part == 3) << "triangle " << t / 3;
    Vec3 pa = Placed(a), pb = Placed(b), pc = Placed(c);
    Vec3 outwards = (pa + pb + pc) / 3.0f - Vec3{0, 0, 10};
    EXPECT_GT(Dot(Cross(pb - pa, pc - pa), outwards), 0.0f) << "triangle " << t / 3;
    ++checked;
  }
  EXPECT_EQ(checked, BoxTris());
}

TEST_F(BatchingTest, MovingBatchIsRebuiltOnlyWhenItsLayoutChanges) {
  auto cloth = Material::Make({0.4f, 0.5f, 0.6f, 1});
  auto other = Material::Make({0.9f, 0.5f, 0.6f, 1});
  struct Step {
    const char* what;
    std::function<void()> change;
    bool rebuilt;
  };
  Vec3 where{0, 0, 10};
  Mat4 scale = Mat4::Identity();
  std::vector<MaterialPtr> slots{cloth, cloth};
  int count = 2;
  const Step steps[] = {
      {"first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"moved and turned", [&] { where = {1, 0.5f, 12}; }, false},
      {"a slot's colour", [&] { cloth->color = {0.3f, 0.5f, 0.6f, 1}; }, true},
      {"another material in a slot", [&] { slots[1] = other; }, true},
      {"mirrored", [&] { scale = Mat4::TRS({}, Quat::Identity(), {1, 1, -1}); }, true},
      {"one more item", [&] { count = 3; }, true},
      {"nothing changed with three", [] {}, false},
      {"one item fewer", [&] { count = 2; }, true},
      {"nothing changed with two", [] {}, false},
      {"the mesh edited", [&] { twoSlots.MarkChanged(); }, true},
  };
  for (const Step& step : steps) {
    step.change();
    list.Clear();
    for (int i = 0; i < count; ++i)
      list.AddMesh(twoSlots, Mat4::TRS(where + Vec3{i * 2.0f, 0, 0}, Euler(0, where.x * 30, 0), Vec3::One()) * scale,
                   slots);
    batcher.Build(list, camera);
    EXPECT_EQ(batcher.MovingChanged(), step.rebuilt) << step.what;
    // Whatever happened, the part table places every corner of the first item
    // on a corner of its mesh where it is now.
    Mat4 world = list.Meshes()[0].world;
    size_t placed = 0;
    for (const SceneVertex& v : batcher.Moving().vertices) {
      if (v.part != 1) continue;
      float nearest = 1e9f;
      for (const Vertex& corner : twoSlots.vertices)
        nearest = std::min(nearest, Distance(Placed(v), world.MultiplyPoint3x4(corner.position)));
      EXPECT_NEAR(nearest, 0.0f, 1e-4f) << step.what;
      ++placed;
    }
    EXPECT_GT(placed, 0u) << step.what;
  }
}

// Flat and unlit faces take their look from their last corner and share
// their other corners by place; gentle ones keep every corner's own normal.
TEST_F(BatchingTest, FacesEndOnTheirOwnLookAndShareCornersByPlace) {
  MeshBuilder b;
  b.SetJitter(0.3f).Icosphere(1.0f, 2);  // every face a shade of its own
  b.SetSlot(1).Icosphere(0.8f, 2, true);
  b.SetSlot(2).SetColor({0.2f, 0.9f, 0.4f, 1}).Box({2.5f, 0.2f, 0.2f});
  Mesh mesh = b.Build();
  const Shading kinds[] = {Shading::Flat, Shading::Unlit};
  for (Shading kind : kinds) {
    auto face = Material::Make({0.9f, 0.8f, 0.7f, 1}, kind);
    auto smooth = Material::Make({0.5f, 0.6f, 0.7f, 1}, Shading::Gentle);
    face->emission = {0.2f, 0.1f, 0, 1};
    list.Clear();
    list.AddMesh(mesh, At(0, 0, 10), std::vector<MaterialPtr>{face, smooth, face});
    batcher.Build(list, camera);
    const SceneGeometry& g = batcher.Moving();
    ASSERT_EQ(g.Triangles(), mesh.TriangleCount());
    size_t t = 0;
    for (int slot = 0; slot < 3; ++slot) {
      const Material& m = slot == 1 ? *smooth : *face;
      for (size_t k = 0; k + 2 < mesh.submeshes[slot].size(); k += 3, ++t) {
        const uint32_t* src = &mesh.submeshes[slot][k];
        const SceneVertex* corner[3] = {&g.vertices[g.indices[3 * t]], &g.vertices[g.indices[3 * t + 1]],
                                        &g.vertices[g.indices[3 * t + 2]]};
        // The same corners in the same turning order, whichever comes first.
        int first = 0;
        while (first < 3 && Distance({corner[first]->x, corner[first]->y, corner[first]->z},
                                     mesh.vertices[src[0]].position) > 1e-5f)
          ++first;
        ASSERT_LT(first, 3) << "slot " << slot << " face " << k / 3;
        for (int j = 0; j < 3; ++j) {
          const SceneVertex& c = *corner[(first + j) % 3];
          const Vertex& v = mesh.vertices[src[j]];
          EXPECT_LT(Distance({c.x, c.y, c.z}, v.position), 1e-5f) << "slot " << slot << " face " << k / 3;
          if (slot == 1) {
            EXPECT_GT(c.nx * v.normal.x + c.ny * v.normal.y + c.nz * v.normal.z, 126.0f);
          }
        }
        const SceneVertex& last = *corner[2];
        const Color& c = mesh.vertices[src[0]].color;
        EXPECT_EQ(last.r, ToByte(c.r * m.color.r));
        EXPECT_EQ(last.g, ToByte(c.g * m.color.g));
        EXPECT_EQ(last.b, ToByte(c.b * m.color.b));
        EXPECT_EQ(last.er, ToByte(m.emission.r));
        EXPECT_EQ(last.shade, static_cast<uint8_t>(m.shading));
      }
    }
    // One corner a face at most for the jittered ball and the bar; the
    // smooth ball's corners stay as the mesh has them.
    size_t faces = mesh.submeshes[0].size() / 3 + mesh.submeshes[2].size() / 3;
    size_t smoothCorners = 0;
    for (const SceneVertex& v : g.vertices) smoothCorners += v.shade == static_cast<uint8_t>(Shading::Gentle);
    EXPECT_LE(g.vertices.size() - smoothCorners, faces);
    EXPECT_LT(smoothCorners, mesh.submeshes[1].size() / 2);
  }
}

TEST_F(BatchingTest, StaticChunksOutOfViewAreSkippedAndFarOnesDrawnCoarse) {
  MeshBuilder b;
  b.Icosphere(1.0f, 2);  // flat faces: every face has its own corners
  Mesh ball = b.Build();
  b = MeshBuilder();
  b.SetJitter(0.3f).Icosphere(4.0f, 2);  // every face a shade of its own
  Mesh hill = b.Build();
  b = MeshBuilder();
  b.Plane({200, 200}, 40, 40);  // one mesh across many chunks
  Mesh ground = b.Build();
  auto stone = Material::Make({0.5f, 0.5f, 0.5f, 1});
  list.AddMesh(ball, At(0, 0, 12), stone.get(), {false, true});   // near
  list.AddMesh(ball, At(0, 0, 85), stone.get(), {false, true});   // far
  list.AddMesh(ball, At(0, 0, -40), stone.get(), {false, true});  // behind
  list.AddMesh(ground, At(0, -2, 0), stone.get(), {false, true});
  list.AddMesh(hill, At(0, 0, 60), stone.get(), {false, true});   // far, in sight
  list.AddMesh(hill, At(0, 0, 150), stone.get(), {false, true});  // past the fog's end
  ASSERT_LT(list.environment.fogEnd, 140.0f);
  batcher.Build(list, camera);
  ASSERT_TRUE(batcher.StaticChanged());
  EXPECT_GT(batcher.StaticChunks(), 20);

  // Each ball alone in the chunk under it: which ranges hold its triangles?
  const SceneGeometry& g = batcher.Static();
  auto drawnNear = [&](float z) {
    size_t n = 0;
    for (const IndexRange& r : batcher.StaticRanges())
      for (uint32_t i = r.first; i + 2 < r.first + r.count; i += 3)
        if (std::fabs(g.vertices[g.indices[i]].z - z) < 2.0f && g.vertices[g.indices[i]].y > -1.9f) ++n;
    return n;
  };
  EXPECT_EQ(drawnNear(12), ball.TriangleCount()) << "near: whole";
  size_t far = drawnNear(85);
  EXPECT_GT(far, 0u) << "far: still there";
  EXPECT_LT(far, ball.TriangleCount() / 2) << "far: coarse";
  EXPECT_EQ(drawnNear(-40), 0u) << "behind: skipped";
  // The coarse corners are the ball's own corners.
  for (const IndexRange& r : batcher.StaticRanges())
    for (uint32_t i = r.first; i < r.first + r.count; ++i) {
      const SceneVertex& v = g.vertices[g.indices[i]];
      if (std::fabs(v.z - 85) < 2.0f && v.y > -1.9f) {
        EXPECT_NEAR(Distance({v.x, v.y, v.z}, {0, 0, 85}), 1.0f, 0.01f);
      }
    }
  // A coarse face shows the side its own face showed, outwards, even where
  // moving its corners turned it over (the shader is told so).
  size_t turned = 0;
  for (const IndexRange& r : batcher.StaticRanges())
    for (uint32_t i = r.first; i + 2 < r.first + r.count; i += 3) {
      const SceneVertex &a = g.vertices[g.indices[i]], &b = g.vertices[g.indices[i + 1]],
                        &c = g.vertices[g.indices[i + 2]];
      if (std::fabs(a.z - 85) > 2.0f || a.y < -1.9f) continue;
      Vec3 pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z}, pc{c.x, c.y, c.z};
      Vec3 lit = Cross(pb - pa, pc - pa) * (c.shade == kShadeFlatTurned ? -1.0f : 1.0f);
      turned += c.shade == kShadeFlatTurned;
      // Faces whose plane passes by the centre are seen edge on: either side will do.
      EXPECT_GT(Dot(lit.Normalized(), ((pa + pb + pc) / 3.0f - Vec3{0, 0, 85}).Normalized()), -0.05f)
          << "coarse face " << i / 3;
    }
  EXPECT_GT(turned, 0u) << "no coarse face here is turned over";
  // A far hill of many shades keeps the shade of every face it draws; past
  // the fog's end, where every colour is the fog's, faces merge whatever
  // their shade.
  auto around = [&](float z, size_t* faces) {
    *faces = 0;
    bool shadesKept = true;
    for (const IndexRange& r : batcher.StaticRanges())
      for (uint32_t i = r.first; i + 2 < r.first + r.count; i += 3) {
        const SceneVertex &a = g.vertices[g.indices[i]], &b = g.vertices[g.indices[i + 1]],
                          &c = g.vertices[g.indices[i + 2]];
        if (std::fabs(a.z - z) > 4.5f || a.y < -1.9f) continue;
        ++*faces;
        shadesKept = shadesKept && a.r == b.r && b.r == c.r;
      }
    return shadesKept;
  };
  size_t inSight = 0, pastFog = 0;
  EXPECT_TRUE(around(60, &inSight));
  around(150, &pastFog);
  EXPECT_GT(pastFog, 0u);
  EXPECT_LT(pastFog, inSight / 2) << "past the fog";
  // The ground is drawn only where it is in view: less than half of it here.
  EXPECT_LT(StaticDrawn(), ground.TriangleCount() / 2 + 2 * ball.TriangleCount() + 2 * hill.TriangleCount());
}

TEST_F(BatchingTest, CastersGetShadowsThatFadeWithHeight) {
  auto m = Material::Make({1, 1, 1, 1});
  list.AddMesh(twoSlots, At(0, 0.5f, 10), m.get(), {true, false});
  list.AddMesh(twoSlots, At(3, 1.5f, 10), m.get(), {true, false});
  list.AddMesh(twoSlots, At(3, 5.0f, 10), m.get(), {true, false});  // too high: no shadow at all
  list.AddMesh(twoSlots, At(-3, 0.5f, 10), m.get());
  batcher.Build(list, camera);
  const auto& shadows = batcher.AutoShadows();
  ASSERT_EQ(shadows.size(), 2u);
  EXPECT_EQ(shadows[0].position.y, list.environment.groundHeight);
  EXPECT_NEAR(shadows[0].radius, 0.5f * 1.3f, 1e-4f);
  EXPECT_FLOAT_EQ(shadows[0].strength, 1.0f);
  EXPECT_GT(shadows[1].strength, 0.2f);
  EXPECT_LT(shadows[1].strength, 0.5f);
}

TEST_F(BatchingTest, EffectsShareRunsUntilTheTextureChanges) {
  Bitmap a(2, 2, 4), b(2, 2, 1);
  Sprite plain;
  Sprite ringOnGround;
  ringOnGround.facing = SpriteFacing::Up;
  ringOnGround.shape = SpriteShape::Ring;
  Sprite texA;
  texA.texture = &a;
  Sprite texB;
  texB.texture = &b;
  for (const Sprite* s : {&plain, &texA, &plain, &texB, &ringOnGround}) list.AddSprite(*s);
  list.AddLine({0, 0, 5}, {2, 0, 5}, 0.1f, {1, 0, 0, 1});
  ParticleSystem sparks;
  sparks.Emit(3);
  list.AddParticles(sparks);
  EffectBatcher fx;
  fx.Build(list, camera, {});
  // Ground sprites first, then the line and particles, then the camera-facing sprites.
  const FxGeometry& g = fx.Effects();
  ASSERT_EQ(g.runs.size(), 2u);
  EXPECT_EQ(g.runs[0].texture, &a);
  EXPECT_EQ(g.runs[1].texture, &b);
  EXPECT_EQ(g.indices.size(), (1 + 1 + 3 + 4) * 6u);
  EXPECT_EQ(g.vertices[0].shape, kFxRing);
  EXPECT_EQ(g.vertices[4].shape, kFxSolid);
  EXPECT_EQ(g.vertices[8].soft, 1);
}

TEST_F(BatchingTest, ShadowsFadeIntoTheFog) {
  list.environment.fogStart = 10;
  list.environment.fogEnd = 30;
  list.AddContactShadow({0, 0, 5}, 1.0f);
  list.AddContactShadow({0, 0, 20}, 1.0f);
  list.AddContactShadow({0, 0, 40}, 1.0f);
  EffectBatcher fx;
  fx.Build(list, camera, {});
  const auto& v = fx.Shadows().vertices;
  ASSERT_EQ(v.size(), 8u);  // the one past the fog is not drawn
  EXPECT_EQ(v[0].param, 255);
  EXPECT_NEAR(v[4].param, 128, 2);
  EXPECT_EQ(v[4].shape, kFxShadow);
}

TEST(OverlayTest, CommandsBreakOnTextureAndScissorOnly) {
  Bitmap atlas(4, 4, 1), icon(4, 4, 4);
  Overlay o;
  o.Begin(320, 200);
  OverlayQuad q;
  q.rect = {10, 10, 50, 20};
  o.AddQuad(q);
  o.AddGlyph({0, 0, 8, 8}, {}, {1, 1, 1, 1}, &atlas, true);
  o.AddGlyph({8, 0, 8, 8}, {}, {1, 1, 1, 1}, &atlas, true);
  q.cornerRadius = 6;
  o.AddQuad(q);  // untextured: joins the atlas run
  q.texture = &icon;
  o.AddQuad(q);
  o.PushScissor({0, 0, 100, 100});
  o.PushScissor({50, 50, 100, 100});
  o.AddQuad(q);
  o.PushScissor({500, 500, 10, 10});
  o.AddQuad(q);  // nothing is visible through an empty scissor
  o.PopScissor();
  o.PopScissor();
  o.PopScissor();
  o.AddQuad(q);
  const auto& c = o.Commands();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].texture, &atlas);
  EXPECT_EQ(c[0].indexCount, 4 * 6u);
  EXPECT_EQ(c[1].texture, &icon);
  EXPECT_FALSE(c[1].scissor);
  EXPECT_TRUE(c[2].scissor);
  EXPECT_EQ(c[2].scissorRect, (Rect{50, 50, 50, 50}));
  EXPECT_FALSE(c[3].scissor);
  EXPECT_EQ(c[3].firstIndex, c[2].firstIndex + 6);
  EXPECT_EQ(o.Vertices()[4].mode, 2.0f);
}

// Area covered by the overlay's triangles.
float CoveredArea(const Overlay& o) {
  float area = 0;
  const auto& v = o.Vertices();
  const auto& idx = o.Indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const OverlayVertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

TEST(OverlayTest, FillsCoverTheirShareOfTheRect) {
  struct Case {
    FillMethod method;
    float amount;
    FillOrigin origin;
    bool clockwise;
  };
  const Case cases[] = {
      {FillMethod::None, 0.3f, 0, true},       {FillMethod::Horizontal, 0.3f, 0, true},
      {FillMethod::Horizontal, 0.7f, 1, true}, {FillMethod::Vertical, 0.25f, 1, true},
      {FillMethod::Radial360, 0.1f, 0, true},  {FillMethod::Radial360, 0.375f, 2, false},
      {FillMethod::Radial360, 0.8f, 3, true},  {FillMethod::Radial360, 0.0f, 0, true},
  };
  for (const Case& c : cases) {
    Overlay o;
    o.Begin(400, 400);
    OverlayQuad q;
    q.rect = {100, 50, 80, 40};
    q.fill = c.method;
    q.fillAmount = c.amount;
    q.fillOrigin = c.origin;
    q.clockwise = c.clockwise;
    o.AddQuad(q);
    float expected = 80 * 40 * (c.method == FillMethod::None ? 1.0f : c.amount);
    // Radial fills of a non-square rect cover by angle, not area: only the ends are exact.
    if (c.method == FillMethod::Radial360 && c.amount > 0) {
      EXPECT_GT(CoveredArea(o), 0.0f);
      EXPECT_LT(CoveredArea(o), 80 * 40.0f);
    } else {
      EXPECT_NEAR(CoveredArea(o), expected, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
    }
  }
  // On a square, a radial fill covers exactly its share at the corners' angles.
  for (float amount : {0.125f, 0.5f, 0.625f}) {
    Overlay o;
    o.Begin(100, 100);
    OverlayQuad q;
    q.rect = {0, 0, 40, 40};
    q.fill = FillMethod::Radial360;
    q.fillAmount = amount;
    o.AddQuad(q);
    EXPECT_NEAR(CoveredArea(o), 1600 * amount, 0.5f) << amount;
  }
}

TEST(OverlayTest, RotationTurnsAroundThePivotAndUvFollowsTheRect) {
  Overlay o;
  o.Begin(100, 100);
  OverlayQuad q;
  q.rect = {10, 10, 20, 10};
  q.uv = {0.5f, 0.0f, 1.0f, 0.5f};
  q.rotation = 90;
  q.pivot = {0, 0};
  o.AddQuad(q);
  const auto& v = o.Vertices();
  ASSERT_EQ(v.size(), 4u);
  // Corner (30, 10) turns a quarter round (10, 10) to (10, 30).
  EXPECT_NEAR(v[1].x, 10.0f, 1e-4f);
  EXPECT_NEAR(v[1].y, 30.0f, 1e-4f);
  EXPECT_FLOAT_EQ(v[1].u, 1.0f);
  EXPECT_FLOAT_EQ(v[2].v, 0.5f);
  EXPECT_FLOAT_EQ(v[0].localX, -10.0f);
  EXPECT_FLOAT_EQ(v[0].halfH, 5.0f);
}

}  // namespace
}  // namespace pel
