// The world as the game's components will find it: templates and their
// copies, the parts the game points at, layers and the volumes that meet,
// blocks that turn villagers back inside, effects short enough to be destroyed.
#include "scene/world/world_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/loop/clock.h"
#include "engine/loop/loop.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "scene/world/physics_layers.h"
#include "scene/world/terrain.h"

namespace scene {
namespace {

using pel::GameObject;
using pel::Vec3;

// Writes down "volume<body" for each trigger entry its object hears.
struct Heard {
  std::vector<std::string>* log = nullptr;
  // The object with the volume comes first and the body that entered second, so the order in a log
  // line tells who heard whom.
  void Entered(pel::Collider& other) { log->push_back(pel::ObjectOf(this)->name + "<" + other.gameObject().name); }
};

// One world for the whole suite: building it is the slow part, and the tests
// only add copies and volumes of their own to it.
struct SharedWorld {
  // The loop and the physics take the scene in their initialisers, so it stays declared first. The
  // wiring callbacks capture this object's address, so it must not be copied or moved.
  pel::Scene scene;
  pel::Loop loop{scene};
  pel::PhysicsWorld physics{scene};
  WorldWiring wiring;
  WorldObjects world;
  std::vector<UnitParts> wiredUnits;
  std::vector<std::pair<int, AnimalParts>> wiredAnimals;
  SharedWorld() {
    scene.MakeCurrent();
    // Ties the physics to the loop, so that a test can have contacts found by running a frame.
    physics.Install(loop);
    // The callbacks run for the templates while the world is built and again for each copy made
    // later. The lists therefore keep growing over the suite, and tests compare with the size just
    // before their own copy.
    wiring.unit = [this](const UnitParts& p) { wiredUnits.push_back(p); };
    wiring.animal = [this](int kind, const AnimalParts& p) { wiredAnimals.push_back({kind, p}); };
    world = BuildWorld(scene, &physics, wiring);
  }
};

class WorldBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared = new SharedWorld(); }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }
  // Other tests in the same program make scenes of their own current, so the shared one is put
  // back before each test.
  void SetUp() override { scene.MakeCurrent(); }

  // Places a copy of the villager before switching it on, so it is never active at the template's
  // position. The copy stays in the shared world after the test.
  GameObject* PutUnit(Vec3 at) {
    GameObject* o = scene.Clone(world.unitTemplate, world.villagers);
    o->transform.localPosition = at;
    o->SetActive(true);
    return o;
  }

  static SharedWorld* shared;
  // The references are bound when a test object is constructed, which happens after
  // SetUpTestSuite, so the shared world already exists.
  pel::Scene& scene = shared->scene;
  pel::Loop& loop = shared->loop;
  pel::PhysicsWorld& physics = shared->physics;
  WorldObjects& world = shared->world;
  std::vector<UnitParts>& wiredUnits = shared->wiredUnits;
  std::vector<std::pair<int, AnimalParts>>& wiredAnimals = shared->wiredAnimals;
};

SharedWorld* WorldBuilderTest::shared = nullptr;

