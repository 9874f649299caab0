/*
 * Draws huts, fences, plants, logs, rocks, mountains and trees as coloured primitives into the
 * caller's MeshBuilder. Each function sets a colour, then draws a shape under a placement relative
 * to its own origin, so a caller can put the whole piece anywhere by wrapping the call in Under.
 * Colour and jitter are builder state that outlives a call: the functions that turn jitter on set
 * it back to 0, while the others draw with whatever the caller left. Variation, where there is
 * any, comes from hashing indices and the seed, with no random state kept between calls.
 */
#include "scene/world/scenery_meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/mesh_props.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::Color;
using pel::MeshBuilder;
using pel::Vec3;

namespace {
constexpr float kHutWall = 1.3f;         // wall height
constexpr float kHutRoofOverhang = 1.3f; // roof radius over wall radius
constexpr float kHutRoofHeight = 1.9f;
constexpr float kRibbonTaper = 4;  // points over which a band's ends narrow
}  // namespace

void AddHut(MeshBuilder& b, float r, uint32_t seed) {
  b.SetJitter(0.06f, seed);
  b.SetColor(pal::kHideWall);
  // A cylinder is centred on its placement, so it is raised by half its height to stand on the
  // ground.
  Under(b, Place({0, kHutWall * 0.5f, 0}), [&] { b.Cylinder(r, kHutWall, 9); });
  // A band of darker hide halfway up.
  b.SetColor(Shade(pal::kHideWall, 0.82f));
  // Two percent wider than the wall, so the band stands proud of it instead of sharing its
  // surface.
  Under(b, Place({0, kHutWall * 0.72f, 0}), [&] { b.Cylinder(r * 1.02f, 0.16f, 9); });
  b.SetColor(pal::kThatch);
  // A cone starts at its placement: the roof's foot is at 1.2, just below the wall's top at 1.3,
  // which leaves no gap, and its tip is at 3.1.
  Under(b, Place({0, kHutWall - 0.1f, 0}, {0, 10, 0}), [&] { b.Cone(r * kHutRoofOverhang, kHutRoofHeight, 9); });
  b.SetColor(pal::kThatchDark);
  // The thatch's rim has the same 10 degree turn and 9 sides as the cone, so their corners line
  // up. It spans 1.07 to 1.21 and so closes over the cone's foot.
  Under(b, Place({0, kHutWall - 0.16f, 0}, {0, 10, 0}), [&] { b.Cylinder(r * kHutRoofOverhang * 1.01f, 0.14f, 9); });
  // Poles crossing through the top of the roof.
  b.SetColor(pal::kWoodDark);
  // The poles are centred at 2.95, just under the tip, and lean 12, 17 and 22 degrees, so they
  // cross there and spread out above it.
  for (int k = 0; k < 3; ++k)
    Under(b, Place({0, kHutWall + kHutRoofHeight - 0.25f, 0}, {12.0f + 5 * k, 120.0f * k + seed * 17.0f, 0}),
          [&] { b.Cylinder(0.04f, 0.9f, 5); });
  // The door: a dark opening with a wooden frame, facing +z.
  b.SetColor(pal::kDoor);
  // The middle of a flat side of the 9-sided wall lies at only about 0.94 r, so a box centred at
  // 0.97 r shows in front of it.
  Under(b, Place({0, 0.5f, r * 0.97f}), [&] { b.Box({0.62f, 1.0f, 0.12f}); });
  b.SetColor(pal::kWood);
  // The frame sits a little further out than the door, so its posts and lintel stand in front of
  // the dark opening.
  Under(b, Place({0.36f, 0.55f, r * 0.99f}), [&] { b.Box({0.1f, 1.1f, 0.12f}); });
  Under(b, Place({-0.36f, 0.55f, r * 0.99f}), [&] { b.Box({0.1f, 1.1f, 0.12f}); });
  Under(b, Place({0, 1.08f, r * 0.99f}), [&] { b.Box({0.86f, 0.1f, 0.13f}); });
  b.SetJitter(0);
}

