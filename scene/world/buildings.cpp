/*
 * Models the four village buildings out of simple primitives and places them in the scene. Each
 * mesh function pours its shapes into a single MeshBuilder, whose slot, colour and jitter stay in
 * force until set again, so the order of the statements matters. BuildBuildings hands the finished
 * meshes to the WorldAssets, puts each on an inactive object, turns the outer three towards the
 * fire place and returns the objects by building number. The fire place also gets a smoke emitter
 * as its child.
 */
#include "scene/world/buildings.h"

#include <cmath>

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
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

// Slot 0: lit by the sun; slot 1: glowing (flames, embers).
constexpr int kLit = 0, kGlowing = 1;

// Works in two passes, first the lit shapes and then the glowing ones. A shape added after the
// switch to kGlowing is drawn with the glow material.
pel::Mesh FirePlaceMesh() {
  MeshBuilder b;
  b.SetSlot(kLit);
  // Scorched, trodden earth around the hearth.
  Under(b, Place({0, 0.04f, 0}), [&] { AddPatch(b, 1.5f, 14, 0.15f, Shade(pal::kPlazaEdge, 0.85f), 31); });
  // A ring of stones.
  for (int k = 0; k < 9; ++k) {
    // Nine stones at 40 degrees close the circle exactly; change the count and the step together.
    float a = k * 40 * pel::kDeg2Rad;
    pel::RockStyle r;
    r.size = {0.32f, 0.24f, 0.26f};
    r.color = Shade(pal::kStone, 0.9f + 0.2f * Hash01(k, 1));
    // Seeds 3 to 11, so the stones do not share one.
    r.seed = static_cast<uint32_t>(k + 3);
    Under(b, Place({std::cos(a) * 0.6f, 0, std::sin(a) * 0.6f}, {0, k * 40.0f, 0}), [&] { pel::AddRock(b, r); });
  }
  // Logs leaning together.
  for (int k = 0; k < 4; ++k)
    Under(b, Place({0, 0.1f, 0}, {0, k * 90.0f + 20, 0}),
          [&] { Under(b, Place({0.22f, 0.08f, 0}, {0, 0, 62}), [&] { b.SetColor(pal::kWoodDark); b.Cylinder(0.06f, 0.62f, 5); }); });
  // The spit: two forked sticks and a rod with a roast on it.
  b.SetColor(pal::kWood);
  for (float side : {-1.0f, 1.0f}) {
    Under(b, Place({side * 0.85f, 0.45f, 0}), [&] { b.Cylinder(0.035f, 0.9f, 5); });
    Under(b, Place({side * 0.85f, 0.92f, 0}, {0, 0, side * 25}), [&] { b.Cylinder(0.025f, 0.18f, 4); });
  }
  // The rod reaches 0.95 to each side and so sticks out 0.1 past the forked sticks at 0.85.
  Under(b, Place({0, 0.88f, 0}, {0, 0, 90}), [&] { b.Cylinder(0.022f, 1.9f, 5); });
  b.SetColor(pal::kMeatCooked);
  // The quarter turn lays the stretched axis along the rod, so the roast is longer that way: 0.16
  // * 1.4 = 0.224 from its middle to each end.
  Under(b, Place({0, 0.88f, 0}, {0, 0, 90}, {1, 1.4f, 1}), [&] { b.Icosphere(0.16f, 1); });
  b.SetSlot(kGlowing);
  b.SetColor(pal::kEmber);
  Under(b, Place({0, 0.04f, 0}), [&] { b.Cylinder(0.36f, 0.06f, 8); });
  b.SetColor(pal::kFlame);
  // The flames get thinner as they get taller, from radius 0.15 and height 0.55 to 0.09 and 0.85.
  // A step of 2.1 radians spreads them about a third of a circle apart.
  for (int k = 0; k < 3; ++k)
    Under(b, Place({0.09f * std::cos(k * 2.1f), 0.05f, 0.09f * std::sin(k * 2.1f)}, {0, k * 50.0f, 0}),
          [&] { b.Cone(0.15f - 0.03f * k, 0.55f + 0.15f * k, 5); });
  b.SetColor(pal::kEmber);
  Under(b, Place({0, 0.05f, 0}, {0, 30, 0}), [&] { b.Cone(0.24f, 0.4f, 6); });
  return b.Build();
}

