#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gfx/mesh_builder.h"
#include "engine/gfx/scene_batcher.h"

namespace pel {
namespace {

// The batches the renderer uploads must stay byte for byte what they were
// when their build was made cheaper: a change to rounding, to the order of
// the corners or to which corners are welded or merged shows in the frame and
// in every screenshot. The sums below were taken when flat and unlit faces
// came to share their corners by place (their look in their last corner);
// the triangles, their count and the ranges drawn are those of the
// straightforward build (a vertex pushed at a time, a sort of the triangles
// by chunk).
uint32_t Sum(uint32_t sum, const void* p, size_t n) {
  for (size_t i = 0; i < n; ++i) sum = (sum ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
  return sum;
}

uint32_t SumOf(const SceneGeometry& g) {
  uint32_t sum = Sum(2166136261u, g.vertices.data(), g.vertices.size() * sizeof(SceneVertex));
  return Sum(sum, g.indices.data(), g.indices.size() * sizeof(uint32_t));
}

uint32_t SumOf(const std::vector<IndexRange>& ranges) {
  return Sum(2166136261u, ranges.data(), ranges.size() * sizeof(IndexRange));
}

Mat4 Place(Vec3 at, Vec3 euler, Vec3 scale) { return Mat4::TRS(at, Euler(euler), scale); }

// Scenery over many chunks on both sides of the origin: flat, gentle and
// emissive slots, a glass slot and one without a material, rotated, stretched
// and mirrored placements, a ground across chunks, a far hill and one past the fog.
struct Scenery {
  Mesh rock, tree, ground, hill;
  MaterialPtr stone, bark, leaf, glow, glass;
  DrawList list;
  Camera camera;

  Scenery() {
    MeshBuilder b;
    b.SetColor({0.9f, 0.8f, 0.7f, 1}).SetJitter(0.2f, 3).Icosphere(1.2f, 2);
    b.SetSlot(1).SetColor({1, 1, 1, 1}).SetTransform(Mat4::TRS({0, 1, 0}, Quat::Identity(), Vec3::One())).Box({1, 0.4f, 1});
    rock = b.Build();
    b = MeshBuilder();
    b.SetColor({0.6f, 0.4f, 0.3f, 1}).Cylinder(0.2f, 3.0f, 7, true);
    b.SetSlot(1).SetTransform(Mat4::TRS({0, 2.5f, 0}, Quat::Identity(), Vec3::One())).Icosphere(1.0f, 1);
    b.SetSlot(2).Cone(0.8f, 1.5f, 6);
    tree = b.Build();
    b = MeshBuilder();
    b.Plane({80, 80}, 24, 24, 0.4f, 5);
    ground = b.Build();
    b = MeshBuilder();
    b.SetJitter(0.3f).Icosphere(4.0f, 2);
    hill = b.Build();
    stone = Material::Make({0.5f, 0.55f, 0.6f, 1});
    bark = Material::Make({0.7f, 0.6f, 0.5f, 1}, Shading::Gentle);
    leaf = Material::Make({0.3f, 0.8f, 0.35f, 1});
    glow = Material::Make({1, 0.9f, 0.6f, 1});
    glow->emission = {0.8f, 0.4f, 0.1f, 1};
    glass = Material::Make({0.8f, 0.9f, 1, 0.5f});

    const MeshFlags still{false, true};
    list.AddMesh(ground, Place({3, -0.5f, 7}, {0, 0, 0}, {1, 1, 1}), stone.get(), still);
    for (int i = 0; i < 14; ++i) {
      float x = -30.0f + 4.7f * i, z = -12.0f + 3.3f * (i % 5) + 0.37f * i;
      list.AddMesh(rock, Place({x, 0.1f * i, z}, {7.0f * i, 33.0f * i, 3.0f * i}, {1.0f + 0.1f * i, 0.8f, 1.3f}),
                   std::vector<MaterialPtr>{i % 3 ? stone : glow, i % 4 ? bark : glass}, still);
      list.AddMesh(tree, Place({-x * 0.8f, 0, z + 9}, {0, 41.0f * i, 0}, {i % 2 ? -1.0f : 1.0f, 1.1f, 1}),
                   std::vector<MaterialPtr>{bark, leaf, i % 5 ? leaf : nullptr}, still);
    }
    list.AddMesh(hill, Place({5, 0, 60}, {0, 20, 0}, {1, 0.6f, 1.2f}), leaf.get(), still);
    list.AddMesh(hill, Place({-8, 0, 150}, {0, 0, 0}, {1.5f, 1, 1}), stone.get(), still);
    // Moving items beside them take the same baking in their own space.
    list.AddMesh(rock, Place({1, 0, 10}, {0, 90, 0}, {-1, 1, 1}), std::vector<MaterialPtr>{glow, bark});
    list.AddMesh(tree, Place({-2, 0, 14}, {0, 10, 0}, {1, 1, 1}), std::vector<MaterialPtr>{bark, glass, leaf});
    camera.position = {0, 6, -20};
    camera.rotation = Euler(12, 0, 0);
    camera.pixelWidth = 640;
    camera.pixelHeight = 480;
  }
};

TEST(StaticBatchTest, BakesTheSameBytesAsBefore) {
  struct Case {
    const char* name;
    bool outlier;  // a rock kilometres away: the chunks then lie too far apart for a grid
    size_t vertices, indices;
    uint32_t staticSum, rangesSum, movingSum, transparentSum;
  };
  const Case cases[] = {
      {"together", false, 23830, 46569, 2660397835u, 2052757401u, 852628807u, 2460720965u},
      {"with an outlier", true, 24898, 47943, 3886800067u, 1392423804u, 852628807u, 2460720965u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenery s;
    if (c.outlier)
      s.list.AddMesh(s.rock, Place({6000, 0, -9000}, {0, 30, 0}, {1, 1, 1}), std::vector<MaterialPtr>{s.stone, s.bark},
                     {false, true});
    SceneBatcher batcher;
    batcher.Build(s.list, s.camera);
    ASSERT_TRUE(batcher.StaticChanged());
    EXPECT_GT(batcher.StaticChunks(), 20);
    EXPECT_EQ(batcher.Static().vertices.size(), c.vertices);
    EXPECT_EQ(batcher.Static().indices.size(), c.indices);
    EXPECT_EQ(SumOf(batcher.Static()), c.staticSum);
    EXPECT_EQ(SumOf(batcher.StaticRanges()), c.rangesSum);
    EXPECT_EQ(SumOf(batcher.Moving()), c.movingSum);
    EXPECT_EQ(SumOf(batcher.Transparent()), c.transparentSum);
  }
}

TEST(StaticBatchTest, ABatcherThatBuiltMoreBakesTheSameBytesAgain) {
  Scenery s;
  SceneBatcher batcher;
  batcher.Build(s.list, s.camera);
  // A batcher that built a larger scenery before bakes the same bytes again.
  SceneBatcher reused;
  DrawList more = s.list;
  more.AddMesh(s.hill, Place({30, 0, 30}, {0, 0, 0}, {2, 2, 2}), s.stone.get(), {false, true});
  reused.Build(more, s.camera);
  reused.Build(s.list, s.camera);
  ASSERT_TRUE(reused.StaticChanged());
  EXPECT_EQ(SumOf(reused.Static()), SumOf(batcher.Static()));
  EXPECT_EQ(SumOf(reused.StaticRanges()), SumOf(batcher.StaticRanges()));
}

// What is drawn of the static batch as the camera turns full circle and looks
// down from high up: every view's ranges folded into one sum, taken from the
// build that tested every chunk against the view one by one.
TEST(StaticBatchTest, TurningCameraDrawsTheSameRangesAsBefore) {
  Scenery s;
  SceneBatcher batcher;
  uint32_t sum = 2166136261u;
  for (int height = 0; height < 3; ++height)
    for (int yaw = 0; yaw < 360; yaw += 15) {
      s.camera.position = {-10.0f + height * 12.0f, 2.0f + height * 20.0f, -20.0f + height * 9.0f};
      s.camera.rotation = Euler(5.0f + height * 30.0f, static_cast<float>(yaw), 0);
      batcher.Build(s.list, s.camera);
      const std::vector<IndexRange>& r = batcher.StaticRanges();
      sum = Sum(sum, r.data(), r.size() * sizeof(IndexRange));
    }
  EXPECT_EQ(sum, 3898475405u);
}

}  // namespace
}  // namespace pel