TEST_F(WorldBuilderTest, TemplatesAreHiddenAndTheirCopiesComeWithTheirOwnParts) {
  EXPECT_FALSE(world.templates->activeSelf());
  EXPECT_FALSE(world.unitTemplate->activeInHierarchy());
  // These templates are active themselves and hidden only by their inactive parent, so a copy
  // placed elsewhere shows at once. The villager's copies are switched on by PutUnit instead.
  for (GameObject* t : {world.meatTemplate, world.effectUp, world.effectHit, world.effectBuild}) {
    EXPECT_TRUE(t->activeSelf()) << t->name << ": its copies must show";
    EXPECT_FALSE(t->activeInHierarchy()) << t->name << ": the template itself never shows";
    EXPECT_TRUE(t->isTemplate());
  }
  ASSERT_FALSE(wiredUnits.empty());
  EXPECT_EQ(wiredUnits[0].root, world.unitTemplate);

  size_t before = wiredUnits.size();
  GameObject* copy = PutUnit({0, 0, -10});
  // This must hold before the last entry is read: it shows that the copy was reported, and exactly
  // once.
  ASSERT_EQ(wiredUnits.size(), before + 1);
  const UnitParts p = wiredUnits.back();
  EXPECT_EQ(p.root, copy);
  EXPECT_EQ(copy->name, "Unit");
  for (int i = 0; i < kHairStyleCount; ++i) {
    ASSERT_NE(p.hair[i], nullptr);
    EXPECT_EQ(pel::ObjectOf(p.hair[i])->parentObject(), &p.rig.head->gameObject()) << "hair " << i << " rides on the head";
    // The copy must have hair renderers of its own; sharing the template's would recolour every
    // villager together.
    EXPECT_NE(p.hair[i], world.unit.hair[i]);
    const auto& slots = p.hair[i]->materials;
    // There is one material slot for each submesh. Both markers must still be among them, since
    // they mark the slots to be given a villager's own hair and skin.
    EXPECT_EQ(static_cast<int>(slots.size()), p.hair[i]->mesh->SubmeshCount());
    EXPECT_NE(std::find(slots.begin(), slots.end(), world.hairMarker), slots.end()) << "hair " << i;
    EXPECT_NE(std::find(slots.begin(), slots.end(), world.skinMarker), slots.end()) << "hair " << i;
  }
  // The slot orders differ: skin comes first on the shirt but second on the shorts. Code that
  // colours a villager has to use the right index for each.
  EXPECT_EQ(p.shirt->materials, (std::vector<pel::Material*>{world.skinMarker, world.materialShirt[0]}));
  ASSERT_EQ(p.shorts->SlotCount(), 2);
  EXPECT_EQ(p.shorts->materials[1], world.skinMarker);
  // These points hang directly on the villager's root, not on a bone, so the animation of the rig
  // does not carry them along.
  for (auto* t : {p.headTop, p.handsUpLeft, p.handsUpRight}) EXPECT_EQ(t->parent(), &copy->transform);
  EXPECT_GT(p.headTop->localPosition.y, 1.6f) << "above the head";
  EXPECT_TRUE(p.rig.root && p.rig.hips && p.rig.spine && p.rig.head);
  EXPECT_NE(p.dust, nullptr);
  EXPECT_FALSE(p.dust->playOnAwake);
  EXPECT_NE(p.animator, nullptr);
  EXPECT_NE(p.ik, nullptr);
}

TEST_F(WorldBuilderTest, RaisedHandsReachTheHandsUpPoints) {
  const UnitParts& p = world.unit;
  for (pel::Side s : {pel::Side::Left, pel::Side::Right}) {
    const pel::HumanoidRig::Arm& arm = p.rig.arm(s);
    ASSERT_TRUE(arm.upperArm && arm.forearm && arm.hand);
    // The forearm's offset from the upper arm is the length of the upper arm, and the hand's
    // offset that of the forearm; the sum is the stretched arm. Bones of 0.3 and 0.25 reach 0.55,
    // so the goal must be nearer than 0.539. Local lengths are compared with a world distance,
    // which holds while the figure is not scaled.
    float reach = arm.forearm->localPosition.Magnitude() + arm.hand->localPosition.Magnitude();
    pel::Transform* goal = s == pel::Side::Left ? p.handsUpLeft : p.handsUpRight;
    float distance = pel::Distance(arm.upperArm->position(), goal->position());
    EXPECT_LT(distance, reach * 0.98f) << "the arm must bend a little, not stretch past its length";
    EXPECT_GT(goal->position().y, p.rig.head->position().y) << "overhead";
  }
}