pel::Mesh TrainingPlaceMesh() {
  MeshBuilder b;
  b.SetSlot(kLit);
  // A square of logs around trodden earth.
  Under(b, Place({0, 0.012f, 0}), [&] { AddPatch(b, 2.6f, 16, 0.2f, Shade(pal::kDirt, 0.93f), 41); });
  const float half = 2.3f;
  for (int k = 0; k < 4; ++k)
    Under(b, Place({0, 0, 0}, {0, k * 90.0f, 0}), [&] {
      // Each log is 2.3 * 1.7 = 3.91 long on a side of 4.6, which leaves the corners open.
      Under(b, Place({0, 0, half}), [&] { AddLog(b, half * 1.7f, 0.12f); });
    });
  // Two practice dummies: a post, arms of a crossbar, a straw body and a hide head.
  for (float x : {-0.9f, 0.9f}) {
    // The sign of x turns the two dummies 10.8 degrees away from each other.
    Under(b, Place({x, 0, -0.4f}, {0, x * 12, 0}), [&] {
      b.SetColor(pal::kWoodDark);
      Under(b, Place({0, 0.8f, 0}), [&] { b.Cylinder(0.06f, 1.6f, 5); });
      Under(b, Place({0, 1.2f, 0}, {0, 0, 90}), [&] { b.Cylinder(0.045f, 1.0f, 5); });
      b.SetColor(pal::kThatch);
      Under(b, Place({0, 1.0f, 0}), [&] { b.Cylinder(0.2f, 0.62f, 7); });
      b.SetColor(pal::kThatchDark);
      // The bands are 0.01 wider than the straw body, or they would vanish inside it.
      Under(b, Place({0, 0.92f, 0}), [&] { b.Cylinder(0.21f, 0.06f, 7); });
      Under(b, Place({0, 1.14f, 0}), [&] { b.Cylinder(0.21f, 0.06f, 7); });
      b.SetColor(pal::kHideWall);
      Under(b, Place({0, 1.5f, 0}), [&] { b.Icosphere(0.16f, 1); });
      b.SetColor(pal::kBanner);
      Under(b, Place({0, 1.04f, 0.2f}), [&] { b.Cylinder(0.08f, 0.02f, 8); });
    });
  }
  // A rack of spears at the back.
  b.SetColor(pal::kWoodDark);
  for (float x : {-0.7f, 0.7f}) Under(b, Place({x, 0.5f, -1.7f}), [&] { b.Cylinder(0.04f, 1.0f, 5); });
  Under(b, Place({0, 0.9f, -1.7f}, {0, 0, 90}), [&] { b.Cylinder(0.035f, 1.6f, 5); });
  for (int k = 0; k < 4; ++k) {
    // Gives -0.45, -0.15, 0.15 and 0.45, centred on the rack. A different count needs a different
    // start.
    float x = -0.45f + 0.3f * k;
    Under(b, Place({x, 0.95f, -1.75f}, {-14, 0, 0}), [&] {
      b.SetColor(pal::kWood);
      b.Cylinder(0.022f, 1.9f, 4);
      b.SetColor(pal::kStone);
      // Half the shaft's length of 1.9, which puts the point on its upper end.
      Under(b, Place({0, 0.95f, 0}), [&] { b.Cone(0.05f, 0.2f, 4); });
    });
  }
  // A round hide target on a frame.
  Under(b, Place({1.6f, 0, -1.4f}, {0, -30, 0}), [&] {
    b.SetColor(pal::kWoodDark);
    for (float x : {-0.35f, 0.35f}) Under(b, Place({x, 0.6f, 0}, {0, 0, x * -20}), [&] { b.Cylinder(0.035f, 1.2f, 4); });
    b.SetColor(pal::kHideWall);
    // The three discs are turned to face +z and each stands out beyond the one before, with fronts
    // at 0.06, 0.085 and 0.105. Equal depths would make the rings flicker or hide each other.
    Under(b, Place({0, 1.0f, 0.03f}, {90, 0, 0}), [&] { b.Cylinder(0.42f, 0.06f, 10); });
    b.SetColor(pal::kBanner);
    Under(b, Place({0, 1.0f, 0.07f}, {90, 0, 0}), [&] { b.Cylinder(0.26f, 0.03f, 10); });
    b.SetColor(pal::kPaint);
    Under(b, Place({0, 1.0f, 0.09f}, {90, 0, 0}), [&] { b.Cylinder(0.1f, 0.03f, 8); });
  });
  return b.Build();
}

