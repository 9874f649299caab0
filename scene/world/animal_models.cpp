/*
 * Builds the meshes and scene objects of the three prey animals from primitive shapes and one
 * table of measures. MakeAnimalKit comes first: it shapes the meshes of each kind, hands them to
 * the WorldAssets and keeps the pointers, so that many animals can share them. BuildAnimal then
 * hangs those meshes on a tree of bones under the given root, adds colliders, dust and an
 * animator, and binds the bones to the poser. Both steps read kBuilds, which keeps most leg meshes
 * as long as the gap between their joints. Shapes look along +z, and their sizes are in model
 * units until modelScale is applied.
 */
#include "scene/world/animal_models.h"

#include "engine/anim/animator.h"
#include "engine/anim/quadruped_poser.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/particle_looks.h"
#include "scene/world/physics_layers.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::Color;
using pel::MeshBuilder;
using pel::Vec3;

namespace {

// Where the bones sit and how big the volumes are, per kind (metres).
struct Build {
  // kBuilds fills these fields by position, so a field added, removed or moved here shifts the
  // numbers after it in each row.
  float modelScale;
  Vec3 body;        // body joint above the pivot
  // BuildAnimal tells a neckless kind by its null neck mesh, not by a zero here. The rabbit's head
  // offset is therefore measured from the body joint.
  Vec3 neck, head;  // neck from the body (zero: no neck), head from the neck or body
  Vec3 tail;
  Vec3 frontHip, hindHip;  // left side; the right is mirrored
  // Body height plus hip height minus both segments has to come out near zero, or the feet float
  // above the pivot or sink below it. Pronghorn front leg: 0.68 - 0.08 - 0.3 - 0.27 = 0.03. Bison
  // front leg: 1.18 - 0.3 - 0.47 - 0.39 = 0.02.
  float upperFront, upperHind, lowerFront, lowerHind;  // segment lengths
  // Body collider, in the model's units: a capsule along z, or a sphere when the length is 0.
  float bodyRadius, bodyLength;
  // Centre height, before modelScale, of both the body collider and the caution sphere.
  float bodyColliderY;
  // Taken as it stands, without modelScale: the rabbit's stays 2.8 although its model is drawn 1.5
  // times larger.
  float cautionRadius;
  float headTopY;  // the model's units
  float dustScale;
  float mass;
};
// Index by EnumAnimal value; 0 holds nothing.
const Build kBuilds[kAnimalSlots] = {
    {},
    // DwarfPronghorn: light and leggy, drawn a little larger than life.
    {1.3f, {0, 0.68f, 0}, {0, 0.1f, 0.3f}, {0, 0.3f, 0.14f}, {0, 0.08f, -0.38f}, {-0.1f, -0.08f, 0.27f},
     {-0.1f, -0.06f, -0.27f}, 0.3f, 0.3f, 0.27f, 0.29f, 0.28f, 1.0f, 0.62f, 3.5f, 1.55f, 1.0f, 1.0f},
    // Rabbit: low and round, drawn large enough to read from the camera.
    {1.5f, {0, 0.27f, 0}, {}, {0, 0.13f, 0.2f}, {0, 0.05f, -0.26f}, {-0.07f, -0.08f, 0.14f},
     {-0.1f, -0.04f, -0.12f}, 0.1f, 0.11f, 0.09f, 0.1f, 0.24f, 0, 0.26f, 2.8f, 0.84f, 0.6f, 0.5f},
    // AncientBison: massive, with its weight up front.
    {1.0f, {0, 1.18f, 0}, {0, 0.0f, 0.95f}, {0, -0.2f, 0.4f}, {0, 0.2f, -1.05f}, {-0.3f, -0.3f, 0.65f},
     {-0.3f, -0.3f, -0.7f}, 0.47f, 0.47f, 0.39f, 0.39f, 0.75f, 2.6f, 1.05f, 3.2f, 2.75f, 2.0f, 4.0f},
};

// Stretches a sphere of radius 1, so halfExtents are radii and not full sizes. The colour stays
// set on the builder afterwards; a caller that goes on with another kind of shape has to set its
// own again.
void Ellipsoid(MeshBuilder& b, Vec3 centre, Vec3 halfExtents, Color c, Vec3 euler = {}, int detail = 1) {
  b.SetColor(c);
  Under(b, Place(centre, euler, halfExtents), [&] { b.Icosphere(1.0f, detail); });
}

// A leg segment hanging from its joint, tapering from r0 to r1.
pel::Mesh Segment(float length, float r0, float r1, Color c) {
  // The profile lists radius and height from the bottom up and overshoots the joint at both ends,
  // so neighbouring segments overlap when the leg bends. With length 0.3, r0 0.055 and r1 0.035 it
  // runs from -0.3105 up to 0.022.
  MeshBuilder b;
  b.SetColor(c);
  b.Lathe({{r1 * 0.6f, -length - r1 * 0.3f}, {r1, -length}, {r0, -r0 * 0.3f}, {r0 * 0.7f, r0 * 0.4f}}, 6, false);
  return b.Build();
}

// The box is centred a fifth of its height above the foot joint and pushed forward by 0.15 of its
// length, so the toe leads the leg.
pel::Mesh Hoof(Vec3 size, Color c) {
  MeshBuilder b;
  b.SetColor(c);
  Under(b, Place({0, size.y * 0.2f, size.z * 0.15f}), [&] { b.RoundedBox(size, size.x * 0.3f, 1); });
  return b.Build();
}

// Sets no colour, since BuildAnimal gives the shadow's renderer a null material.
pel::Mesh Disc(float r) {
  MeshBuilder b;
  b.Disc(r, 8);
  return b.Build();
}

// --- DwarfPronghorn ---
pel::Mesh PronghornBody() {
  MeshBuilder b;
  b.SetJitter(0.05f, 11);
  Ellipsoid(b, {0, 0, 0}, {0.17f, 0.18f, 0.4f}, pal::kPronghornCoat);
  // The pale belly shows because it reaches just below the coat: -0.07 - 0.12 = -0.19 against
  // -0.18. The rump and chest patches stick out at the ends in the same way, to -0.43 and 0.42
  // against 0.4.
  Ellipsoid(b, {0, -0.07f, 0.02f}, {0.14f, 0.12f, 0.33f}, pal::kPronghornPale);
  Ellipsoid(b, {0, 0.02f, -0.33f}, {0.13f, 0.14f, 0.1f}, pal::kPronghornPale);  // the white rump
  Ellipsoid(b, {0, -0.03f, 0.33f}, {0.12f, 0.12f, 0.09f}, pal::kPronghornPale);  // the chest band
  return b.Build();
}
pel::Mesh PronghornNeck() {
  MeshBuilder b;
  b.SetColor(pal::kPronghornCoat);
  Under(b, Place({0, 0.15f, 0.07f}, {28, 0, 0}), [&] { b.Cylinder(0.075f, 0.36f, 6); });
  b.SetColor(pal::kPronghornPale);
  Under(b, Place({0, 0.12f, 0.13f}, {28, 0, 0}, {0.8f, 1, 0.5f}), [&] { b.Cylinder(0.07f, 0.2f, 6); });
  return b.Build();
}
pel::Mesh PronghornHead() {
  MeshBuilder b;
  b.SetColor(pal::kPronghornCoat);
  Under(b, Place({0, 0.02f, 0.08f}, {18, 0, 0}), [&] { b.RoundedBox({0.15f, 0.15f, 0.3f}, 0.05f, 1); });
  Ellipsoid(b, {0, -0.03f, 0.1f}, {0.07f, 0.05f, 0.1f}, pal::kPronghornPale, {18, 0, 0}, 0);
  Ellipsoid(b, {0, -0.04f, 0.22f}, {0.05f, 0.045f, 0.04f}, pal::kNose, {}, 0);
  for (float s : {-1.0f, 1.0f}) {
    Ellipsoid(b, {s * 0.075f, 0.05f, 0.05f}, {0.02f, 0.025f, 0.02f}, pal::kHorn, {}, 0);  // eyes
    // The eye left its own colour on the builder, so the coat has to be set again before the ear.
    b.SetColor(pal::kPronghornCoat);
    Under(b, Place({s * 0.07f, 0.08f, -0.04f}, {-10, 0, s * -40}, {1, 1, 0.5f}), [&] { b.Cone(0.04f, 0.13f, 4); });
    // A black horn with its little forward prong.
    b.SetColor(pal::kHorn);
    Under(b, Place({s * 0.035f, 0.09f, 0.0f}, {-12, 0, s * -8}), [&] {
      b.Cone(0.026f, 0.2f, 5);
      // Placed inside the horn's frame, so the prong follows the horn's lean on both sides without
      // mirroring of its own.
      Under(b, Place({0, 0.08f, 0.01f}, {70, 0, 0}), [&] { b.Cone(0.014f, 0.06f, 4); });
    });
  }
  return b.Build();
}
pel::Mesh PronghornTail() {
  MeshBuilder b;
  Ellipsoid(b, {0, 0.03f, -0.03f}, {0.05f, 0.07f, 0.04f}, pal::kPronghornPale, {-30, 0, 0}, 0);
  return b.Build();
}

// --- Rabbit ---
pel::Mesh RabbitBody() {
  MeshBuilder b;
  b.SetJitter(0.05f, 12);
  Ellipsoid(b, {0, 0, 0}, {0.17f, 0.17f, 0.24f}, pal::kRabbitCoat);
  Ellipsoid(b, {0, 0.02f, -0.1f}, {0.16f, 0.15f, 0.15f}, pal::kRabbitCoat);
  Ellipsoid(b, {0, -0.05f, 0.06f}, {0.12f, 0.11f, 0.17f}, pal::kRabbitPale);
  return b.Build();
}
pel::Mesh RabbitHead() {
  MeshBuilder b;
  Ellipsoid(b, {0, 0, 0.03f}, {0.12f, 0.115f, 0.13f}, pal::kRabbitCoat);
  Ellipsoid(b, {0, -0.04f, 0.1f}, {0.07f, 0.05f, 0.06f}, pal::kRabbitPale, {}, 0);
  Ellipsoid(b, {0, -0.01f, 0.155f}, {0.022f, 0.018f, 0.015f}, pal::kRabbitEar, {}, 0);
  for (float s : {-1.0f, 1.0f}) {
    Ellipsoid(b, {s * 0.075f, 0.03f, 0.09f}, {0.022f, 0.028f, 0.02f}, pal::kNose, {}, 0);
    // Long ears, leaning back and out, pink inside.
    Under(b, Place({s * 0.045f, 0.09f, -0.02f}, {-18, 0, s * -10}), [&] {
      Ellipsoid(b, {0, 0.15f, 0}, {0.045f, 0.16f, 0.022f}, pal::kRabbitCoat);
      // Shifted forward so the pink shows in front only: it reaches 0.012 + 0.014 = 0.026 against
      // the ear's 0.022, while its back at -0.002 stays inside the fur.
      Ellipsoid(b, {0, 0.15f, 0.012f}, {0.028f, 0.13f, 0.014f}, pal::kRabbitEar, {}, 0);
    });
  }
  return b.Build();
}
pel::Mesh RabbitTail() {
  MeshBuilder b;
  Ellipsoid(b, {0, 0, -0.02f}, {0.07f, 0.07f, 0.06f}, pal::kRabbitPale);
  return b.Build();
}

// --- AncientBison ---
pel::Mesh BisonBody() {
  MeshBuilder b;
  b.SetJitter(0.06f, 13);
  Ellipsoid(b, {0, 0, 0}, {0.55f, 0.52f, 1.0f}, pal::kBisonCoat);
  Ellipsoid(b, {0, -0.02f, -0.6f}, {0.5f, 0.48f, 0.52f}, pal::kBisonCoat);
  // Jitter holds until it is set again, so the smoother coat has to be added before this and the
  // rougher mane after it.
  b.SetJitter(0.12f, 14);
  Ellipsoid(b, {0, 0.32f, 0.45f}, {0.6f, 0.58f, 0.7f}, pal::kBisonMane);  // the hump
  Ellipsoid(b, {0, -0.22f, 0.72f}, {0.46f, 0.5f, 0.38f}, pal::kBisonMane);
  // k % 2 picks the side and the whole-number k / 2 the row, giving three pairs that step down and
  // back: k = 0 sits at height 0.45 and z 0.75, k = 5 at 0.29 and 0.15.
  for (int k = 0; k < 6; ++k)  // shaggy tufts along the hump
    Ellipsoid(b, {(k % 2 ? 0.3f : -0.3f), 0.45f - 0.08f * (k / 2), 0.75f - 0.3f * (k / 2)}, Vec3{0.2f, 0.2f, 0.2f},
              Shade(pal::kBisonMane, 0.9f + 0.05f * k), {0, k * 30.0f, 0}, 0);
  return b.Build();
}
pel::Mesh BisonNeck() {
  MeshBuilder b;
  b.SetJitter(0.12f, 15);
  Ellipsoid(b, {0, -0.05f, 0.15f}, {0.44f, 0.46f, 0.4f}, pal::kBisonMane);
  return b.Build();
}
pel::Mesh BisonHead() {
  MeshBuilder b;
  b.SetJitter(0.08f, 16);
  b.SetColor(pal::kBisonMane);
  Under(b, Place({0, -0.05f, 0.12f}, {25, 0, 0}), [&] { b.RoundedBox({0.52f, 0.56f, 0.5f}, 0.14f, 1); });
  b.SetColor(Shade(pal::kBisonCoat, 1.1f));
  Under(b, Place({0, -0.3f, 0.36f}, {25, 0, 0}), [&] { b.RoundedBox({0.36f, 0.3f, 0.28f}, 0.09f, 1); });
  b.SetJitter(0);
  Ellipsoid(b, {0, -0.34f, 0.5f}, {0.12f, 0.08f, 0.06f}, pal::kNose, {}, 0);
  b.SetColor(pal::kBisonMane);
  // A turn of 190 degrees points the cone down and slightly back.
  Under(b, Place({0, -0.42f, 0.2f}, {190, 0, 0}), [&] { b.Cone(0.15f, 0.35f, 5); });  // the beard
  for (float s : {-1.0f, 1.0f}) {
    Ellipsoid(b, {s * 0.22f, -0.02f, 0.33f}, {0.035f, 0.035f, 0.03f}, pal::kHorn, {}, 0);
    // Horns: out to the side, then up.
    b.SetColor(pal::kBisonHorn);
    Under(b, Place({s * 0.26f, 0.12f, 0.1f}, {0, 0, s * -80}), [&] {
      b.Cylinder(0.08f, 0.22f, 6);
      // The turns add up: -80 lays the base out sideways, and 65 back leaves the tip at -15
      // degrees, almost upright.
      Under(b, Place({0, 0.1f, 0}, {0, 0, s * 65}), [&] { b.Cone(0.075f, 0.34f, 6); });
    });
  }
  return b.Build();
}
pel::Mesh BisonTail() {
  MeshBuilder b;
  b.SetColor(pal::kBisonCoat);
  Under(b, Place({0, -0.25f, -0.06f}, {-12, 0, 0}), [&] { b.Cylinder(0.04f, 0.55f, 5); });
  Ellipsoid(b, {0, -0.55f, -0.12f}, {0.08f, 0.14f, 0.08f}, pal::kBisonMane, {}, 0);
  return b.Build();
}
// These heights are fixed, unlike those of Segment. A change to the bison's upperFront (0.47) in
// kBuilds moves the knee but not this mesh, so the profile has to be changed with it.
pel::Mesh BisonUpper() {
  MeshBuilder b;
  b.SetJitter(0.1f, 17);
  b.SetColor(pal::kBisonMane);
  b.Lathe({{0.09f, -0.5f}, {0.13f, -0.35f}, {0.18f, -0.1f}, {0.16f, 0.08f}}, 6, false);
  return b.Build();
}

// A null mesh adds no renderer and gives null back, so check the result before using it if the
// mesh may be missing.
pel::MeshRenderer* Show(pel::GameObject* o, const pel::Mesh* mesh, pel::Material* m) {
  if (!mesh) return nullptr;
  auto* r = o->AddComponent<pel::MeshRenderer>();
  r->mesh = mesh;
  r->materials = {m};
  return r;
}

// `at` is relative to the parent joint, so moving a joint carries along whatever hangs from it.
pel::Transform* Bone(pel::GameObject* parent, const std::string& name, Vec3 at) {
  pel::GameObject* o = parent->scene().CreateObject(name, parent);
  o->transform.localPosition = at;
  return &o->transform;
}

// Flips x alone: the bison's left front hip {-0.3, -0.3, 0.65} becomes {0.3, -0.3, 0.65} on the
// right.
Vec3 Mirror(Vec3 v, bool right) { return right ? Vec3{-v.x, v.y, v.z} : v; }

}  // namespace

