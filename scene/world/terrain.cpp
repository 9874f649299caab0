/*
 * Builds the fixed landscape, a level valley floor ringed by hills, with forest, peaks, clouds,
 * paths, a stream and small plants. GroundHeight and the curves for the paths and the stream are
 * the common source: the terrain, the trees and the trails take their heights from the first, and
 * colouring and scattering use the curves to keep in step with what is drawn. Each builder fills
 * its own MeshBuilder and returns one finished mesh, and BuildGround hands these to the assets and
 * hangs them under one object. The builders share only constants, so their order doesn't matter,
 * but moving a curve or the floor box changes several meshes at once.
 */
#include "scene/world/terrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/mesh_props.h"
#include "engine/scene/scene.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/scenery_meshes.h"
#include "scene/world/world_assets.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::Color;
using pel::MeshBuilder;
using pel::Vec3;

namespace {

// The valley floor: flat inside this box, rising outside it.
constexpr float kFloorMinX = -34, kFloorMaxX = 34, kFloorMinZ = -36, kFloorMaxZ = 46;
constexpr float kSlopeRun = 50;     // metres from the floor's edge to the hill tops
constexpr float kSlopeRise = 9;    // height of the hills
constexpr float kGroundHalf = 150;  // the ground reaches this far from the origin
constexpr float kCell = 3.0f;       // size of one ground cell
// Paths, metres.
constexpr float kPathNorthWidth = 3.2f, kPathSouthWidth = 2.6f;
constexpr float kPathSouthEnd = -70;
// The stream north of the hunting ground.
constexpr float kStreamZ = 41, kStreamWidth = 3.4f, kStreamDepth = 0.35f;
// The far peaks, on a ring.
constexpr float kPeakRing = 210;
constexpr int kPeakCount = 22;
// Forest on the slopes.
constexpr float kForestStep = 6.0f;
constexpr float kForestReach = 55;  // beyond the ridge nothing is seen
constexpr float kForestClearance = 3;  // keep off the valley floor by this much
constexpr float kOverlayLift = 0.025f;  // paths and plaza lie this far above the ground
constexpr int kDetailCount = 750;
constexpr int kCloudCount = 14;
constexpr float kCloudRing = 200, kCloudHeight = 52;

// Eases from 0 to 1 with no slope at either end, so blends and hills start and stop without a
// crease: 0.25 gives 0.16 and 0.5 gives 0.5. Values outside 0 to 1 are clamped, which callers rely
// on when they pass raw distances.
float Smooth(float t) {
  t = pel::Clamp01(t);
  return t * t * (3 - 2 * t);
}

// Distance to the floor box, and exactly 0 anywhere inside it, which callers test for. At (37, 50)
// it is 3 past one side and 4 past the other, so 5.
float OutsideFloor(float x, float z) {
  float dx = std::max({kFloorMinX - x, 0.0f, x - kFloorMaxX});
  float dz = std::max({kFloorMinZ - z, 0.0f, z - kFloorMaxZ});
  return std::sqrt(dx * dx + dz * dz);
}

// Both the drawn path and the gap kept clear in BuildDetailsMesh come from this curve, so they
// stay together.
float PathNorthX(float z) { return 1.6f * std::sin(z * 0.25f); }
float StreamZ(float x) { return kStreamZ + 2.5f * std::sin(x * 0.09f) + 1.2f * std::sin(x * 0.23f + 1.0f); }

// Measured straight along z and not to the nearest point, so it comes out slightly large where the
// stream runs askew.
float StreamDistance(float x, float z) { return std::fabs(z - StreamZ(x)); }

// What colour the ground has at (x, z).
Color GroundColour(float x, float z) {
  // Brings noise from the range -1 to 1 into 0 to 1 for mixing.
  float n = MeshBuilder::Noise(x * 0.08f, z * 0.08f, 5) * 0.5f + 0.5f;
  Color grass = Mix(pal::kGrass, pal::kGrassDark, n);
  // The hunting meadow, a little more golden, fading out at its edges.
  float mx = std::fabs(x - kHuntCentre.x) - (kHuntHalfWidth + 3), mz = std::fabs(z - kHuntCentre.z) - (kHuntHalfDepth + 4);
  // mx and mz are negative inside the widened meadow, so the larger one says how far outside a
  // point is: full gold inside, none from 5 m out.
  float meadow = 1 - Smooth(std::max(mx, mz) / 5);
  Color c = Mix(grass, pal::kMeadow, meadow * 0.8f);
  float vx = x - kVillageCentre.x, vz = z - kVillageCentre.z;
  float fromCentre = std::sqrt(vx * vx + vz * vz);
  // Trodden ground around the plaza.
  c = Mix(c, Shade(pal::kDirt, 0.95f), (1 - Smooth((fromCentre - kPlazaRadius) / 6)) * 0.45f);
  float s = StreamDistance(x, z);
  // Comes last so that the bank covers meadow and dirt alike. Up to 1.7 m from the stream's middle
  // it is pure edge colour, at 2.3 half blended, and from 2.9 the ground's own colour.
  if (s < kStreamWidth * 0.5f + 1.2f) return Mix(pal::kWaterEdge, c, Smooth((s - kStreamWidth * 0.5f) / 1.2f));
  return c;
}

// The renderer is given the mesh and the material by pointer, so both must outlive the object.
pel::GameObject* StaticMesh(pel::Scene& scene, pel::GameObject* parent, const char* name, const pel::Mesh* mesh,
                            pel::Material* material) {
  pel::GameObject* o = scene.CreateObject(name, parent);
  auto* r = o->AddComponent<pel::MeshRenderer>();
  r->mesh = mesh;
  r->materials = {material};
  r->isStatic = true;
  return o;
}

pel::Mesh BuildTerrainMesh() {
  MeshBuilder b;
  // 300 m in 3 m cells gives 100 cells a side, and so 101 corners a side, because both edges
  // count.
  int cells = static_cast<int>(2 * kGroundHalf / kCell);
  // Each corner is shared by four cells: worked out once.
  std::vector<Vec3> corners(static_cast<size_t>(cells + 1) * (cells + 1));
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      float x = -kGroundHalf + i * kCell, z = -kGroundHalf + j * kCell;
      // A little sideways wobble on the slopes hides the grid.
      float out = OutsideFloor(x, z);
      // Only corners off the floor move, by up to 0.9 m each way, so the floor keeps an even grid.
      if (out > 0) {
        x += MeshBuilder::Noise(x * 0.3f, z * 0.3f, 9) * kCell * 0.3f;
        z += MeshBuilder::Noise(z * 0.3f, x * 0.3f, 10) * kCell * 0.3f;
      }
      // The height is read after the wobble, at the place the corner ended up, so it lies on the
      // same surface that the trees and trails use.
      corners[static_cast<size_t>(i) * (cells + 1) + j] = Vec3{x, GroundHeight(x, z), z};
    }
  auto corner = [&](int i, int j) { return corners[static_cast<size_t>(i) * (cells + 1) + j]; };
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) {
      Vec3 a = corner(i, j), bx = corner(i + 1, j), bz = corner(i, j + 1), c = corner(i + 1, j + 1);
      // Alternate the diagonal so the faceting has no grain.
      bool flip = (i + j) % 2 == 0;
      auto tri = [&](Vec3 p, Vec3 q, Vec3 r) {
        Vec3 m = (p + q + r) / 3;
        // Both triangles of a cell get the same shade, within 2.5% of the plain colour. The factor
        // 1000 keeps the keys of different cells apart, as j stays below 100.
        float k = 0.975f + 0.05f * Hash01(i * 1000 + j, flip ? 1 : 2);
        // One colour for the whole triangle, taken at its middle. The hill colour starts above 0.6
        // m, where its share is only about 3%, so no line shows, and has taken over fully at 6 m.
        b.SetColor(Shade(m.y > 0.6f ? Mix(GroundColour(m.x, m.z), pal::kHill, Smooth(m.y / 6)) : GroundColour(m.x, m.z), k));
        b.Triangle(p, q, r);
      };
      // All four triangles run clockwise seen from above, like those of AddPatch; a changed corner
      // order would turn a face downwards.
      if (flip) {
        tri(a, bz, c);
        tri(a, c, bx);
      } else {
        tri(a, bz, bx);
        tri(bx, bz, c);
      }
    }
  return b.Build();
}

