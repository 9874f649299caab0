/*
 * Builds the scenery around the meadow as a single mesh and the blocks as separate objects, all
 * under one area object. EdgeMesh scatters bushes, trees and boulders over the belts, then adds
 * the hand-placed landmarks. The scatter comes from hashes of a running item number, so the layout
 * is the same on each run. Belts and blocks are separate tables that have to agree: the belts
 * begin at x 25 and z 34.5, just behind blocks centred on 24 and 34.
 */
#include "scene/world/hunting_ground.h"

#include <cmath>

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/mesh_props.h"
#include "engine/scene/scene.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/physics_layers.h"
#include "scene/world/scenery_meshes.h"
#include "scene/world/terrain.h"
#include "scene/world/world_assets.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::MeshBuilder;
using pel::Vec3;

namespace {

// The thickets around the meadow: boxes on the ground (min x, min z, max x, max z).
struct Belt {
  float x0, z0, x1, z1;
  int count;
};
// The last number is how many items are scattered in the belt, 220 in total. Item numbers run on
// from belt to belt, so a new count also rearranges the belts after it.
constexpr Belt kBelts[] = {{25, 4, 31, 38, 70}, {-31, 4, -25, 38, 70}, {-25, 34.5f, 25, 38, 80}};

struct Block {
  const char* name;
  Vec3 centre, size;
};
// Each block's position decides the turn it gives: back towards the south and the middle.
const Block kBlocks[] = {
    {"BlockNorth", {0, 0, 34}, {50, 2, 1.5f}},        {"BlockNorthEast", {21, 0, 33}, {6, 2, 3}},
    {"BlockNorthWest", {-21, 0, 33}, {6, 2, 3}},      {"BlockEastFar", {24, 0, 27}, {1.5f, 2, 9}},
    {"BlockEast", {24, 0, 18}, {1.5f, 2, 9}},         {"BlockEastNear", {24, 0, 9}, {1.5f, 2, 9}},
    {"BlockWestFar", {-24, 0, 27}, {1.5f, 2, 9}},     {"BlockWest", {-24, 0, 18}, {1.5f, 2, 9}},
    {"BlockWestNear", {-24, 0, 9}, {1.5f, 2, 9}},
};

// Landmarks inside the meadow, small enough to run past.
struct Landmark {
  Vec3 at;
  int kind;  // 0 boulders, 1 fallen log, 2 lone tree, 3 bush
  float size;
};
constexpr Landmark kLandmarks[] = {
    {{-15, 0, 27}, 2, 1.2f}, {{16.5f, 0, 29}, 0, 1.0f}, {{-18, 0, 13}, 0, 0.8f}, {{8, 0, 31.5f}, 1, 1.0f},
    {{18, 0, 12}, 3, 1.0f},  {{-6, 0, 32}, 3, 0.9f},   {{13, 0, 21}, 3, 0.6f},  {{-11, 0, 19}, 0, 0.5f},
};

void AddBoulders(MeshBuilder& b, float size, uint32_t seed) {
  // Three stones in a zigzag, each smaller than the one before: scales 1, 0.7 and 0.4, at x 0, 0.8
  // and 1.6 times the size.
  for (int k = 0; k < 3; ++k)
    Under(b, Place({0.8f * k * size, 0, 0.5f * (k % 2) * size}, {0, k * 70.0f, 0}),
          [&] { AddPebble(b, Vec3{1.4f, 1.0f, 1.1f} * size * (1.0f - 0.3f * k), k ? pal::kRockDark : pal::kRock, seed + k); });
}

void AddLandmark(MeshBuilder& b, const Landmark& l, uint32_t seed) {
  switch (l.kind) {
    case 0: AddBoulders(b, l.size, seed); break;
    case 1: Under(b, Place({0, 0, 0}, {0, 30, 0}), [&] { AddLog(b, 2.6f * l.size, 0.22f * l.size); }); break;
    case 2: AddForestTree(b, 0, l.size, seed, true); break;
    default: AddBush(b, 0.9f * l.size, pal::kBush, seed); break;
  }
}

pel::Mesh EdgeMesh() {
  MeshBuilder b;
  int id = 0;
  for (const Belt& belt : kBelts)
    for (int k = 0; k < belt.count; ++k, ++id) {
      // Each choice has its own salt, so position, kind, turn and size vary independently for the
      // same item. Reusing a salt would tie two of them together.
      float x = pel::Lerp(belt.x0, belt.x1, Hash01(id, 81));
      float z = pel::Lerp(belt.z0, belt.z1, Hash01(id, 82));
      float pick = Hash01(id, 83);
      Under(b, Place({x, GroundHeight(x, z), z}, {0, Hash01(id, 84) * 360, 0}), [&] {
        // The thresholds give about 55% bushes, 30% trees and 15% boulders; a pick of 0.7, for
        // instance, is a tree.
        if (pick < 0.55f) {
          AddBush(b, 0.8f + 0.6f * Hash01(id, 85), Shade(pal::kBush, 0.85f + 0.25f * Hash01(id, 86)), static_cast<uint32_t>(id));
        } else if (pick < 0.85f) {
          // Hash01 stays below 1, so the cast yields 0 to 3.
          AddForestTree(b, static_cast<int>(Hash01(id, 87) * 4), 0.9f + 0.5f * Hash01(id, 88), static_cast<uint32_t>(id));
        } else {
          AddBoulders(b, 0.5f + 0.5f * Hash01(id, 89), static_cast<uint32_t>(id));
        }
      });
    }
  // Landmarks stand at the height in their table, not at GroundHeight. Their seeds start at 300,
  // clear of the scatter's numbers, which end at 219.
  for (int i = 0; i < static_cast<int>(std::size(kLandmarks)); ++i)
    Under(b, Place(kLandmarks[i].at, {0, i * 47.0f, 0}), [&] { AddLandmark(b, kLandmarks[i], static_cast<uint32_t>(300 + i)); });
  return b.Build();
}

}  // namespace

HuntingGroundObjects BuildHuntingGround(pel::Scene& scene, WorldAssets& a) {
  HuntingGroundObjects h;
  h.area = scene.CreateObject("AreaHunt");
  pel::GameObject* edge = scene.CreateObject("Thickets", h.area);
  auto* r = edge->AddComponent<pel::MeshRenderer>();
  r->mesh = a.AddMesh(EdgeMesh());
  // One material is enough because the colours are in the vertices.
  r->materials = {a.vertexColour};
  r->isStatic = true;
  pel::GameObject* blocks = scene.CreateObject("Blocks", h.area);
  // The blocks come back in the order of kBlocks.
  for (const Block& b : kBlocks) h.blocks.push_back(AddBlock(scene, blocks, b.name, b.centre, b.size));
  return h;
}

}  // namespace scene
