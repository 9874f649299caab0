/*
 * Assembles the world in a fixed order and gathers pointers to its parts in WorldObjects. Physics
 * layers, mirror hooks and assets come first because the later builders rely on them; then the
 * ground, the hidden template holder with villager and animal templates, the two areas, the items
 * and the camera. Templates keep a build function that runs again for each copy, so what it
 * captures has to outlive BuildWorld.
 */
#include "scene/world/world_builder.h"

#include "engine/gfx/components/camera_component.h"
#include "engine/scene/scene.h"
#include "scene/world/animal_models.h"
#include "scene/world/camera_rig.h"
#include "scene/world/hunting_ground.h"
#include "scene/world/items_and_markers.h"
#include "scene/world/physics_layers.h"
#include "scene/world/slot_mirror.h"
#include "scene/world/terrain.h"
#include "scene/world/village.h"
#include "scene/world/villager_model.h"
#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;

// The sun vector is the way the light travels: negative x means it comes from the east, negative z
// from the north, and negative y that it shines down.
pel::Environment WorldEnvironment() {
  pel::Environment e;
  // From the east and a little north: side light for both views, the village's (south) and the hunt's (north).
  e.sunDirection = pel::Vec3{-0.62f, -0.7f, -0.25f}.Normalized();
  e.sunColor = {0.82f, 0.74f, 0.6f, 1};
  e.ambientSky = {0.44f, 0.46f, 0.52f, 1};
  e.ambientGround = {0.34f, 0.29f, 0.22f, 1};
  e.skyZenith = pal::kSkyZenith;
  e.skyHorizon = pal::kSkyHorizon;
  e.belowHorizon = pal::kBelowHorizon;
  e.fogStart = 60;
  e.fogEnd = 420;
  e.shadowColor = {0.42f, 0.36f, 0.36f, 1};
  return e;
}

namespace {

// The lambda runs once inside CreateTemplate and again for each clone, so it captures by value.
// keep is there because the kit's pointer to the assets does not own them. Anything the wiring
// callback itself captured by reference must live as long as clones are made.
void BuildUnitTemplate(pel::Scene& scene, WorldObjects& w, const WorldWiring& wiring) {
  std::shared_ptr<VillagerKit> kit = MakeVillagerKit(*w.assets);
  auto last = std::make_shared<UnitParts>();
  auto wire = wiring.unit;
  std::shared_ptr<WorldAssets> keep = w.assets;
  w.unitTemplate = scene.CreateTemplate("Unit", w.templates, [kit, last, wire, keep](pel::GameObject* o) {
    *last = BuildVillager(o, *kit);
    // Calling an empty std::function throws, so missing wiring is skipped.
    if (wire) wire(*last);
  });
  // Copied at once, while last still holds the template's parts; a later clone overwrites last but
  // not w.unit.
  w.unit = *last;
  w.unitTemplate->SetActive(false);
}

void BuildAnimalTemplates(pel::Scene& scene, WorldObjects& w, const WorldWiring& wiring) {
  std::shared_ptr<AnimalKit> kit = MakeAnimalKit(*w.assets);
  std::shared_ptr<WorldAssets> keep = w.assets;
  for (int kind : {kDwarfPronghorn, kRabbit, kAncientBison}) {
    // Each kind gets its own last, while all three share one kit. Entry 0 of both arrays stays
    // empty.
    auto last = std::make_shared<AnimalParts>();
    auto wire = wiring.animal;
    w.animalTemplates[kind] =
        scene.CreateTemplate(AnimalName(kind), w.templates, [kit, kind, last, wire, keep](pel::GameObject* o) {
          *last = BuildAnimal(o, kind, *kit);
          if (wire) wire(kind, *last);
        });
    w.animals[kind] = *last;
    w.animalTemplates[kind]->SetActive(false);
  }
}

}  // namespace

WorldObjects BuildWorld(pel::Scene& scene, pel::PhysicsWorld* physics, const WorldWiring& wiring) {
  SetUpPhysicsLayers(physics);
  // Comes before the first villager is built, since BuildVillager adds a SlotMirror.
  SlotMirror::RegisterHooks(scene);
  WorldObjects w;
  w.assets = std::make_shared<WorldAssets>();
  WorldAssets& a = *w.assets;
  w.hairMarker = a.hairMarker;
  w.skinMarker = a.skinMarker;
  // These copy arrays of pointers, so the game and the renderers refer to the same materials.
  w.materialHair = a.hair;
  w.materialSkin = a.skin;
  w.materialShirt = a.shirt;

  w.ground = BuildGround(scene, a);
  w.villagers = scene.CreateObject("World");

  // Templates lie under a hidden holder: never drawn, never moved by physics.
  // A template that must show in its copies stays active itself, since a
  // copy takes the template's own activation.
  w.templates = scene.CreateObject("Templates");
  w.templates->SetActive(false);
  BuildUnitTemplate(scene, w, wiring);
  BuildAnimalTemplates(scene, w, wiring);

  VillageObjects village = BuildVillage(scene, a);
  w.village = village.area;
  w.buildings = village.buildings;
  w.villageBlocks = village.blocks;
  HuntingGroundObjects hunt = BuildHuntingGround(scene, a);
  w.huntingGround = hunt.area;
  w.huntBlocks = hunt.blocks;

  // Takes the shared pointer and not the reference, so its templates can hold the assets too.
  ItemsAndMarkers items = BuildItemsAndMarkers(scene, w.assets, w.templates, wiring.lockOn);
  w.meatTemplate = items.meatTemplate;
  w.effectUp = items.effectUp;
  w.effectHit = items.effectHit;
  w.effectBuild = items.effectBuild;
  w.markers = items.markers;
  w.selectionRing = items.selectionRing;
  w.selectionSprite = items.selectionSprite;
  w.lockOn = items.lockOn;
  w.lockOnSprite = items.lockOnSprite;
  w.iconOutAnimal = items.iconOutAnimal;
  w.line = items.line;
  w.lineRenderer = items.lineRenderer;
  CameraRig rig = BuildCameraRig(scene, kVillageCentre);
  w.cameraAxis = rig.axis;
  w.camera = rig.camera;
  return w;
}

}  // namespace scene