pel::Mesh BuildPeaksMesh() {
  MeshBuilder b;
  for (int k = 0; k < kPeakCount; ++k) {
    // Each peak strays by at most half a step round the ring, so peaks keep their order and no
    // wide gap opens.
    float a = (k + 0.5f * Hash01(k, 1)) * 2 * pel::kPi / kPeakCount;
    // This puts the peaks 178 to 242 m out, past the middle of each ground edge at 150, where they
    // close off the horizon.
    float ring = kPeakRing * (0.85f + 0.3f * Hash01(k, 2));
    float h = 24 + 20 * Hash01(k, 3);
    float r = 34 + 18 * Hash01(k, 4);
    Color rock = Hash01(k, 5) < 0.5f ? pal::kMountain : pal::kMountainFar;
    Under(b, Place({std::cos(a) * ring, 0, std::sin(a) * ring}, {0, Hash01(k, 6) * 360, 0}),
          [&] { AddMountain(b, r, h, 0.72f, rock, static_cast<uint32_t>(k + 1)); });
  }
  return b.Build();
}

// Puffy low-poly clouds drifting high over the far hills, where a tall screen looks.
pel::Mesh BuildCloudsMesh() {
  MeshBuilder b;
  for (int k = 0; k < kCloudCount; ++k) {
    // Set out round a ring like the peaks, 170 to 230 m away and 39 to 65 m up.
    float a = (k + 0.6f * Hash01(k, 71)) * 2 * pel::kPi / kCloudCount;
    float ring = kCloudRing * (0.85f + 0.3f * Hash01(k, 72));
    float y = kCloudHeight * (0.75f + 0.5f * Hash01(k, 73));
    float size = 7 + 6 * Hash01(k, 74);
    Under(b, Place({std::cos(a) * ring, y, std::sin(a) * ring}, {0, Hash01(k, 75) * 360, 0}), [&] {
      b.SetJitter(0.05f, static_cast<uint32_t>(k));
      for (int p = 0; p < 4; ++p) {
        // Four puffs in a row centred on the cloud: at size 10 they sit at -8.25, -2.75, 2.75 and
        // 8.25. The middle two are bigger, which gives a domed shape.
        float x = (p - 1.5f) * size * 0.55f;
        float r = size * (p == 1 || p == 2 ? 0.75f : 0.5f) * (0.85f + 0.3f * Hash01(k * 7 + p, 76));
        b.SetColor(Shade(pal::kCloud, 0.97f + 0.05f * Hash01(k * 7 + p, 77)));
        Under(b, Place({x, r * 0.25f, 0}, {0, p * 50.0f, 0}, {1, 0.55f, 0.8f}), [&] { b.Icosphere(r, 1); });
      }
      b.SetJitter(0);
    });
  }
  return b.Build();
}

