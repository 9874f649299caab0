/*
 * Builds a villager from separate rigid meshes hung on a tree of bones. MakeVillagerKit makes the
 * meshes and hair material lists once, and BuildVillager then creates the objects, renderers,
 * colliders and animation components for one villager at a time. Each body mesh is modelled with
 * its bone's joint as the origin, so the joint constants and the mesh functions have to change
 * together. The slot numbers set while modelling are positions in the material list the renderer
 * receives, and the skin in the shirt's slot 0 is carried to the face and limbs by the SlotMirror.
 */
#include "scene/world/villager_model.h"

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/anim/ik_rig.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "scene/world/hair_styles.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/particle_looks.h"
#include "scene/world/physics_layers.h"
#include "scene/world/slot_mirror.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::GameObject;
using pel::MeshBuilder;
using pel::Vec3;

namespace {

// Joints, each relative to its parent bone (metres).
constexpr Vec3 kHips{0, 0.46f, 0};
constexpr Vec3 kSpine{0, 0.07f, 0};
constexpr Vec3 kNeck{0, 0.44f, 0};
constexpr float kShoulderX = 0.24f, kShoulderY = 0.33f;
// The shoulder stands at 0.46 + 0.07 + 0.33 = 0.86 and the arm is 0.5 long. The hands-up points
// lie about 0.47 from it, so there is little room to shorten the arm before they fall out of
// reach.
constexpr float kUpperArm = 0.26f, kForearm = 0.24f;
constexpr float kHipX = 0.095f, kHipY = -0.03f;
// Down the leg, 0.46 - 0.03 - 0.2 - 0.19 leaves the ankle 0.04 above the ground. A longer thigh or
// shin needs kHips raised by the same amount, or the boots sink.
constexpr float kThigh = 0.2f, kShin = 0.19f;
// Volumes.
constexpr float kBodyRadius = 0.3f, kBodyHeight = 1.4f;
constexpr float kHitRadius = 0.5f;
// Set forward of the body: with radius 0.5 the sphere covers z from -0.2 to 0.8 and heights from
// 0.1 to 1.1.
constexpr Vec3 kHitCentre{0, 0.6f, 0.3f};
constexpr float kShadowRadius = 0.34f;
constexpr Vec3 kDustAt{0, 0.05f, -0.12f};

// The slots must match the {skinMarker, eyes, cheek} list in BuildVillager. Vertex colours are
// white so that each material shows its own colour untinted.
pel::Mesh FaceMesh() {
  MeshBuilder b;
  b.SetSlot(0).SetColor({1, 1, 1, 1});  // skin
  Under(b, Place({0, kHeadCentreY, kHeadCentreZ}), [&] { b.Icosphere(kHeadRadius, 1); });
  Under(b, Place({0, kHeadCentreY - 0.04f, kHeadCentreZ + kHeadRadius - 0.01f}), [&] { b.Icosphere(0.045f, 0); });
  b.SetSlot(1).SetColor({1, 1, 1, 1});  // eyes and mouth
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * 0.085f, kHeadCentreY + 0.025f, kHeadCentreZ + 0.205f}, {0, side * 12, 0}, {1, 1.5f, 0.6f}),
          [&] { b.Icosphere(0.032f, 0); });
  Under(b, Place({0, kHeadCentreY - 0.1f, kHeadCentreZ + 0.2f}, {-20, 0, 0}), [&] { b.Box({0.08f, 0.018f, 0.03f}); });
  b.SetSlot(2).SetColor({1, 1, 1, 1});  // cheeks, a fixed blush
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * 0.14f, kHeadCentreY - 0.045f, kHeadCentreZ + 0.17f}, {0, side * 35, 0}, {1, 0.6f, 0.35f}),
          [&] { b.Icosphere(0.04f, 0); });
  return b.Build();
}

