/*
 * Sets up the meat and effect templates, and the markers that lie on the ground during a hunt. A
 * template is described by a setup function that fills in an object, so whatever that function
 * captures must stay valid for as long as copies can be made. The templates go under the caller's
 * holder, while the markers get a parent of their own and are switched off one by one. The
 * returned struct holds plain pointers to these objects and components.
 */
#include "scene/world/items_and_markers.h"

#include "engine/gfx/components/line_renderer.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "scene/world/mesh_kit.h"
#include "scene/world/particle_looks.h"
#include "scene/world/villager_model.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::MeshBuilder;
using pel::Vec3;

namespace {

// The meat is carried overhead: its model sits above the carrier's origin,
// with the bone's ends where the raised hands hold it.
constexpr float kMeatBoneY = kUnitHandsUpY + 0.16f;
constexpr float kMarkerLift = 0.04f;        // off the ground, metres
constexpr float kSelectionSize = 1.35f;
constexpr float kLockOnSize = 2.1f;
constexpr float kLineWidth = 0.025f;     // what the game sets
constexpr float kLineWidthScale = 4;        // the game's hair-thin line, made readable on a phone
// Higher than kMarkerLift, so the line passes above the rings instead of lying in the same plane.
constexpr float kLineLift = 0.06f;

pel::Mesh MeatMesh() {
  MeshBuilder b;
  b.SetColor(pal::kBone);
  // The roll lays the bone along x with its ends at 0.4 on either side; the paired knobs below sit
  // at 0.41 to cap them.
  Under(b, Place({0, kMeatBoneY, 0.04f}, {0, 0, 90}), [&] { b.Cylinder(0.035f, 0.8f, 6); });
  for (float s : {-1.0f, 1.0f})
    for (float z : {-0.03f, 0.03f}) Under(b, Place({s * 0.41f, kMeatBoneY, 0.04f + z}), [&] { b.Icosphere(0.05f, 0); });
  // Set after the bone is drawn, so only the flesh and fat become uneven.
  b.SetJitter(0.08f, 3);
  b.SetColor(pal::kMeat);
  // The scale acts before the roll, so the stretch of 1.45 runs along the bone. The flesh reaches
  // about 0.25 to each side and leaves the ends bare for the hands.
  Under(b, Place({0, kMeatBoneY + 0.1f, 0.04f}, {0, 0, 90}, {1, 1.45f, 1}), [&] { b.Icosphere(0.17f, 1); });
  b.SetColor(pal::kMeatCooked);
  Under(b, Place({0.06f, kMeatBoneY + 0.17f, 0.06f}, {0, 20, 90}, {0.9f, 1.2f, 0.9f}), [&] { b.Icosphere(0.12f, 1); });
  b.SetColor(pal::kFat);
  Under(b, Place({-0.16f, kMeatBoneY + 0.13f, 0.04f}, {0, 0, 90}), [&] { b.Cylinder(0.13f, 0.05f, 7); });
  return b.Build();
}

// The look is a plain function pointer captured by value, so the setup depends on nothing local.
// It fills the particle system, and playOnAwake lets a copy start without a further call.
pel::GameObject* EffectTemplate(pel::Scene& scene, pel::GameObject* holder, const char* name,
                                void (*look)(pel::ParticleSystem&)) {
  return scene.CreateTemplate(name, holder, [look](pel::GameObject* o) {
    auto* p = o->AddComponent<pel::ParticleSystemComponent>();
    look(p->system);
    p->playOnAwake = true;
  });
}

pel::SpriteImage Ring(pel::Color c, float stroke) {
  pel::SpriteImage s;
  s.shape = pel::SpriteShape::Ring;
  s.color = c;
  s.strokeWidth = stroke;
  return s;
}

// Lays a square sprite flat on the ground. The lift is in the sprite's offset, so the object
// itself can be put exactly at the point it marks.
pel::SpriteRenderer* GroundSprite(pel::GameObject* o, const pel::SpriteImage& image, float size) {
  auto* s = o->AddComponent<pel::SpriteRenderer>();
  s->sprite = image;
  s->size = {size, size};
  s->facing = pel::SpriteFacing::Up;
  s->offset = {0, kMarkerLift, 0};
  return s;
}

}  // namespace