const char* AnimalName(int kind) {
  switch (kind) {
    case kDwarfPronghorn: return "DwarfPronghorn";
    case kRabbit: return "Rabbit";
    case kAncientBison: return "AncientBison";
    default: return "Nothing";
  }
}

// Each call adds a new set of meshes to `a`, so share one kit between animals. The kit keeps a
// bare pointer to `a`, which has to outlive it. Slot 0 and the rabbit's neck stay null.
std::shared_ptr<AnimalKit> MakeAnimalKit(WorldAssets& a) {
  auto kit = std::make_shared<AnimalKit>();
  kit->assets = &a;
  AnimalKit::Kind& p = kit->kinds[kDwarfPronghorn];
  const Build& pb = kBuilds[kDwarfPronghorn];
  p.body = a.AddMesh(PronghornBody());
  p.neck = a.AddMesh(PronghornNeck());
  p.head = a.AddMesh(PronghornHead());
  p.tail = a.AddMesh(PronghornTail());
  p.upperFront = a.AddMesh(Segment(pb.upperFront, 0.055f, 0.035f, pal::kPronghornCoat));
  p.upperHind = a.AddMesh(Segment(pb.upperHind, 0.08f, 0.04f, pal::kPronghornCoat));
  p.lower = a.AddMesh(Segment(pb.lowerFront, 0.032f, 0.025f, pal::kPronghornPale));
  p.hindLower = a.AddMesh(Segment(pb.lowerHind, 0.035f, 0.025f, pal::kPronghornPale));
  p.foot = p.hindFoot = a.AddMesh(Hoof({0.05f, 0.05f, 0.07f}, pal::kHorn));
  // In model units, as the shadow hangs under the scaled Model: 0.42 * 1.3 gives a radius of about
  // 0.55 in the world.
  p.shadow = a.AddMesh(Disc(0.42f));

  AnimalKit::Kind& r = kit->kinds[kRabbit];
  const Build& rb = kBuilds[kRabbit];
  r.body = a.AddMesh(RabbitBody());
  r.head = a.AddMesh(RabbitHead());
  r.tail = a.AddMesh(RabbitTail());
  r.upperFront = a.AddMesh(Segment(rb.upperFront, 0.035f, 0.028f, pal::kRabbitCoat));
  r.upperHind = a.AddMesh(Segment(rb.upperHind, 0.085f, 0.04f, pal::kRabbitCoat));
  r.lower = a.AddMesh(Segment(rb.lowerFront, 0.026f, 0.024f, pal::kRabbitPale));
  r.hindLower = a.AddMesh(Segment(rb.lowerHind, 0.035f, 0.03f, pal::kRabbitCoat));
  r.foot = a.AddMesh(Hoof({0.05f, 0.035f, 0.07f}, pal::kRabbitPale));
  r.hindFoot = a.AddMesh(Hoof({0.06f, 0.04f, 0.17f}, pal::kRabbitPale));
  r.shadow = a.AddMesh(Disc(0.26f));

  AnimalKit::Kind& s = kit->kinds[kAncientBison];
  const Build& sb = kBuilds[kAncientBison];
  s.body = a.AddMesh(BisonBody());
  s.neck = a.AddMesh(BisonNeck());
  s.head = a.AddMesh(BisonHead());
  s.tail = a.AddMesh(BisonTail());
  s.upperFront = a.AddMesh(BisonUpper());
  s.upperHind = a.AddMesh(Segment(sb.upperHind, 0.17f, 0.1f, pal::kBisonCoat));
  // One mesh serves front and hind because lowerFront and lowerHind are both 0.39 for the bison.
  // If they ever differ, each needs its own segment.
  s.lower = s.hindLower = a.AddMesh(Segment(sb.lowerFront, 0.09f, 0.075f, pal::kBisonCoat));
  s.foot = s.hindFoot = a.AddMesh(Hoof({0.15f, 0.1f, 0.18f}, pal::kNose));
  s.shadow = a.AddMesh(Disc(1.05f));
  return kit;
}