// Slot 0 skin (the bare right shoulder and the neck), slot 1 the tunic.
pel::Mesh ShirtMesh() {
  MeshBuilder b;
  b.SetSlot(0).SetColor({1, 1, 1, 1});
  Under(b, Place({0, 0.43f, 0}), [&] { b.Cylinder(0.075f, 0.12f, 7); });
  // The bare right shoulder, rounding out of the tunic's neckline.
  Under(b, Place({0.12f, 0.31f, 0}, {0, 0, -10}, {1, 0.8f, 0.85f}), [&] { b.Icosphere(0.125f, 1); });
  b.SetSlot(1).SetColor({1, 1, 1, 1});
  Under(b, Place({0, 0, 0}, {}, {1, 1, 0.78f}),
        [&] { b.Lathe({{0.205f, -0.07f}, {0.235f, 0.04f}, {0.225f, 0.2f}, {0.2f, 0.3f}, {0.1f, 0.36f}}, 8, false); });
  // The strap over the left shoulder.
  Under(b, Place({-0.12f, 0.3f, 0}, {0, 0, 28}), [&] { b.Box({0.1f, 0.26f, 0.33f}); });
  // A jagged hem of cut hide.
  for (int k = 0; k < 9; ++k) {
    // Nine cones at 40 degrees close the circle. The 0.2 by 0.16 ellipse follows the tunic's
    // flattened edge (0.205 * 0.78 is 0.16), and the half turn about x points the tips down.
    float a = k * 40.0f * pel::kDeg2Rad;
    Under(b, Place({std::sin(a) * 0.2f, -0.05f, std::cos(a) * 0.16f}, {180, k * 40.0f, 0}), [&] { b.Cone(0.06f, 0.09f, 3); });
  }
  return b.Build();
}

// Slot 0 the shorts, slot 1 skin (the tops of the legs below them).
pel::Mesh ShortsMesh() {
  MeshBuilder b;
  b.SetSlot(0).SetColor({1, 1, 1, 1});
  Under(b, Place({0, -0.02f, 0}, {}, {1, 1, 0.8f}), [&] { b.Cylinder(0.2f, 0.17f, 8); });
  // Shaded white makes the waistband a darker tone of whatever material fills slot 0. The colour
  // stays set until changed, which is why slot 1 returns to white below.
  b.SetColor(Shade(pel::Color{1, 1, 1, 1}, 0.78f));
  Under(b, Place({0, 0.055f, 0}, {}, {1, 1, 0.8f}), [&] { b.Cylinder(0.205f, 0.04f, 8); });
  b.SetSlot(1).SetColor({1, 1, 1, 1});
  for (float side : {-1.0f, 1.0f})
    Under(b, Place({side * kHipX, -0.11f, 0}), [&] { b.Cylinder(0.075f, 0.05f, 6); });
  return b.Build();
}

// A limb segment hanging from its joint: length metres down -y.
pel::Mesh LimbMesh(float radius, float length) {
  MeshBuilder b;
  b.SetSlot(0).SetColor({1, 1, 1, 1});
  // The capsule gets 1.2 radii more than the bone's length, shared between both ends, so
  // neighbouring segments overlap and a bent joint shows no gap.
  Under(b, Place({0, -length * 0.5f, 0}), [&] { b.Capsule(radius, length + radius * 1.2f, 6, 1, false); });
  return b.Build();
}

pel::Mesh HandMesh() {
  MeshBuilder b;
  b.SetSlot(0).SetColor({1, 1, 1, 1});
  Under(b, Place({0, -0.055f, 0}, {}, {0.9f, 1.1f, 0.8f}), [&] { b.Icosphere(0.07f, 0); });
  Under(b, Place({0, -0.04f, 0.05f}), [&] { b.Icosphere(0.03f, 0); });
  return b.Build();
}

// A wrapped fur boot; its sole is at the ground when the legs stand straight.
pel::Mesh FootMesh() {
  MeshBuilder b;
  b.SetSlot(0).SetColor(pal::kBoots);
  // The box reaches 0.05 below the ankle (0.005 plus half of 0.09), which matches the ankle's 0.04
  // above the ground to within a centimetre.
  Under(b, Place({0, -0.005f, 0.04f}), [&] { b.RoundedBox({0.13f, 0.09f, 0.21f}, 0.035f, 1); });
  b.SetColor(Shade(pal::kBoots, 1.2f));
  Under(b, Place({0, 0.05f, 0.0f}), [&] { b.Cylinder(0.078f, 0.05f, 7); });
  return b.Build();
}

pel::Mesh ShadowDisc() {
  MeshBuilder b;
  b.Disc(kShadowRadius, 8);
  return b.Build();
}

// Entry n of the list dresses slot n of the mesh. The list is taken by value, so each renderer has
// its own, and swapping a material on one villager leaves the kit and the others as they were. The
// mesh stays shared.
pel::MeshRenderer* AddRenderer(GameObject* o, const pel::Mesh* mesh, std::vector<pel::Material*> slots) {
  auto* r = o->AddComponent<pel::MeshRenderer>();
  r->mesh = mesh;
  r->materials = std::move(slots);
  return r;
}