ItemsAndMarkers BuildItemsAndMarkers(pel::Scene& scene, const std::shared_ptr<WorldAssets>& assets,
                                     pel::GameObject* templates,
                                     const std::function<void(pel::GameObject*, pel::SpriteRenderer*)>& lockOnWiring) {
  ItemsAndMarkers m;
  const pel::Mesh* meat = assets->AddMesh(MeatMesh());
  pel::Material* colours = assets->vertexColour;
  // The setup function captures raw pointers to the mesh and material. Holding the shared pointer
  // beside them keeps the assets alive as long as the template can still be copied.
  std::shared_ptr<WorldAssets> keep = assets;
  m.meatTemplate = scene.CreateTemplate("Meat", templates, [meat, colours, keep](pel::GameObject* o) {
    pel::GameObject* model = o->scene().CreateObject("MeatModel", o);
    auto* r = model->AddComponent<pel::MeshRenderer>();
    r->mesh = meat;
    r->materials = {colours};
  });
  m.effectUp = EffectTemplate(scene, templates, "EffectUp", EffectUpLook);
  m.effectHit = EffectTemplate(scene, templates, "EffectHit", EffectHitLook);
  m.effectBuild = EffectTemplate(scene, templates, "EffectBuild", EffectBuildLook);

  m.markers = scene.CreateObject("Markers");
  m.selectionRing = scene.CreateObject("FollowSelectUnit", m.markers);
  m.selectionSprite = GroundSprite(m.selectionRing, Ring(pal::kSelect, 0.24f), kSelectionSize);
  // As a child of the ring, the glow is hidden and shown with it.
  pel::GameObject* glow = scene.CreateObject("Glow", m.selectionRing);
  pel::SpriteImage disc;
  disc.shape = pel::SpriteShape::Disc;
  disc.color = Alpha(pal::kSelect, 0.35f);
  GroundSprite(glow, disc, kSelectionSize * 0.95f);
  m.selectionRing->SetActive(false);

  pel::SpriteImage lock = Ring(pal::kLockOn, 0.2f);
  // Carries the sprite out of the setup function, which has no return value. It is shared because
  // the function outlives this call and writes to it again for later copies.
  auto lastSprite = std::make_shared<pel::SpriteRenderer*>(nullptr);
  auto wire = lockOnWiring;
  m.lockOn = scene.CreateTemplate("FollowLockAnimal", m.markers, [lock, lastSprite, wire](pel::GameObject* o) {
    *lastSprite = GroundSprite(o, lock, kLockOnSize);
    if (wire) wire(o, *lastSprite);
  });
  // Must be read straight after CreateTemplate, while it still points to the marker's own sprite
  // and not to that of a copy.
  m.lockOnSprite = *lastSprite;
  m.lockOn->SetActive(false);
  m.iconOutAnimal.shape = pel::SpriteShape::Cross;
  m.iconOutAnimal.color = Alpha(pal::kExclude, 0.9f);
  m.iconOutAnimal.strokeWidth = 0.28f;

  m.line = scene.CreateObject("FollowLine", m.markers);
  m.lineRenderer = m.line->AddComponent<pel::LineRenderer>();
  m.lineRenderer->startWidth = m.lineRenderer->endWidth = kLineWidth;
  m.lineRenderer->widthMultiplier = kLineWidthScale;
  m.lineRenderer->offset = {0, kLineLift, 0};
  m.lineRenderer->alignment = pel::LineAlignment::Up;
  m.lineRenderer->startColor = Alpha(pal::kLine, 0.95f);
  m.lineRenderer->endColor = Alpha(pal::kLockOn, 0.95f);
  m.line->SetActive(false);
  return m;
}

}  // namespace scene