pel::Mesh BuildForestMesh() {
  MeshBuilder b;
  // The grid stops 20 m short of the ground's edge: 260 / 6 rounds down to 43 steps, so 44 places
  // a side.
  int n = static_cast<int>(2 * (kGroundHalf - 20) / kForestStep);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      int id = i * 997 + j;
      // A tree moves up to 2.7 m from its grid point, less than half a step, so neighbours lose
      // the grid look but never land on the same spot.
      float x = -(kGroundHalf - 20) + i * kForestStep + (Hash01(id, 1) - 0.5f) * kForestStep * 0.9f;
      float z = -(kGroundHalf - 20) + j * kForestStep + (Hash01(id, 2) - 0.5f) * kForestStep * 0.9f;
      float out = OutsideFloor(x, z);
      if (out < kForestClearance || out > kForestReach) continue;
      // Denser towards the hills, with clearings.
      float density = 0.35f + 0.5f * Smooth(out / 25) + 0.25f * MeshBuilder::Noise(x * 0.05f, z * 0.05f, 21);
      if (Hash01(id, 3) > density) continue;
      // More than 18 m out only the two pine looks come up; nearer, all four are mixed.
      int look = out > 18 ? 1 + static_cast<int>(Hash01(id, 4) * 2) : static_cast<int>(Hash01(id, 4) * 4);
      float size = 1.0f + 0.6f * Hash01(id, 5);
      // Sunk by 0.1 m so that a trunk's foot doesn't hang free on the downhill side. The size goes
      // into the placement, so the tree itself is drawn at size 1.
      Under(b, Place({x, GroundHeight(x, z) - 0.1f, z}, {0, Hash01(id, 6) * 360, 0}, Vec3::One() * size),
            [&] { AddForestTree(b, look, 1.0f, static_cast<uint32_t>(id)); });
    }
  return b.Build();
}