void AddStake(MeshBuilder& b, float h, float r, uint32_t seed) {
  b.SetColor(Shade(pal::kWood, 0.9f + 0.2f * Hash01(static_cast<int>(seed), 3)));
  Under(b, Place({0, h * 0.42f, 0}), [&] { b.Cylinder(r, h * 0.84f, 5); });
  b.SetColor(pal::kWoodLight);
  Under(b, Place({0, h * 0.84f, 0}), [&] { b.Cone(r, h * 0.16f, 5); });
}

void AddPalisade(MeshBuilder& b, Vec3 from, Vec3 to, float h, float spacing, uint32_t seed) {
  Vec3 d = to - from;
  float length = d.Magnitude();
  // Rounding down keeps the gaps from getting narrower than asked: 10 m at 0.3 gives 34 stakes,
  // 0.303 apart. The minimum of 2 puts a stake at both ends of a short run and keeps n - 1 below
  // from being zero.
  int n = std::max(2, static_cast<int>(length / spacing) + 1);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / (n - 1);
    // Heights vary by up to 12% either way; the turn and the lean of up to 3 degrees depend on the
    // index alone, so they repeat in every palisade.
    float hh = h * (0.88f + 0.24f * Hash01(i, static_cast<int>(seed)));
    Under(b, Place(from + d * t, {0, Hash01(i, 7) * 60, (Hash01(i, 9) - 0.5f) * 6}),
          [&] { AddStake(b, hh, 0.14f, seed + i); });
  }
  // The rail's cylinder stands along y; the 90 degree pitch lays it along z and this yaw turns it
  // to the run. A run along +x gives atan2(d.x, 0), which is 90 degrees.
  float yaw = std::atan2(d.x, d.z) * pel::kRad2Deg;
  b.SetColor(pal::kWoodDark);
  Under(b, Place((from + to) * 0.5f + Vec3{0, h * 0.55f, 0}, {90, yaw, 0}), [&] { b.Cylinder(0.06f, length, 5); });
}

// Three squashed balls 120 degrees apart, each centred 0.45 r from the middle and 0.55 to 0.8 r in
// size, so they overlap into one clump.
void AddBush(MeshBuilder& b, float r, Color color, uint32_t seed) {
  b.SetJitter(0.1f, seed);
  for (int k = 0; k < 3; ++k) {
    float a = (seed * 53.0f + k * 120.0f) * pel::kDeg2Rad;
    float rr = r * (0.55f + 0.25f * Hash01(k, static_cast<int>(seed)));
    Vec3 p{std::cos(a) * r * 0.45f, rr * 0.7f, std::sin(a) * r * 0.45f};
    b.SetColor(Shade(color, 0.9f + 0.2f * Hash01(k, static_cast<int>(seed) + 5)));
    // Squashed to 0.8 rr but centred at only 0.7 rr, each ball sinks 0.1 rr into the ground, so no
    // gap shows beneath it.
    Under(b, Place(p, {0, k * 40.0f, 0}, {1, 0.8f, 1}), [&] { b.Icosphere(rr, 0); });
  }
  b.SetJitter(0);
}

void AddGrassTuft(MeshBuilder& b, float h, Color color, uint32_t seed) {
  for (int k = 0; k < 3; ++k) {
    // In degrees, since it goes to Place; the angle in AddFlowers is in radians for cos and sin.
    float a = seed * 31.0f + k * 120.0f;
    float lean = 14 + 12 * Hash01(k, static_cast<int>(seed));
    b.SetColor(Shade(color, 0.85f + 0.3f * Hash01(k + 4, static_cast<int>(seed))));
    Under(b, Place({0, 0, 0}, {lean, a, 0}), [&] { b.Cone(0.05f, h * (0.7f + 0.5f * Hash01(k, 11)), 3); });
  }
}