// The root itself is not scaled, only its Model child is. Whatever is attached straight to the
// root therefore has to multiply model measures by modelScale itself. `kind` indexes both tables
// unchecked and has to be one that MakeAnimalKit filled.
AnimalParts BuildAnimal(pel::GameObject* root, int kind, const AnimalKit& kit) {
  pel::Scene& scene = root->scene();
  const Build& shape = kBuilds[kind];
  const AnimalKit::Kind& mesh = kit.kinds[kind];
  pel::Material* skin = kit.assets->vertexColour;
  AnimalParts p;
  p.root = root;
  root->layer = kLayerAnimal;

  pel::GameObject* model = scene.CreateObject("Model", root);
  model->transform.localScale = Vec3::One() * shape.modelScale;
  pel::QuadrupedRig& rig = p.rig;
  rig.root = &model->transform;
  rig.body = Bone(model, "Body", shape.body);
  Show(&rig.body->gameObject(), mesh.body, skin);
  pel::GameObject* headParent = &rig.body->gameObject();
  // Without a neck mesh rig.neck is left unset and the head hangs straight from the body.
  if (mesh.neck) {
    rig.neck = Bone(headParent, "Neck", shape.neck);
    Show(&rig.neck->gameObject(), mesh.neck, skin);
    headParent = &rig.neck->gameObject();
  }
  rig.head = Bone(headParent, "Head", shape.head);
  Show(&rig.head->gameObject(), mesh.head, skin);
  rig.tail = Bone(&rig.body->gameObject(), "Tail", shape.tail);
  Show(&rig.tail->gameObject(), mesh.tail, skin);
  const char* legNames[pel::kQuadLegCount] = {"FrontLeft", "FrontRight", "HindLeft", "HindRight"};
  // legNames has to follow the engine's leg order, and the test for `hind` relies on both hind
  // legs coming after the front ones.
  for (int l = 0; l < pel::kQuadLegCount; ++l) {
    bool hind = l >= pel::kHindLeft, right = l == pel::kFrontRight || l == pel::kHindRight;
    pel::QuadrupedRig::Leg& leg = rig.legs[l];
    std::string n = legNames[l];
    leg.upper = Bone(&rig.body->gameObject(), n + "Upper", Mirror(hind ? shape.hindHip : shape.frontHip, right));
    // The joint hangs at the end of the segment above it, so the knee meets the upper mesh.
    leg.lower = Bone(&leg.upper->gameObject(), n + "Lower", {0, -(hind ? shape.upperHind : shape.upperFront), 0});
    leg.foot = Bone(&leg.lower->gameObject(), n + "Foot", {0, -(hind ? shape.lowerHind : shape.lowerFront), 0});
    Show(&leg.upper->gameObject(), hind ? mesh.upperHind : mesh.upperFront, skin);
    Show(&leg.lower->gameObject(), hind ? mesh.hindLower : mesh.lower, skin);
    Show(&leg.foot->gameObject(), hind ? mesh.hindFoot : mesh.foot, skin);
  }
  pel::GameObject* shadow = scene.CreateObject("Shadow", model);
  // The result is used at once, so each kind built here needs a shadow mesh.
  Show(shadow, mesh.shadow, nullptr)->castShadow = true;

  pel::GameObject* top = scene.CreateObject("Pos頭上", root);
  const float k = shape.modelScale;
  top->transform.localPosition = {0, shape.headTopY * k, 0};
  p.headTop = &top->transform;

  p.rigidbody = root->AddComponent<pel::Rigidbody>();
  p.rigidbody->mass = shape.mass;
  p.body = root->AddComponent<pel::Collider>();
  Vec3 centre{0, shape.bodyColliderY * k, 0};
  // A pronghorn gets a capsule of radius 0.28 * 1.3 = 0.364 and length 1.3 at height 0.806; the
  // rabbit, with length 0, a sphere of radius 0.36 at height 0.39.
  if (shape.bodyLength > 0) p.body->SetCapsule(shape.bodyRadius * k, shape.bodyLength * k, centre, 2);
  else p.body->SetSphere(shape.bodyRadius * k, centre);
  // A child object of its own, because the layer belongs to the object and the root is already on
  // the animal layer.
  p.cautionObject = scene.CreateObject("ColliderCaution", root);
  p.cautionObject->layer = kLayerTouchCaution;
  p.caution = p.cautionObject->AddComponent<pel::Collider>();
  p.caution->SetSphere(shape.cautionRadius, centre).SetTrigger();

  pel::GameObject* dust = scene.CreateObject("ParticleDash", root);
  // Behind the middle by 0.3 of the scaled body length: 0.39 for the pronghorn, and 0 for the
  // rabbit, whose length is 0.
  dust->transform.localPosition = {0, 0.05f, -shape.bodyLength * k * 0.3f};
  p.dust = dust->AddComponent<pel::ParticleSystemComponent>();
  DustLook(p.dust->system.settings, shape.dustScale);

  p.animator = root->AddComponent<pel::Animator>();
  p.poser = root->AddComponent<pel::QuadrupedPoser>();
  // Comes after the bones and the animator exist, since it is handed both.
  p.poser->Bind(rig, *p.animator);
  // Takes the rig back from the poser, so the returned parts match what the poser holds after
  // Bind.
  p.rig = p.poser->rig;
  return p;
}

}  // namespace scene