// The heights build on kPost and the widths of posts, beam, roof and earth on kRing, so the hall
// can be resized there. The table and benches have sizes of their own.
pel::Mesh MeetingPlaceMesh() {
  MeshBuilder b;
  b.SetSlot(kLit);
  constexpr float kRing = 2.4f, kPost = 2.2f;
  Under(b, Place({0, 0.012f, 0}), [&] { AddPatch(b, kRing + 0.8f, 18, 0.2f, pal::kPlazaEdge, 51); });
  // Posts, a ring beam and a broad thatched roof: an open hall.
  b.SetJitter(0.06f, 5);
  for (int k = 0; k < 6; ++k) {
    float a = (k * 60 + 30) * pel::kDeg2Rad;
    b.SetColor(pal::kWood);
    Under(b, Place({std::cos(a) * kRing, kPost * 0.5f, std::sin(a) * kRing}), [&] { b.Cylinder(0.1f, kPost, 6); });
  }
  b.SetColor(pal::kWoodDark);
  Under(b, Place({0, kPost - 0.05f, 0}), [&] { b.Cylinder(kRing + 0.1f, 0.12f, 12); });
  b.SetColor(pal::kThatch);
  // The roof spreads to 2.4 * 1.45 = 3.48, about 1.08 past the posts. The eave below it takes the
  // same 15 degree turn and twelve sides, so that their edges line up.
  Under(b, Place({0, kPost, 0}, {0, 15, 0}), [&] { b.Cone(kRing * 1.45f, 1.9f, 12); });
  b.SetColor(pal::kThatchDark);
  Under(b, Place({0, kPost - 0.02f, 0}, {0, 15, 0}), [&] { b.Cylinder(kRing * 1.46f, 0.12f, 12); });
  Under(b, Place({0, kPost + 1.75f, 0}), [&] { b.Cylinder(0.22f, 0.3f, 6); });
  b.SetJitter(0);
  // A painted banner on a pole above the roof.
  b.SetColor(pal::kWoodDark);
  // Runs from 3.8 to 5.2, so its foot is hidden inside the roof, whose tip is at 4.1.
  Under(b, Place({0, kPost + 2.3f, 0}), [&] { b.Cylinder(0.04f, 1.4f, 5); });
  b.SetColor(pal::kBanner);
  Under(b, Place({0.32f, kPost + 2.7f, 0}), [&] { b.Box({0.6f, 0.36f, 0.03f}); });
  // A flat table stone and log benches around it.
  pel::RockStyle table;
  table.size = {1.3f, 0.5f, 0.9f};
  table.color = pal::kStone;
  table.roughness = 0.12f;
  table.seed = 77;
  pel::AddRock(b, table);
  for (int k = 0; k < 4; ++k)
    Under(b, Place({0, 0, 0}, {0, k * 90.0f + 45, 0}), [&] { Under(b, Place({0, 0, 1.5f}), [&] { AddLog(b, 1.3f, 0.14f); }); });
  return b.Build();
}