void AddFlowers(MeshBuilder& b, Color petals, uint32_t seed) {
  for (int k = 0; k < 3; ++k) {
    float a = (seed * 71.0f + k * 130.0f) * pel::kDeg2Rad;
    Vec3 p{std::cos(a) * 0.18f, 0, std::sin(a) * 0.18f};
    float h = 0.22f + 0.12f * Hash01(k, static_cast<int>(seed));
    b.SetColor(pal::kLeaf);
    Under(b, Place(p), [&] { b.Cone(0.02f, h, 3); });
    b.SetColor(petals);
    // A cup of petals opening upwards.
    Under(b, Place(p + Vec3{0, h + 0.05f, 0}, {180, k * 40.0f, 0}), [&] { b.Cone(0.08f, 0.08f, 5); });
  }
}

void AddLog(MeshBuilder& b, float length, float r) {
  b.SetColor(pal::kWood);
  // The quarter turn about z lays the cylinder along x, and raising it by r makes it touch the
  // ground.
  Under(b, Place({0, r, 0}, {0, 0, 90}), [&] { b.Cylinder(r, length, 7); });
  b.SetColor(pal::kWoodLight);
  // The pale cut faces are thin discs centred on the log's ends, so half of each, 0.01, shows
  // beyond the bark.
  Under(b, Place({length * 0.5f, r, 0}, {0, 0, 90}), [&] { b.Cylinder(r * 0.8f, 0.02f, 7); });
  Under(b, Place({-length * 0.5f, r, 0}, {0, 0, 90}), [&] { b.Cylinder(r * 0.8f, 0.02f, 7); });
}

void AddStump(MeshBuilder& b, float r, float h) {
  b.SetColor(pal::kWood);
  Under(b, Place({0, h * 0.5f, 0}), [&] { b.Cylinder(r, h, 7); });
  b.SetColor(pal::kWoodLight);
  Under(b, Place({0, h, 0}), [&] { b.Cylinder(r * 0.85f, 0.02f, 7); });
}

// Joins three rings and a peak into a cone with no underside, so it has to stand on or in the
// ground.
void AddMountain(MeshBuilder& b, float r, float h, float snowLine, Color rock, uint32_t seed) {
  constexpr int kSides = 9;
  // Three rings from the foot to below the peak, each jittered, then the peak.
  const float ringR[3] = {1.0f, 0.62f, 0.28f}, ringY[3] = {0.0f, 0.42f, 0.78f};
  Vec3 ring[3][kSides];
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < kSides; ++i) {
      // A corner moves by at most 0.3 of a step, so neighbours never change places and the faces
      // don't fold over.
      float a = (i + 0.3f * Hash01(i + k * 17, static_cast<int>(seed))) * 2 * pel::kPi / kSides;
      float rr = r * ringR[k] * (0.8f + 0.4f * Hash01(i * 3 + k, static_cast<int>(seed) + 1));
      float y = h * ringY[k] * (k ? 0.9f + 0.2f * Hash01(i + 40 * k, static_cast<int>(seed) + 2) : 1.0f);
      // The foot ring is lowered by 5% of the height, so its edge is buried where the ground is
      // uneven.
      ring[k][i] = {std::cos(a) * rr, y - (k ? 0 : h * 0.05f), std::sin(a) * rr};
    }
  Vec3 peak{r * 0.08f * (Hash01(1, static_cast<int>(seed)) - 0.5f), h, 0};
  auto face = [&](Vec3 p, Vec3 q, Vec3 s) {
    float cy = (p.y + q.y + s.y) / 3;
    // The colour goes by the height of the face's middle. With unjittered rings the top faces
    // average (0.78 + 0.78 + 1) / 3 = 0.85, so a snow line of 0.72 makes them snow, while the
    // faces below reach 0.66 and stay rock, lighter the higher they are.
    Color c = cy > h * snowLine ? pal::kSnow : Shade(rock, 0.85f + 0.3f * (cy / h));
    b.SetColor(c);
    b.Triangle(p, q, s);
  };
  b.SetJitter(0.07f, seed);
  for (int i = 0; i < kSides; ++i) {
    // The last side wraps round to the first corner, which closes the ring.
    int j = (i + 1) % kSides;
    for (int k = 0; k < 2; ++k) {
      face(ring[k][i], ring[k + 1][i], ring[k][j]);
      face(ring[k][j], ring[k + 1][i], ring[k + 1][j]);
    }
    face(ring[2][i], peak, ring[2][j]);
  }
  b.SetJitter(0);
}