TEST_F(WorldBuilderTest, AnimalTemplatesByKindWithTheirVolumes) {
  const char* names[] = {"", "DwarfPronghorn", "Rabbit", "AncientBison"};
  EXPECT_EQ(world.animalTemplates[0], nullptr);
  // The height of the point above the head stands for the animal's size. The array is indexed by
  // kind, with 0 unused, and has to grow along with the kinds, as do the names.
  float sizes[4] = {};
  for (int kind = 1; kind < kAnimalSlots; ++kind) {
    GameObject* t = world.animalTemplates[kind];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, names[kind]);
    EXPECT_FALSE(t->activeSelf());
    const AnimalParts& a = world.animals[kind];
    EXPECT_EQ(a.root->layer, kLayerAnimal);
    EXPECT_EQ(a.body->gameObject().layer, kLayerAnimal);
    EXPECT_FALSE(a.body->isTrigger);
    EXPECT_EQ(a.cautionObject->layer, kLayerTouchCaution);
    EXPECT_TRUE(a.caution->isTrigger);
    EXPECT_TRUE(a.rig.body && a.rig.head && a.rig.legs[pel::kHindRight].upper);
    EXPECT_NE(a.headTop, nullptr);
    sizes[kind] = a.headTop->localPosition.y;
  }
  EXPECT_LT(sizes[2], sizes[1]) << "the rabbit is the smallest";
  EXPECT_LT(sizes[1], sizes[3]) << "the bison the greatest";
  size_t before = wiredAnimals.size();
  // A copy must be reported with the kind of its template, here 3, and with its own root.
  GameObject* copy = scene.Clone(world.animalTemplates[3], world.huntingGround);
  ASSERT_EQ(wiredAnimals.size(), before + 1);
  EXPECT_EQ(wiredAnimals.back().first, 3);
  EXPECT_EQ(wiredAnimals.back().second.root, copy);
}

TEST_F(WorldBuilderTest, PlacesTheGameExpects) {
  EXPECT_EQ(kVillageCentre, (Vec3{0, 0, -10}));
  // With no offset, rotation or scale on the hunting ground, a local position inside it is also a
  // world position. The contact test below places its rabbit on that basis.
  EXPECT_EQ(world.huntingGround->transform.position(), Vec3{});
  EXPECT_EQ(world.huntingGround->transform.rotation(), pel::Quat::Identity());
  EXPECT_EQ(world.huntingGround->transform.lossyScale(), Vec3::One());
  EXPECT_EQ(world.cameraAxis->transform.localScale, Vec3::One() * 3);
  EXPECT_EQ(world.buildings[0], nullptr);
  const char* names[] = {"", "FirePlace", "TrainingPlace", "MeetingPlace", "Tower"};
  for (int b = 1; b < kBuildingSlots; ++b) {
    ASSERT_NE(world.buildings[b], nullptr);
    EXPECT_EQ(world.buildings[b]->name, names[b]);
    EXPECT_FALSE(world.buildings[b]->activeSelf()) << "hidden until built";
  }
  // Nine points over the field must all have height 0, not merely a gentle slope.
  for (float x : {-20.0f, 0.0f, 20.0f})
    for (float z : {10.0f, 20.0f, 30.0f}) EXPECT_FLOAT_EQ(GroundHeight(x, z), 0) << "the hunting ground is flat";
  EXPECT_FLOAT_EQ(GroundHeight(0, -10), 0);
}

// A block turns a villager along the line from the origin to the block:
// towards -S when the villager stands on the block's side (P · S > 0). That
// heading must lead back into the area the block fences.
TEST_F(WorldBuilderTest, BlocksTurnVillagersBackInside) {
  struct Area {
    const std::vector<BlockParts>* blocks;
    Vec3 centre;
  };
  const Area areas[] = {{&world.villageBlocks, kVillageCentre}, {&world.huntBlocks, kHuntCentre}};
  for (const Area& area : areas) {
    ASSERT_FALSE(area.blocks->empty());
    for (const BlockParts& b : *area.blocks) {
      EXPECT_EQ(b.object->layer, kLayerTouchBlock) << b.object->name;
      EXPECT_TRUE(b.collider->isTrigger) << b.object->name;
      Vec3 s = b.object->transform.position();
      // For a village centred at z = -10, a block at z = -25 turns villagers towards +z, which is
      // also the way to the centre: the product is 1. A block at z = -2 would turn them towards +z
      // as well, away from the centre, and give -1. The bound of 0.3 allows about 72 degrees off
      // the straight way in.
      Vec3 turn = (-s).Normalized();
      Vec3 inward = (area.centre - s).Normalized();
      EXPECT_GT(pel::Dot(turn, inward), 0.3f) << b.object->name << " sends villagers away";
    }
  }
}

