/*
 * Builds shapes with MeshBuilder and judges the finished meshes by measuring them instead of
 * comparing stored data. The helpers read a mesh as submeshes of index triples into one shared
 * vertex array, and check that it is closed, wound outwards and lit by fitting normals. A table of
 * closed shapes runs through all of them; open ground shapes, slots with appended meshes and
 * colour jitter get tests of their own.
 */
#include "engine/gfx/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/gfx/mesh_props.h"

namespace pel {
namespace {

using Key = std::tuple<long, long, long>;
// Rounds a position to steps of 0.0001, so corners that share a place but are stored as separate
// vertices get one key: 0.50003 and 0.5 both become 5000.
Key Weld(Vec3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

// Every directed edge of a closed, consistently wound surface has exactly one twin running the other way.
int UnmatchedEdges(const Mesh& m) {
  std::map<std::pair<Key, Key>, int> edges;
  // One map serves all submeshes, so a surface split over several slots still counts as closed.
  for (const auto& sub : m.submeshes)
    for (size_t t = 0; t + 2 < sub.size(); t += 3)
      for (int k = 0; k < 3; ++k) {
        Key a = Weld(m.vertices[sub[t + k]].position), b = Weld(m.vertices[sub[t + (k + 1) % 3]].position);
        ++edges[{a, b}];
      }
  int bad = 0;
  for (const auto& [e, n] : edges) {
    auto twin = edges.find({e.second, e.first});
    // A missing twin is a hole or a flipped face; a count above one means that two faces run along
    // the edge in the same direction.
    if (n != 1 || twin == edges.end() || twin->second != 1) ++bad;
  }
  return bad;
}

// Positive for a closed mesh whose faces are clockwise seen from outside.
float SignedVolume(const Mesh& m) {
  double v = 0;
  for (const auto& sub : m.submeshes)
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      Vec3 a = m.vertices[sub[t]].position, b = m.vertices[sub[t + 1]].position, c = m.vertices[sub[t + 2]].position;
      // Each triangle spans a tetrahedron with the origin, whose signed volume is a sixth of this
      // triple product. What lies outside the mesh cancels out, so the origin need not be inside
      // it.
      v += Dot(a, Cross(b, c)) / 6.0;
    }
  return static_cast<float>(v);
}

// The geometric normal Cross(b - a, c - a) agrees with the stored normals; returns the worst dot.
float WorstNormalAgreement(const Mesh& m) {
  float worst = 1;
  for (const auto& sub : m.submeshes)
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const Vertex &a = m.vertices[sub[t]], &b = m.vertices[sub[t + 1]], &c = m.vertices[sub[t + 2]];
      Vec3 face = Cross(b.position - a.position, c.position - a.position).Normalized();
      for (const Vertex* v : {&a, &b, &c}) {
        EXPECT_NEAR(v->normal.Magnitude(), 1.0f, 1e-3f);
        worst = std::min(worst, Dot(face, v->normal));
      }
    }
  return worst;
}

struct ClosedCase {
  const char* name;
  std::function<void(MeshBuilder&)> build;
  float volume;     // expected, or 0 when only the sign matters
  float tolerance;  // fraction
};

TEST(MeshBuilderTest, ClosedShapesAreWatertightOutwardAndLit) {
  const float pi = kPi;
  // Volumes are those of the ideal solids, and the tolerance leaves room for facets: 32 sides
  // inscribed in the unit circle give a cylinder about 6.24 instead of 2 pi = 6.28. The capsule's
  // length of 2 includes its caps, leaving 1 for the straight part.
  const ClosedCase cases[] = {
      {"box", [](MeshBuilder& b) { b.Box({2, 1, 3}); }, 6.0f, 1e-3f},
      {"rounded box", [](MeshBuilder& b) { b.RoundedBox({2, 1, 3}, 0.3f, 3); }, 0, 0},
      {"smooth rounded box", [](MeshBuilder& b) { b.RoundedBox({1, 1, 1}, 0.5f, 4, true); }, 4.0f / 3 * pi * 0.125f, 0.08f},
      {"sharp rounded box", [](MeshBuilder& b) { b.RoundedBox({1, 2, 1}, 0.0f, 2, true); }, 2.0f, 1e-3f},
      {"icosahedron", [](MeshBuilder& b) { b.Icosphere(1.0f, 0); }, 2.536f, 0.01f},
      {"icosphere", [&](MeshBuilder& b) { b.Icosphere(2.0f, 3, true); }, 4.0f / 3 * pi * 8, 0.03f},
      {"cylinder", [&](MeshBuilder& b) { b.Cylinder(1.0f, 2.0f, 32); }, pi * 2, 0.02f},
      {"smooth cylinder", [](MeshBuilder& b) { b.Cylinder(0.5f, 1.0f, 7, true); }, 0, 0},
      {"cone", [&](MeshBuilder& b) { b.Cone(1.0f, 3.0f, 48); }, pi, 0.01f},
      {"capsule", [&](MeshBuilder& b) { b.Capsule(0.5f, 2.0f, 24, 6); }, pi * 0.25f * 1.0f + 4.0f / 3 * pi * 0.125f, 0.03f},
      {"short capsule is a ball", [](MeshBuilder& b) { b.Capsule(0.5f, 0.2f, 8, 2); }, 0, 0},
      {"mirrored box", [](MeshBuilder& b) {
         // Scaling x by -1 reverses the winding, which the builder has to undo; otherwise the
         // volume would be -2 instead of 1 * 2 * 1 = 2.
         b.SetTransform(Mat4::TRS({1, 2, 3}, Euler(10, 20, 30), {-1, 2, 1})).Box({1, 1, 1});
       }, 2.0f, 1e-3f},
      {"rock", [](MeshBuilder& b) { AddRock(b, RockStyle{}); }, 0, 0},
      {"round tree", [](MeshBuilder& b) { AddTree(b, TreeStyle{}); }, 0, 0},
      {"pine", [](MeshBuilder& b) {
         TreeStyle s;
         s.kind = TreeStyle::Kind::Pine;
         s.crownSlot = 1;
         AddTree(b, s);
       }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder b;
    c.build(b);
    Mesh m = b.Build();
    // An empty mesh has 0 unmatched edges and a worst normal dot of 1, so it must be ruled out
    // before those checks mean anything.
    ASSERT_GT(m.TriangleCount(), 0u);
    EXPECT_EQ(UnmatchedEdges(m), 0);
    float v = SignedVolume(m);
    EXPECT_GT(v, 0.0f);
    if (c.volume > 0) {
      EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
    }
    EXPECT_GT(WorstNormalAgreement(m), 0.2f);
  }
}

TEST(MeshBuilderTest, FlatGroundShapesFaceUp) {
  MeshBuilder b;
  b.Disc(1.5f, 12);
  b.SetSlot(1).Plane({10, 6}, 5, 3, 0.4f, 9);
  Mesh m = b.Build();
  ASSERT_EQ(m.SubmeshCount(), 2);
  EXPECT_EQ(m.submeshes[0].size(), 12u * 3);
  EXPECT_EQ(m.submeshes[1].size(), 5u * 3 * 2 * 3);
  for (const auto& sub : m.submeshes)
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      Vec3 a = m.vertices[sub[t]].position, bb = m.vertices[sub[t + 1]].position, c = m.vertices[sub[t + 2]].position;
      EXPECT_GT(Cross(bb - a, c - a).Normalized().y, 0.5f);
    }
  for (uint32_t i : m.submeshes[1]) {
    Vec3 p = m.vertices[i].position;
    EXPECT_NEAR(p.y, MeshBuilder::PlaneHeight(p.x, p.z, 0.4f, 9), 1e-5f);
  }
  const Bounds& bounds = m.GetBounds();
  // A plane 10 by 6 centred on the origin spans x from -5 to 5 and z from -3 to 3; the disc of
  // radius 1.5 lies within it.
  EXPECT_NEAR(bounds.min.x, -5.0f, 1e-5f);
  EXPECT_NEAR(bounds.max.z, 3.0f, 1e-5f);
}

TEST(MeshBuilderTest, SlotsColoursAndAppendCompose) {
  MeshBuilder part;
  part.SetColor(Color::Rgb(0xff0000)).Box({1, 1, 1});
  part.SetSlot(1).SetColor(Color::Rgb(0x00ff00)).Icosphere(0.5f, 0);
  Mesh piece = part.Build();

  MeshBuilder whole;
  whole.SetSlot(0).Cylinder(0.2f, 1.0f, 5);
  whole.SetTransform(Mat4::TRS({0, 2, 0}, Quat::Identity(), {2, 2, 2})).SetColor({0.5f, 0.5f, 0.5f, 1});
  // The second argument shifts the piece's slots: its 0 and 1 land in 1 and 2, next to the
  // cylinder in 0.
  whole.Append(piece, 1);
  Mesh m = whole.Build();
  ASSERT_EQ(m.SubmeshCount(), 3);
  EXPECT_EQ(m.submeshes[1].size(), piece.submeshes[0].size());
  EXPECT_EQ(m.submeshes[2].size(), piece.submeshes[1].size());
  EXPECT_EQ(UnmatchedEdges(m), 0);
  // Appended geometry went through the transform and took the builder's tint.
  const Vertex& v = m.vertices[m.submeshes[2][0]];
  EXPECT_NEAR(v.position.y - 2.0f, 0.0f, 1.01f);
  EXPECT_NEAR((v.position - Vec3{0, 2, 0}).Magnitude(), 1.0f, 1e-4f);
  // The tint multiplies the piece's own colour: green is 1 * 0.5 = 0.5 and red stays 0 * 0.5 = 0,
  // while replacing the colour would give red 0.5.
  EXPECT_NEAR(v.color.g, 0.5f, 1e-6f);
  EXPECT_NEAR(v.color.r, 0.0f, 1e-6f);
  EXPECT_GT(SignedVolume(m), 0.0f);
}

TEST(MeshBuilderTest, JitterVariesFacesButStaysNearTheColour) {
  MeshBuilder b;
  b.SetColor({0.5f, 0.6f, 0.4f, 1}).SetJitter(0.1f, 3).Plane({4, 4}, 4, 4);
  Mesh m = b.Build();
  float lo = 1, hi = 0;
  for (const Vertex& v : m.vertices) {
    lo = std::min(lo, v.color.r);
    hi = std::max(hi, v.color.r);
  }
  EXPECT_GT(hi - lo, 0.01f);
  // Jitter of 0.1 is a fraction of the channel, so red stays between 0.45 and 0.55.
  EXPECT_GE(lo, 0.5f * 0.9f - 1e-5f);
  EXPECT_LE(hi, 0.5f * 1.1f + 1e-5f);
}

}  // namespace
}  // namespace pel