void AddForestTree(MeshBuilder& b, int look, float size, uint32_t seed, bool detailed) {
  pel::TreeStyle t;
  t.seed = seed;
  t.sides = 6;
  int id = static_cast<int>(seed);
  // Only looks 1 and 2 set the kind; 0 and 3 keep the style's default. Taking the remainder lets a
  // caller pass a larger number.
  switch (look % 4) {
    case 0:
      t.trunkHeight = 1.4f * size;
      t.trunkRadius = 0.18f * size;
      t.crownRadius = 1.3f * size;
      t.crownColor = Shade(pal::kLeaf, 0.92f + 0.16f * Hash01(id, 2));
      break;
    case 1:
      t.kind = pel::TreeStyle::Kind::Pine;
      t.trunkHeight = 1.0f * size;
      t.trunkRadius = 0.16f * size;
      t.crownRadius = 1.25f * size;
      t.crownColor = Shade(pal::kPine, 0.92f + 0.16f * Hash01(id, 2));
      break;
    case 2:
      t.kind = pel::TreeStyle::Kind::Pine;
      t.trunkHeight = 1.6f * size;
      t.trunkRadius = 0.15f * size;
      t.crownRadius = 1.0f * size;
      t.crownColor = Shade(pal::kPine, 0.8f + 0.12f * Hash01(id, 2));
      break;
    default:
      t.trunkHeight = 1.2f * size;
      t.trunkRadius = 0.17f * size;
      t.crownRadius = 1.15f * size;
      t.crownColor = Hash01(id, 4) < 0.5f ? pal::kLeafAutumn : pal::kLeafWarm;
      break;
  }
  t.trunkColor = pal::kTrunk;
  b.SetJitter(0.08f, seed);
  if (detailed) {
    pel::AddTree(b, t);
    // This early way out has to clear the jitter too, or it would carry over into the next piece.
    b.SetJitter(0);
    return;
  }
  // The same shapes with fewer faces: a forest is seen from afar.
  b.SetColor(t.trunkColor);
  Under(b, Place({0, t.trunkHeight * 0.5f, 0}), [&] { b.Cylinder(t.trunkRadius, t.trunkHeight, 5); });
  b.SetColor(t.crownColor);
  float r = t.crownRadius;
  if (t.kind == pel::TreeStyle::Kind::Pine) {
    // The lowest cone starts at 60% of the trunk, hiding its top. Each next one starts 55% of the
    // way up the last, so they overlap. Look 1 at size 1 has cones at 0.6, 1.49 and 2.25, and its
    // tip is at about 3.4.
    float y = t.trunkHeight * 0.6f;
    for (int k = 0; k < 3; ++k) {
      float cr = r * (1.0f - 0.25f * k), ch = r * 1.3f * (1.0f - 0.15f * k);
      Under(b, Place({0, y, 0}, {0, 20.0f * k, 0}), [&] { b.Cone(cr, ch, 6); });
      y += ch * 0.55f;
    }
  } else {
    // The crown's underside reaches below the trunk's top, r * 0.6 up against a half height of r *
    // 0.85, so the trunk always runs into it. The smaller ball beside it breaks the outline.
    Under(b, Place({0, t.trunkHeight + r * 0.6f, 0}, {0, seed * 37.0f, 0}, {1.0f, 0.85f, 1.0f}), [&] { b.Icosphere(r, 0); });
    Under(b, Place({r * 0.55f, t.trunkHeight + r * 0.35f, r * 0.2f}, {0, 30, 0}, Vec3::One() * 0.6f), [&] { b.Icosphere(r, 0); });
  }
  b.SetJitter(0);
}