TEST_F(WorldBuilderTest, VolumesMeetOnlyWhereAContactMeansSomething) {
  struct Pair {
    int a, b;
    bool meet;
  };
  const Pair pairs[] = {
      {kLayerTouchHit, kLayerUnit, true},         {kLayerTouchHit, kLayerAnimal, true},
      {kLayerTouchCaution, kLayerUnit, true},     {kLayerTouchBlock, kLayerUnit, true},
      {kLayerUnit, kLayerUnit, true},             {kLayerTouchBlock, kLayerAnimal, false},
      {kLayerTouchCaution, kLayerTouchHit, false}, {kLayerTouchHit, kLayerTouchHit, false},
      {kLayerTouchCaution, kLayerAnimal, false},  {kLayerTouchBlock, kLayerTouchHit, false},
  };
  // This checks only the table of layer pairs; the next test runs the physics and listens for real
  // entries.
  for (const Pair& p : pairs)
    EXPECT_EQ(physics.GetLayerCollision(p.a, p.b), p.meet)
        << pel::LayerMask::LayerToName(p.a) << " / " << pel::LayerMask::LayerToName(p.b);
  EXPECT_EQ(pel::LayerMask::NameToLayer("TouchCaution"), kLayerTouchCaution);
}

TEST_F(WorldBuilderTest, ContactsReachTheVolumesOfTheWorld) {
  std::vector<std::string> log;
  scene.OnTriggerEnter<Heard>(&Heard::Entered);
  auto listen = [&](GameObject* o) { o->AddComponent<Heard>()->log = &log; };
  // A villager walking into the north block, a second one beside a rabbit.
  GameObject* a = PutUnit({0, 0, 34});
  GameObject* b = PutUnit({0, 0, 20});
  // Both copies come out of the template with the same name, so they are renamed to tell them
  // apart in the log.
  a->name = "UnitA";
  b->name = "UnitB";
  GameObject* rabbit = scene.Clone(world.animalTemplates[2], world.huntingGround);
  // The rabbit stands 0.6 from the second villager: close enough for its body to touch the hit
  // volume and for its caution volume to reach the villager.
  rabbit->transform.localPosition = {0, 0, 20.6f};
  rabbit->SetActive(true);
  // Only the blocks, one villager's hit volume and the rabbit's caution volume listen, so no other
  // contact in the shared world gets into the log.
  for (const BlockParts& blk : world.huntBlocks) listen(blk.object);
  listen(b->Find("ColliderHit"));
  listen(rabbit->Find("ColliderCaution"));
  scene.RunStarts();
  // A frame as long as the fixed step gives the physics one step, and the entries must be heard
  // within it.
  loop.Frame(pel::Clock::kFixedStep);
  auto heard = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(heard("BlockNorth<UnitA"));
  EXPECT_TRUE(heard("ColliderHit<Rabbit"));
  EXPECT_TRUE(heard("ColliderCaution<UnitB"));
  EXPECT_FALSE(heard("ColliderCaution<ColliderHit")) << "a hit volume does not alarm an animal";
}

// The last particle can be born at the end of the emission and live the longest lifetime: a
// duration of 0.5 and a lifetime of 1.2 give 1.7 seconds. Children are searched the same way and
// the longest wins. A looping system counts as endless, so it fails any sensible limit.
float LongestLife(const pel::ParticleSystem& p) {
  const pel::ParticleSettings& s = p.settings;
  float emitting = s.looping ? 1e9f : s.duration;
  float life = emitting + s.lifetimeMax;
  for (const auto& c : p.children) life = std::max(life, LongestLife(c));
  return life;
}

TEST_F(WorldBuilderTest, EffectsPlayByThemselvesAndEndWithinTheirFiveSeconds) {
  for (GameObject* t : {world.effectUp, world.effectHit, world.effectBuild}) {
    auto* p = t->GetComponent<pel::ParticleSystemComponent>();
    ASSERT_NE(p, nullptr) << t->name;
    EXPECT_TRUE(p->playOnAwake) << t->name;
    EXPECT_LT(LongestLife(p->system), 5.0f) << t->name;
    // With no parent the copy is outside the hidden templates, so it is active at once and has to
    // start without a call to play.
    GameObject* copy = scene.Clone(t, nullptr);
    auto* q = copy->GetComponent<pel::ParticleSystemComponent>();
    pel::ParticleSystemComponent::UpdateAll(scene, 0.05f);
    EXPECT_TRUE(q->IsAlive()) << t->name << " plays as soon as its copy exists";
  }
}

}  // namespace
}  // namespace scene