// Points along a path every metre, on the ground.
std::vector<Vec3> Trail(float z0, float z1, float (*xAt)(float)) {
  std::vector<Vec3> pts;
  // Multiplying by the step's sign lets one loop run either way. The last point can fall short of
  // z1 by less than a metre: 0 to 2.5 gives 0, 1 and 2.
  float step = z1 > z0 ? 1.0f : -1.0f;
  for (float z = z0; (z1 - z) * step >= 0; z += step) {
    float x = xAt(z);
    pts.push_back({x, GroundHeight(x, z), z});
  }
  return pts;
}
float PathSouthX(float z) { return 0.8f * std::sin(z * 0.15f); }

pel::Mesh BuildPathsMesh() {
  MeshBuilder b;
  // Both paths begin 0.6 m inside the plaza's radius, so their narrowed ends are tucked under its
  // floor.
  float plazaEdge = kVillageCentre.z + kPlazaRadius - 0.6f;
  AddRibbon(b, Trail(plazaEdge, kHuntCentre.z - kHuntHalfDepth + 2, PathNorthX), kPathNorthWidth, 0.35f, pal::kDirt,
            kOverlayLift, 3);
  AddRibbon(b, Trail(kVillageCentre.z - kPlazaRadius + 0.6f, kPathSouthEnd, PathSouthX), kPathSouthWidth, 0.3f,
            pal::kDirt, kOverlayLift, 4);
  // The plaza: a trodden ring, then the packed floor.
  Under(b, Place(kVillageCentre + Vec3{0, kOverlayLift * 0.6f, 0}),
        [&] { AddPatch(b, kPlazaRadius + 0.7f, 28, 0.35f, pal::kPlazaEdge, 5); });
  // The lifts set what covers what: the ring at 0.015 m, the paths at 0.025 and the floor at 0.03,
  // so paths cross the ring but go under the floor. Equal heights would flicker.
  Under(b, Place(kVillageCentre + Vec3{0, kOverlayLift * 1.2f, 0}),
        [&] { AddPatch(b, kPlazaRadius, 28, 0.25f, pal::kPlaza, 6); });
  return b.Build();
}

pel::Mesh BuildStreamMesh() {
  MeshBuilder b;
  std::vector<Vec3> pts;
  // The water keeps one level over its whole length. The bed is cut only into the valley floor,
  // and beyond it the ground never falls below 0, so there the stream runs out of sight under the
  // hills.
  for (float x = -kGroundHalf + 10; x <= kGroundHalf - 10; x += 1.5f) pts.push_back({x, 0, StreamZ(x)});
  // The water, below the valley floor in the stream's bed; a lighter ripple band on it.
  AddRibbon(b, pts, kStreamWidth + 0.6f, 0.2f, pal::kWater, -kStreamDepth * 0.45f, 8);
  // A centimetre above the water, so the two bands don't fight for the same depth.
  AddRibbon(b, pts, kStreamWidth * 0.35f, 0.25f, Shade(pal::kWater, 1.12f), -kStreamDepth * 0.45f + 0.01f, 9);
  return b.Build();
}