void AddPebble(MeshBuilder& b, Vec3 size, Color color, uint32_t seed) {
  b.SetColor(color);
  b.SetJitter(0.1f, seed);
  Under(b, Place({0, size.y * 0.3f, 0}, {0, seed * 41.0f, 0}, size * 0.5f), [&] {
    for (const auto& f : MeshBuilder::IcosphereFaces(0)) {
      // The bump depends only on the direction and the seed, so a corner shared by several faces
      // moves the same way in each and no cracks open.
      auto bump = [&](Vec3 d) {
        Vec3 p = d * (1.0f + 0.2f * MeshBuilder::Noise(d.x * 2 + d.y, d.z * 2 - d.y, seed));
        // The flat underside meets the ground exactly: 0.6 times the half size is 0.3 size.y, the
        // same amount the pebble is raised by.
        if (p.y < -0.6f) p.y = -0.6f;
        return p;
      };
      b.Triangle(bump(f.a), bump(f.b), bump(f.c));
    }
  });
  b.SetJitter(0);
}

void AddRibbon(MeshBuilder& b, const std::vector<Vec3>& centre, float width, float wobble, Color color, float lift,
               uint32_t seed) {
  // With fewer than two points there is no direction to follow and nothing to join.
  if (centre.size() < 2) return;
  std::vector<Vec3> left, right;
  for (size_t i = 0; i < centre.size(); ++i) {
    // The direction runs from the previous point to the next, clamped at both ends, so the edges
    // turn evenly through a bend.
    Vec3 ahead = centre[std::min(i + 1, centre.size() - 1)] - centre[i > 0 ? i - 1 : 0];
    Vec3 side = Vec3{ahead.z, 0, -ahead.x}.Normalized();
    // The band narrows over its first and last few points, so its ends fade into the ground.
    float ends = std::min({1.0f, (i + 0.5f) / kRibbonTaper, (centre.size() - i - 0.5f) / kRibbonTaper});
    // Each edge reads its own row of noise, so the two wander independently. At the first point
    // ends is 0.5 / 4 = 0.125, giving 43% of the width; from the fifth point on it is full, until
    // the far end narrows the same way.
    float wl = (width * 0.5f + wobble * MeshBuilder::Noise(i * 0.7f, 1.3f, seed)) * (0.35f + 0.65f * ends);
    float wr = (width * 0.5f + wobble * MeshBuilder::Noise(i * 0.7f, 7.9f, seed)) * (0.35f + 0.65f * ends);
    left.push_back(centre[i] - side * wl + Vec3{0, lift, 0});
    right.push_back(centre[i] + side * wr + Vec3{0, lift, 0});
  }
  for (size_t i = 0; i + 1 < centre.size(); ++i) {
    b.SetColor(Shade(color, 0.97f + 0.06f * Hash01(static_cast<int>(i), static_cast<int>(seed))));
    // Wound so that the face looks up whichever way the band runs.
    Vec3 a = left[i], c = right[i], d = right[i + 1], e = left[i + 1];
    // A band running along +z gives a positive y here and is kept as it is. Swapping both pairs
    // turns the quad over without changing its corners.
    if (pel::Cross(e - a, c - a).y < 0) std::swap(a, c), std::swap(d, e);
    b.Quad(a, e, d, c);
  }
}

void AddPatch(MeshBuilder& b, float radius, int sides, float wobble, Color color, uint32_t seed) {
  std::vector<Vec3> rim;
  for (int i = 0; i < sides; ++i) {
    float a = i * 2 * pel::kPi / sides;
    // The noise is read on a circle, so the rim comes back to its starting value and the last
    // slice joins the first without a step.
    float r = radius + wobble * MeshBuilder::Noise(std::cos(a) * 2, std::sin(a) * 2, seed);
    rim.push_back({std::cos(a) * r, 0, std::sin(a) * r});
  }
  for (int i = 0; i < sides; ++i) {
    b.SetColor(Shade(color, 0.99f + 0.02f * Hash01(i, static_cast<int>(seed))));
    // Corners clockwise seen from above: the centre, then the next rim point, then this one.
    b.Triangle({0, 0, 0}, rim[(i + 1) % sides], rim[i]);
  }
}

}  // namespace scene