pel::Mesh TowerMesh() {
  MeshBuilder b;
  b.SetSlot(kLit);
  constexpr float kDeck = 4.6f, kFoot = 1.0f, kTop = 0.7f;
  b.SetJitter(0.05f, 9);
  // Four legs leaning in, cross braces, the deck with a rail, a little roof.
  for (int k = 0; k < 4; ++k) {
    float a = (k * 90 + 45) * pel::kDeg2Rad;
    // The factor 1.41 stands for the square root of 2: on the diagonal it brings the leg to about
    // kFoot along both x and z, so the feet form a square.
    Vec3 foot{std::cos(a) * kFoot * 1.41f, 0, std::sin(a) * kFoot * 1.41f};
    Vec3 top{std::cos(a) * kTop * 1.41f, kDeck + 1.2f, std::sin(a) * kTop * 1.41f};
    Vec3 d = top - foot;
    // A cylinder stands along y, so it is tilted by the lean and then turned to the lean's
    // heading. The first leg goes from (1, 0, 1) to (0.7, 5.8, 0.7): a tilt of about 4.2 degrees
    // and a yaw of -135.
    float tilt = std::atan2(std::sqrt(d.x * d.x + d.z * d.z), d.y) * pel::kRad2Deg;
    float yaw = std::atan2(d.x, d.z) * pel::kRad2Deg;
    b.SetColor(pal::kWood);
    Under(b, Place((foot + top) * 0.5f, {tilt, yaw, 0}), [&] { b.Cylinder(0.1f, d.Magnitude(), 6); });
  }
  b.SetColor(pal::kWoodDark);
  for (float y : {1.4f, 3.0f})
    for (int k = 0; k < 4; ++k) {
      // The legs draw together with height, so the braces have to shorten to match: about 1.86 at
      // height 1.4 and 1.69 at 3.0.
      float w = pel::Lerp(kFoot, kTop, y / (kDeck + 1.2f)) * 2;
      Under(b, Place({0, y, 0}, {0, k * 90.0f, 0}), [&] {
        Under(b, Place({0, 0, w * 0.5f}, {0, 0, 90}), [&] { b.Cylinder(0.05f, w, 5); });
      });
    }
  b.SetColor(pal::kWoodLight);
  Under(b, Place({0, kDeck, 0}), [&] { b.Box({2.0f, 0.14f, 2.0f}); });
  b.SetColor(pal::kWood);
  for (int k = 0; k < 4; ++k)
    Under(b, Place({0, kDeck + 0.45f, 0}, {0, k * 90.0f, 0}), [&] {
      Under(b, Place({0, 0, 0.95f}), [&] { b.Box({2.0f, 0.08f, 0.08f}); });
      // The posts are placed relative to the rail's height. They reach from about 4.6 to 5.05, so
      // they start inside the deck and end in the rail.
      for (int s = 0; s < 5; ++s)
        Under(b, Place({-0.8f + 0.4f * s, -0.22f, 0.95f}), [&] { b.Box({0.06f, 0.45f, 0.06f}); });
    });
  b.SetColor(pal::kThatch);
  Under(b, Place({0, kDeck + 1.15f, 0}, {0, 45, 0}), [&] { b.Cone(1.7f, 1.3f, 4); });
  b.SetJitter(0);
  // A ladder up the front.
  b.SetColor(pal::kWoodDark);
  Under(b, Place({0, 0, 1.1f}, {-14, 0, 0}), [&] {
    for (float x : {-0.25f, 0.25f}) Under(b, Place({x, kDeck * 0.5f, 0}), [&] { b.Cylinder(0.035f, kDeck + 0.3f, 4); });
    // Nine rungs from 0.35 to 4.35 along the ladder. The count does not follow kDeck, so a higher
    // deck needs more of them.
    for (int r = 0; r < 9; ++r) Under(b, Place({0, 0.35f + 0.5f * r, 0}, {0, 0, 90}), [&] { b.Cylinder(0.025f, 0.55f, 4); });
  });
  // A horn of the lookout hangs from the rail; a pennant flies on top.
  b.SetColor(pal::kBone);
  Under(b, Place({0.9f, kDeck + 0.2f, 0.98f}, {0, 0, 70}), [&] { b.Cone(0.08f, 0.4f, 6); });
  b.SetColor(pal::kWoodDark);
  Under(b, Place({0, kDeck + 2.6f, 0}), [&] { b.Cylinder(0.03f, 1.2f, 4); });
  b.SetColor(pal::kBanner);
  // Laid on its side with the tip pointing away from the pole; three sides are enough for a
  // pennant.
  Under(b, Place({0.28f, kDeck + 2.95f, 0}, {0, 0, -90}), [&] { b.Cone(0.16f, 0.55f, 3); });
  return b.Build();
}

