/*
 * Builds the village around kVillageCentre and hands its objects back in VillageObjects. Most
 * scenery is placed in polar form: constants hold an angle and a distance, At turns them into a
 * point, and Facing gives the yaw that looks back at the centre. VillagePropsMesh draws huts,
 * palisade, props and plaza details into one mesh for a single static renderer. BuildVillage
 * creates the area object first, because the props, buildings and blocks are all hung beneath it.
 */
#include "scene/world/village.h"

#include <cmath>

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/mesh_props.h"
#include "engine/scene/scene.h"
#include "scene/world/buildings.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/physics_layers.h"
#include "scene/world/scenery_meshes.h"
#include "scene/world/terrain.h"
#include "scene/world/world_assets.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::Color;
using pel::MeshBuilder;
using pel::Vec3;

namespace {

// Places around the centre as (angle in degrees from +x towards +z, distance).
struct Around {
  float angle, distance;
};
// East is 0, north 90, west 180 and south 270. The first hut, {198, 14.5}, lands near (-13.8, 0,
// -14.5): the sine part, -4.5, is added to the centre's z of -10. GroundHeight is not asked, so a
// spot has to lie on the flat floor.
Vec3 At(Around p) {
  float a = p.angle * pel::kDeg2Rad;
  return kVillageCentre + Vec3{std::cos(a) * p.distance, 0, std::sin(a) * p.distance};
}
// Turns a prop's own +z towards the centre; x comes before z because yaw 0 looks along +z. For a
// spot from At this equals 270 minus its angle, give or take a full turn: 72 for the hut at 198.
float Facing(Vec3 from) {
  Vec3 d = kVillageCentre - from;
  return std::atan2(d.x, d.z) * pel::kRad2Deg;
}

struct HutSpot {
  Around where;
  float radius;
};
// Keep distance plus radius below kPalisadeRadius when moving a hut; the largest sum now is 16.2 +
// 1.4 = 17.6 against 19. The place in the list also sets the seed, so inserting a hut changes the
// seeds of those after it.
constexpr HutSpot kHuts[] = {{{198, 14.5f}, 1.6f}, {{226, 15.0f}, 1.8f}, {{312, 14.5f}, 1.7f},
                             {{340, 14.0f}, 1.5f}, {{165, 15.5f}, 1.5f}, {{14, 15.5f}, 1.6f},
                             {{252, 16.2f}, 1.4f}};
constexpr int kPlazaWear = 7, kPlazaPebbles = 26;
constexpr float kWearLift = 0.035f;  // just above the plaza floor
constexpr float kPalisadeRadius = 19.0f;
constexpr float kPalisadeFrom = 188, kPalisadeTo = 352;  // degrees
constexpr float kGateHalf = 8;                           // degrees either side of south
constexpr float kStakeHeight = 2.1f;
constexpr Around kTotem{256, 11.8f};  // west of the south gate, across the path from the tower
constexpr Around kRack{300, 10.5f};
constexpr Around kWoodpile{212, 11.2f};
constexpr Around kPots{330, 9.4f};
constexpr Around kShadeTree{152, 12.5f};
constexpr Around kOldTree{40, 13.0f};

struct Block {
  const char* name;
  Vec3 centre, size;
};
// These centres are world coordinates, not offsets from kVillageCentre, so they do not follow if
// the village moves. They stand to the south, east and west, with none on the side of the hunting
// ground.
const Block kBlocks[] = {
    {"BlockSouth", {0, 0, -27.5f}, {22, 2, 1.5f}},  {"BlockSouthEast", {13, 0, -23}, {9, 2, 1.5f}},
    {"BlockSouthWest", {-13, 0, -23}, {9, 2, 1.5f}}, {"BlockEast", {17.5f, 0, -11}, {1.5f, 2, 16}},
    {"BlockWest", {-17.5f, 0, -11}, {1.5f, 2, 16}},
};

// The bands are spaced by their own height, 0.72, and narrow from 0.30 to 0.24. The eyes sit at z
// 0.27 to stand clear of that top radius, so a thicker pole means moving the face too.
void AddTotem(MeshBuilder& b) {
  const Color bands[] = {pal::kWoodDark, pal::kBanner, pal::kWood, pal::kPaint};
  for (int k = 0; k < 4; ++k) {
    b.SetColor(bands[k]);
    Under(b, Place({0, 0.45f + 0.72f * k, 0}), [&] { b.Cylinder(0.3f - 0.02f * k, 0.72f, 7); });
  }
  // Eyes, a beak and wings on the top.
  b.SetColor(pal::kDoor);
  for (float x : {-0.11f, 0.11f}) Under(b, Place({x, 2.7f, 0.27f}), [&] { b.Box({0.1f, 0.08f, 0.04f}); });
  b.SetColor(pal::kFlame);
  Under(b, Place({0, 2.55f, 0.28f}, {90, 0, 0}), [&] { b.Cone(0.09f, 0.3f, 4); });
  b.SetColor(pal::kBanner);
  for (float x : {-1.0f, 1.0f}) Under(b, Place({x * 0.48f, 2.75f, 0}, {0, 0, x * -18}), [&] { b.Box({0.6f, 0.2f, 0.06f}); });
}

void AddDryingRack(MeshBuilder& b) {
  b.SetColor(pal::kWoodDark);
  for (float x : {-0.9f, 0.9f}) Under(b, Place({x, 0.75f, 0}), [&] { b.Cylinder(0.05f, 1.5f, 5); });
  Under(b, Place({0, 1.45f, 0}, {0, 0, 90}), [&] { b.Cylinder(0.04f, 2.0f, 5); });
  const Color hides[] = {pal::kHideWall, Shade(pal::kHideWall, 0.8f), pal::kPronghornCoat};
  for (int k = 0; k < 3; ++k) {
    b.SetColor(hides[k]);
    // The hides are 0.45 wide and 0.55 apart, which leaves gaps of 0.1. Their tops reach 1.05 +
    // 0.375 = 1.425, just under the middle of the bar at 1.45.
    Under(b, Place({-0.55f + 0.55f * k, 1.05f, 0}, {0, 0, (k - 1) * 4.0f}), [&] { b.Box({0.45f, 0.75f, 0.03f}); });
  }
}

void AddWoodpile(MeshBuilder& b) {
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 3 - row; ++k)
      Under(b, Place({-0.2f * (2 - row) + 0.4f * k, row * 0.22f, 0}, {0, 90, 0}), [&] { AddLog(b, 1.3f, 0.11f); });
  Under(b, Place({1.0f, 0, 0.3f}), [&] { AddStump(b, 0.26f, 0.35f); });
}