// The position is relative to the parent joint, so bones are made from the hips outwards. No
// rotation is set: at rest the limbs hang straight down -y, the way LimbMesh models them.
pel::Transform* Bone(GameObject* parent, const char* name, Vec3 at) {
  GameObject* o = parent->scene().CreateObject(name, parent);
  o->transform.localPosition = at;
  return &o->transform;
}

}  // namespace

// The kit holds plain pointers into the assets and does not keep them alive; whoever stores the
// kit must hold the assets as well.
std::shared_ptr<VillagerKit> MakeVillagerKit(WorldAssets& a) {
  auto kit = std::make_shared<VillagerKit>();
  kit->assets = &a;
  kit->face = a.AddMesh(FaceMesh());
  kit->shirt = a.AddMesh(ShirtMesh());
  kit->shorts = a.AddMesh(ShortsMesh());
  kit->upperArm = a.AddMesh(LimbMesh(0.066f, kUpperArm));
  kit->forearm = a.AddMesh(LimbMesh(0.06f, kForearm));
  kit->hand = a.AddMesh(HandMesh());
  kit->thigh = a.AddMesh(LimbMesh(0.078f, kThigh));
  kit->shin = a.AddMesh(LimbMesh(0.07f, kShin));
  kit->foot = a.AddMesh(FootMesh());
  kit->shadow = a.AddMesh(ShadowDisc());
  auto styles = BuildHairStyles();
  for (int i = 0; i < kHairStyleCount; ++i) {
    // Only the mesh is moved out, so the name and slots of the same style can still be read below.
    // The name is kept as a plain pointer and has to outlive the local styles.
    kit->hair[i] = a.AddMesh(std::move(styles[i].mesh));
    kit->hairNames[i] = styles[i].name;
    for (HairSlot s : styles[i].slots) {
      // A slot that is none of Hair, Skin or Bone gets the feather material.
      pel::Material* m = s == HairSlot::Hair ? a.hairMarker
                         : s == HairSlot::Skin ? a.skinMarker
                         : s == HairSlot::Bone ? a.bone
                                               : a.feather;
      kit->hairSlots[i].push_back(m);
    }
  }
  return kit;
}