void SmokeLook(pel::ParticleSettings& s) {
  s.rate = 6;
  s.lifetimeMin = 2.2f;
  s.lifetimeMax = 3.2f;
  s.speedMin = 0.6f;
  s.speedMax = 1.0f;
  s.spreadDegrees = 10;
  s.sizeMin = 0.3f;
  s.sizeMax = 0.45f;
  s.sizeAtEnd = 3.0f;
  s.drag = 0.3f;
  s.radius = 0.15f;
  // Both values are positive, so this pull carries the smoke up and to one side instead of down.
  s.gravity = {0.12f, 0.05f, 0};
  // Times are shares of a particle's life. It starts invisible, is flame-coloured at 0.08, stone
  // grey by 0.25 and gone at 1; for a life of 3 seconds the grey comes after 0.75. Starting at
  // zero alpha avoids a visible pop.
  s.colorOverLife = {{0, Alpha(pal::kFlame, 0)}, {0.08f, Alpha(pal::kFlame, 0.6f)}, {0.25f, Alpha(pal::kStone, 0.35f)},
                     {1, Alpha(pal::kStone, 0)}};
}

pel::GameObject* Building(pel::Scene& scene, pel::GameObject* parent, const char* name, Vec3 at, float yaw,
                          const pel::Mesh* mesh, WorldAssets& a) {
  pel::GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.SetLocalEulerAngles({0, yaw, 0});
  auto* r = o->AddComponent<pel::MeshRenderer>();
  r->mesh = mesh;
  // The order has to match kLit and kGlowing, which the meshes use as slot numbers.
  r->materials = {a.vertexColour, a.glow};
  r->isStatic = true;
  // Buildings start switched off; whoever holds the returned array turns them on.
  o->SetActive(false);
  return o;
}

// The way from `at` to the village centre as a turn about y, so a building faces the gathering.
float FacingCentre(Vec3 at) {
  // A building 5 to the +x side of the fire place gets d = (-5, 0, 0) and a yaw of -90. At the
  // fire place itself there is no direction to take, so BuildBuildings passes 0 for that one.
  Vec3 d = kFirePlaceAt - at;
  return std::atan2(d.x, d.z) * pel::kRad2Deg;
}

}  // namespace

// The index is the building's number, and slot 0 stays null, so check before use. The meshes go
// into `a`, and another call would add them all again.
std::array<pel::GameObject*, kBuildingSlots> BuildBuildings(pel::Scene& scene, WorldAssets& a, pel::GameObject* parent) {
  std::array<pel::GameObject*, kBuildingSlots> out{};
  out[1] = Building(scene, parent, "FirePlace", kFirePlaceAt, 0, a.AddMesh(FirePlaceMesh()), a);
  // Needs out[1] to exist already: as its child, the smoke moves with the fire place.
  pel::GameObject* smoke = scene.CreateObject("Smoke", out[1]);
  smoke->transform.localPosition = {0, 0.5f, 0};
  auto* p = smoke->AddComponent<pel::ParticleSystemComponent>();
  SmokeLook(p->system.settings);
  p->playOnAwake = true;
  out[2] = Building(scene, parent, "TrainingPlace", kTrainingPlaceAt, FacingCentre(kTrainingPlaceAt),
                    a.AddMesh(TrainingPlaceMesh()), a);
  out[3] = Building(scene, parent, "MeetingPlace", kMeetingPlaceAt, FacingCentre(kMeetingPlaceAt),
                    a.AddMesh(MeetingPlaceMesh()), a);
  out[4] = Building(scene, parent, "Tower", kTowerAt, FacingCentre(kTowerAt), a.AddMesh(TowerMesh()), a);
  return out;
}

}  // namespace scene