void AddPots(MeshBuilder& b) {
  const float sizes[] = {0.32f, 0.24f, 0.28f};
  const Vec3 spots[] = {{0, 0, 0}, {0.5f, 0, 0.15f}, {0.2f, 0, 0.5f}};
  for (int k = 0; k < 3; ++k) {
    float s = sizes[k];
    b.SetColor(Shade(pal::kPlazaEdge, 0.85f + 0.1f * k));
    Under(b, Place(spots[k]), [&] {
      // Each pair is radius and height, scaled by s. The 0.32 pot is widest at 0.19 up, narrows to
      // 0.18 at the neck and ends at a rim 0.53 high.
      b.Lathe({{s * 0.5f, 0}, {s, s * 0.6f}, {s * 0.9f, s * 1.2f}, {s * 0.55f, s * 1.5f}, {s * 0.65f, s * 1.65f}}, 8, false);
    });
  }
}

// Points from At already contain the village centre, so the object carrying this mesh must stay at
// the origin, unturned.
pel::Mesh VillagePropsMesh() {
  MeshBuilder b;
  for (int i = 0; i < static_cast<int>(std::size(kHuts)); ++i) {
    Vec3 at = At(kHuts[i].where);
    Under(b, Place(at, {0, Facing(at), 0}), [&] { AddHut(b, kHuts[i].radius, static_cast<uint32_t>(i + 1)); });
  }
  // The palisade, open to the south where the path leaves.
  auto onArc = [](float deg) { return At({deg, kPalisadeRadius}); };
  float gate = 270;
  // Two arcs, 188 to 262 and 278 to 352 degrees, cut into steps of 8. As 74 is no multiple of 8,
  // min shortens the last piece to 260 to 262. The 0.1 of slack in the loop test keeps rounding
  // from adding a sliver.
  for (float from : {kPalisadeFrom, gate + kGateHalf}) {
    float to = from == kPalisadeFrom ? gate - kGateHalf : kPalisadeTo;
    for (float a = from; a < to - 0.1f; a += 8) {
      float next = std::min(a + 8, to);
      AddPalisade(b, onArc(a), onArc(next), kStakeHeight, 0.42f, static_cast<uint32_t>(a));
    }
  }
  // Gate posts, taller, with a lintel of horns.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 p = onArc(gate + side * kGateHalf);
    Under(b, Place(p), [&] { AddStake(b, 3.0f, 0.2f, 99); });
  }
  Under(b, Place(At(kTotem), {0, Facing(At(kTotem)), 0}), [&] { AddTotem(b); });
  // The extra 90 lays the rack's bar along the line to the centre instead of across it.
  Under(b, Place(At(kRack), {0, Facing(At(kRack)) + 90, 0}), [&] { AddDryingRack(b); });
  Under(b, Place(At(kWoodpile), {0, Facing(At(kWoodpile)) + 80, 0}), [&] { AddWoodpile(b); });
  Under(b, Place(At(kPots)), [&] { AddPots(b); });
  Under(b, Place(At(kShadeTree)), [&] { AddForestTree(b, 0, 1.5f, 501, true); });
  Under(b, Place(At(kOldTree)), [&] { AddForestTree(b, 3, 1.35f, 502, true); });
  // Worn patches and pebbles on the plaza floor, so it reads as trodden earth.
  for (int k = 0; k < kPlazaWear; ++k) {
    // Angle, distance and size each pass a different second number to Hash01; sharing one would
    // tie them together.
    Around p{Hash01(k, 64) * 360, 2.5f + 4.0f * Hash01(k, 65)};
    Under(b, Place(At(p) + Vec3{0, kWearLift, 0}),
          [&] { AddPatch(b, 0.8f + 0.9f * Hash01(k, 66), 9, 0.25f, Shade(pal::kPlaza, 0.965f), static_cast<uint32_t>(k + 90)); });
  }
  for (int k = 0; k < kPlazaPebbles; ++k) {
    Around p{Hash01(k, 67) * 360, 2.0f + 5.2f * Hash01(k, 68)};
    Under(b, Place(At(p)), [&] {
      AddPebble(b, Vec3{0.16f, 0.08f, 0.13f} * (0.7f + 0.8f * Hash01(k, 69)), Shade(pal::kStone, 0.95f), static_cast<uint32_t>(k + 120));
    });
  }
  // Stones along the plaza's rim.
  for (int k = 0; k < 16; ++k) {
    // At 22.5 degrees a step these are 67.5 and 90 in the north, 247.5 and 270 in the south.
    if (k == 3 || k == 4 || k == 11 || k == 12) continue;  // the paths leave here
    Around p{k * 22.5f + 8 * Hash01(k, 61), kPlazaRadius + 0.4f};
    pel::RockStyle r;
    r.size = Vec3{0.45f, 0.25f, 0.35f} * (0.8f + 0.5f * Hash01(k, 62));
    r.color = Shade(pal::kStone, 0.9f + 0.15f * Hash01(k, 63));
    r.seed = static_cast<uint32_t>(k + 70);
    Under(b, Place(At(p), {0, k * 37.0f, 0}), [&] { pel::AddRock(b, r); });
  }
  return b.Build();
}

}  // namespace

VillageObjects BuildVillage(pel::Scene& scene, WorldAssets& a) {
  VillageObjects v;
  v.area = scene.CreateObject("AreaVillage");
  pel::GameObject* props = scene.CreateObject("Village", v.area);
  auto* r = props->AddComponent<pel::MeshRenderer>();
  // The renderer holds a plain pointer; the mesh itself lives in the assets, which must outlast
  // it.
  r->mesh = a.AddMesh(VillagePropsMesh());
  r->materials = {a.vertexColour};
  r->isStatic = true;
  pel::GameObject* buildings = scene.CreateObject("Buildings", v.area);
  v.buildings = BuildBuildings(scene, a, buildings);
  pel::GameObject* blocks = scene.CreateObject("Blocks", v.area);
  for (const Block& b : kBlocks) v.blocks.push_back(AddBlock(scene, blocks, b.name, b.centre, b.size));
  return v;
}

}  // namespace scene