// Adds a full set of children and components on each call, so it should run once for a given root.
// The result holds pointers to scene objects and components, not to itself, and can be copied
// freely.
UnitParts BuildVillager(GameObject* root, const VillagerKit& kit) {
  pel::Scene& scene = root->scene();
  WorldAssets& a = *kit.assets;
  UnitParts p;
  p.root = root;
  root->layer = kLayerUnit;

  GameObject* model = scene.CreateObject("Model", root);
  // A reference into the result, so filling in bones here fills p.rig.
  pel::HumanoidRig& rig = p.rig;
  rig.root = &model->transform;
  rig.hips = Bone(model, "Hips", kHips);
  rig.spine = Bone(&rig.hips->gameObject(), "Spine", kSpine);
  rig.head = Bone(&rig.spine->gameObject(), "Head", kNeck);
  p.shorts = AddRenderer(&rig.hips->gameObject(), kit.shorts, {a.shorts, a.skinMarker});
  p.shirt = AddRenderer(&rig.spine->gameObject(), kit.shirt, {a.skinMarker, a.shirt[0]});
  auto* face = AddRenderer(&rig.head->gameObject(), kit.face, {a.skinMarker, a.eyes, a.cheek});
  for (int i = 0; i < kHairStyleCount; ++i) {
    GameObject* h = scene.CreateObject(std::string("Hair") + std::to_string(i), &rig.head->gameObject());
    p.hair[i] = AddRenderer(h, kit.hair[i], kit.hairSlots[i]);
  }

  // The shirt's slot 0 is the one source of skin. The shorts' slot 1 and the skin slots of the
  // hair are not among the targets, so a change of skin has to be set on them separately.
  auto* mirror = root->AddComponent<SlotMirror>();
  mirror->source = p.shirt;
  mirror->sourceSlot = 0;
  mirror->targets.push_back({face, 0});
  for (pel::Side side : {pel::Side::Left, pel::Side::Right}) {
    // The villager faces +z, with its left at -x and its right at +x.
    float x = side == pel::Side::Left ? -1.0f : 1.0f;
    const char* sideName = side == pel::Side::Left ? "L" : "R";
    auto name = [&](const char* part) { return std::string(part) + "." + sideName; };
    pel::HumanoidRig::Arm& arm = rig.arm(side);
    arm.upperArm = Bone(&rig.spine->gameObject(), name("UpperArm").c_str(), {x * kShoulderX, kShoulderY, 0});
    arm.forearm = Bone(&arm.upperArm->gameObject(), name("Forearm").c_str(), {0, -kUpperArm, 0});
    arm.hand = Bone(&arm.forearm->gameObject(), name("Hand").c_str(), {0, -kForearm, 0});
    pel::HumanoidRig::Leg& leg = rig.legs[static_cast<int>(side)];
    leg.thigh = Bone(&rig.hips->gameObject(), name("Thigh").c_str(), {x * kHipX, kHipY, 0});
    leg.shin = Bone(&leg.thigh->gameObject(), name("Shin").c_str(), {0, -kThigh, 0});
    leg.foot = Bone(&leg.shin->gameObject(), name("Foot").c_str(), {0, -kShin, 0});
    const std::pair<pel::Transform*, const pel::Mesh*> skinParts[] = {
        {arm.upperArm, kit.upperArm}, {arm.forearm, kit.forearm}, {arm.hand, kit.hand},
        {leg.thigh, kit.thigh},       {leg.shin, kit.shin}};
    for (const auto& [bone, mesh] : skinParts)
      mirror->targets.push_back({AddRenderer(&bone->gameObject(), mesh, {a.skinMarker}), 0});
    // The boots stay out of the mirror: their colour is in the vertices and the white material
    // shows it unchanged.
    AddRenderer(&leg.foot->gameObject(), kit.foot, {a.vertexColour});
  }

  // Hung from the model and not from a bone, so a bending limb does not carry it along. Its
  // material slot is left empty since the disc is there just to cast a shadow.
  GameObject* shadow = scene.CreateObject("Shadow", model);
  auto* sr = AddRenderer(shadow, kit.shadow, {nullptr});
  sr->castShadow = true;

  // These points hang from the root, so they keep their heights above the feet whatever pose the
  // bones take.
  auto point = [&](const char* name, Vec3 at, Vec3 euler = {}) {
    GameObject* o = scene.CreateObject(name, root);
    o->transform.localPosition = at;
    o->transform.SetLocalEulerAngles(euler);
    return &o->transform;
  };
  p.headTop = point("Pos頭上", {0, kUnitHeadTopY, 0});
  // Hands turned over, so a hand put on the point reaches upwards.
  p.handsUpRight = point("PosHandsUpRight", {kUnitHandsUpX, kUnitHandsUpY, 0.08f}, {180, 0, 0});
  p.handsUpLeft = point("PosHandsUpLeft", {-kUnitHandsUpX, kUnitHandsUpY, 0.08f}, {180, 0, 0});

  p.rigidbody = root->AddComponent<pel::Rigidbody>();
  p.body = root->AddComponent<pel::Collider>();
  // A centre at half the height puts the lower end of the capsule at the feet.
  p.body->SetCapsule(kBodyRadius, kBodyHeight, {0, kBodyHeight * 0.5f, 0});
  // The layer belongs to the object, not to the collider, so the hit trigger needs a child of its
  // own while the root stays on kLayerUnit.
  p.hitObject = scene.CreateObject("ColliderHit", root);
  p.hitObject->layer = kLayerTouchHit;
  p.hit = p.hitObject->AddComponent<pel::Collider>();
  p.hit->SetSphere(kHitRadius, kHitCentre).SetTrigger();

  GameObject* dust = scene.CreateObject("ParticleDash", root);
  dust->transform.localPosition = kDustAt;
  p.dust = dust->AddComponent<pel::ParticleSystemComponent>();
  DustLook(p.dust->system.settings, 1.0f);

  p.animator = root->AddComponent<pel::Animator>();
  p.poser = root->AddComponent<pel::HumanoidPoser>();
  // The order matters: the poser binds to the rig and animator, its own rig then replaces p.rig,
  // and the IK binds to that, so poser, IK and caller all work from the same rig.
  p.poser->Bind(rig, *p.animator);
  p.rig = p.poser->rig;
  p.ik = root->AddComponent<pel::IKRig>();
  p.ik->Bind(p.rig);
  // Runs last, once all targets are listed, so that face and limbs start with the shirt's skin.
  mirror->Apply();
  return p;
}

}  // namespace scene