// Tufts of grass, flowers and pebbles over the valley floor, thinning out on the plaza and paths.
pel::Mesh BuildDetailsMesh() {
  MeshBuilder b;
  const Color flowers[] = {pal::kFlowerA, pal::kFlowerB, pal::kFlowerC};
  // These are tries, not a promised number: a spot that falls on the plaza, a path or the stream
  // is skipped and not replaced.
  for (int i = 0; i < kDetailCount; ++i) {
    float x = kFloorMinX + 2 + (kFloorMaxX - kFloorMinX - 4) * Hash01(i, 31);
    float z = kFloorMinZ + 2 + (kFloorMaxZ - kFloorMinZ - 4) * Hash01(i, 32);
    Vec3 v{x - kVillageCentre.x, 0, z - kVillageCentre.z};
    if (v.Magnitude() < kPlazaRadius + 1.5f) continue;
    // The full path width is used on each side of its middle, so a margin of half a width stays
    // clear beyond the edge.
    if (std::fabs(x - PathNorthX(z)) < kPathNorthWidth && z > kVillageCentre.z && z < kHuntCentre.z) continue;
    if (std::fabs(x - PathSouthX(z)) < kPathSouthWidth && z < kVillageCentre.z) continue;
    // Everything is placed at y = 0, which holds only on level ground. The bank ends 2.7 m from
    // the stream's middle and this keeps 3.4 m away.
    if (StreamDistance(x, z) < kStreamWidth) continue;
    float pick = Hash01(i, 33);
    Under(b, Place({x, 0, z}, {0, Hash01(i, 34) * 360, 0}), [&] {
      // About 55% tufts, 33% flowers and 12% pebbles.
      if (pick < 0.55f) AddGrassTuft(b, 0.26f + 0.18f * Hash01(i, 35), Shade(pal::kGrassTuft, 0.95f + 0.1f * Hash01(i, 37)), static_cast<uint32_t>(i));
      else if (pick < 0.88f) AddFlowers(b, flowers[i % 3], static_cast<uint32_t>(i));
      else AddPebble(b, Vec3{0.35f, 0.22f, 0.3f} * (0.7f + 0.8f * Hash01(i, 36)), pal::kRock, static_cast<uint32_t>(i));
    });
  }
  return b.Build();
}

}  // namespace

// On the valley floor the height is 0 except in the stream's bed; outside it is the hill's rise
// plus bumps.
float GroundHeight(float x, float z) {
  float out = OutsideFloor(x, z);
  float dip = 0;
  float s = StreamDistance(x, z);
  // The bed is 0.35 m deep up to 1.7 m from the stream's middle, then climbs to the floor's level
  // over one more metre.
  if (s < kStreamWidth * 0.5f + 1.0f && out <= 0) dip = -kStreamDepth * (1 - Smooth((s - kStreamWidth * 0.5f) / 1.0f));
  if (out <= 0) return dip;
  // Halfway up the slope, at 25 m, this is 0.5 to the power 1.2 times 9, or about 3.9 m; from 50 m
  // on it stays at 9.
  float rise = std::pow(Smooth(out / kSlopeRun), 1.2f) * kSlopeRise;
  float bumps = MeshBuilder::Noise(x * 0.06f, z * 0.06f, 3) * 3.5f * Smooth(out / 12);
  // Bumps fade in over the first 12 m so that the floor's edge stays smooth, and a hollow may take
  // away at most half the rise, so the hills never dip below the valley.
  return rise + std::max(bumps, -rise * 0.5f) + dip;
}

// The materials are read from the assets here, so they must be set before this call. The returned
// object is the parent of all seven meshes.
pel::GameObject* BuildGround(pel::Scene& scene, WorldAssets& assets) {
  pel::GameObject* ground = scene.CreateObject("Ground");
  StaticMesh(scene, ground, "Terrain", assets.AddMesh(BuildTerrainMesh()), assets.vertexColour);
  StaticMesh(scene, ground, "Forest", assets.AddMesh(BuildForestMesh()), assets.vertexColour);
  StaticMesh(scene, ground, "Peaks", assets.AddMesh(BuildPeaksMesh()), assets.vertexColour);
  StaticMesh(scene, ground, "Clouds", assets.AddMesh(BuildCloudsMesh()), assets.cloud);
  StaticMesh(scene, ground, "Paths", assets.AddMesh(BuildPathsMesh()), assets.vertexColour);
  StaticMesh(scene, ground, "Stream", assets.AddMesh(BuildStreamMesh()), assets.water);
  StaticMesh(scene, ground, "Details", assets.AddMesh(BuildDetailsMesh()), assets.vertexColour);
  return ground;
}

}  // namespace scene
