/*
 * Creates the game's systems, gives them the sounds and world objects they work with, and connects
 * component methods to the scene's phases. BuildSystems comes first: it makes the Manager object
 * with the systems as its children and returns their pointers in Systems. BuildWiredWorld needs
 * that result, since it passes the Manager to callbacks that equip villagers and animals, then
 * copies the finished world's pointers into the Manager and the systems. RegisterGameHooks works
 * by component type and needs neither result.
 */
#include "scene/systems.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_bank.h"
#include "engine/gfx/components/line_renderer.h"
#include "engine/scene/scene.h"
#include "game/animals/animal.h"
#include "game/animals/collider_touch.h"
#include "game/core/depth_texture_enable.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/save/save_sys.h"
#include "game/ui/effect_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/build_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/ik_controller.h"
#include "game/villagers/unit.h"
#include "scene/world/world_builder.h"

namespace scene {

namespace {

// Sound levels: the music under the effects, the activity loops between.
constexpr float kMusicVolume = 0.55f;
constexpr float kLoopVolume = 0.5f;

const pel::AudioClip* Clip(const char* name) { return pel::ClipBank::Shared().Get(name); }

// Creates one system on its own child object under root. T must have a Manager field, which gives
// the system its way to the others.
template <class T>
T* System(pel::Scene& scene, pel::GameObject* root, const char* name, game::Manager* m) {
  T* c = scene.CreateObject(name, root)->AddComponent<T>();
  c->Manager = m;
  return c;
}

// A source that plays its looped clip from the start while its object is active.
pel::AudioSource* LoopSource(pel::Scene& scene, pel::GameObject* parent, const std::string& name,
                             const pel::AudioClip* clip, float volume, bool activeAtStart) {
  pel::GameObject* o = scene.CreateObject(name, parent);
  auto* s = o->AddComponent<pel::AudioSource>();
  s->clip = clip;
  s->loop = true;
  s->playOnActive = true;
  s->volume = volume;
  // Comes after the source is fully set up, because the object's active state is what starts the
  // sound; switching the object on later starts it in the same way.
  o->SetActive(activeAtStart);
  return s;
}

// Gives SoundSys its clips and sources. The looped sources become children of its object, each on
// an object of its own so that one can be started or stopped without touching the rest.
void BuildSounds(pel::Scene& scene, game::SoundSys& s) {
  pel::GameObject* root = &pel::ObjectOf(&s)->transform.gameObject();
  s.ClipClose = Clip("Close");
  s.ClipSwichMode = Clip("SwichMode");
  s.ClipTap = Clip("Tap");
  s.ClipFast = Clip("Fast");
  // This source sits on the SoundSys object itself and gets no clip and no loop here, unlike those
  // from LoopSource.
  s.ThisAudioSource = root->AddComponent<pel::AudioSource>();

  pel::AudioSource* rest = LoopSource(scene, root, "LoopRest", Clip("LoopRest"), kLoopVolume, false);
  pel::AudioSource* chase = LoopSource(scene, root, "LoopChase", Clip("LoopChase"), kLoopVolume, false);
  // The same two loops are stored twice: as objects, whose active state starts and stops them, and
  // as sources in ArrayLoop.
  s.LoopRest = pel::ObjectOf(rest);
  s.LoopChase = pel::ObjectOf(chase);
  s.ArrayLoop = {rest, chase};

  // Entry i is the music of the hunting ground of EnumAnimal value i; the
  // village needs none of its own there, so entry 0 stays silent.
  const char* music[] = {nullptr, "MusicDwarfPronghorn", "MusicRabbit", "MusicAncientBison"};
  // One source is pushed for each EnumAnimal value, so an index into ArrayAudioSourceAnimal is the
  // enum value. The table above is read with the same index and has four entries, so a new enum
  // value needs an entry there too, nullptr for silence.
  for (int i = 0; i < game::EnumCount<game::EnumAnimal>(); ++i) {
    std::string name = "Music" + std::string(game::EnumName(static_cast<game::EnumAnimal>(i)));
    // A silent entry still gets a source, with a null clip; skipping it would shift the music of
    // the values after it.
    s.ArrayAudioSourceAnimal.push_back(
        LoopSource(scene, root, name, music[i] ? Clip(music[i]) : nullptr, kMusicVolume, false));
  }
  // The village is where every game begins: its music plays from the start.
  s.AudioSourceVillage = LoopSource(scene, root, "MusicVillage", Clip("MusicVillage"), kMusicVolume, true);
}

}  // namespace

// Each system's pointer is stored twice, on the Manager for the game's code and in Systems for the
// code that builds the scene. The fields wired to the world or the screens are still unset when
// this returns.
Systems BuildSystems(pel::Scene& scene) {
  Systems s;
  pel::GameObject* root = scene.CreateObject("Manager");
  game::Manager* m = s.manager = root->AddComponent<game::Manager>();
  m->CameraSys = s.cameraSys = System<game::CameraSys>(scene, root, "CameraSys", m);
  m->VillageMode = s.villageMode = System<game::VillageMode>(scene, root, "VillageMode", m);
  m->HuntMode = s.huntMode = System<game::HuntMode>(scene, root, "HuntMode", m);
  m->BuildSys = s.buildSys = System<game::BuildSys>(scene, root, "BuildSys", m);
  m->SoundSys = s.soundSys = System<game::SoundSys>(scene, root, "SoundSys", m);
  m->TextSys = s.textSys = System<game::TextSys>(scene, root, "TextSys", m);
  // CsvSys is created without the System helper and is therefore given no Manager.
  m->CsvSys = s.csvSys = scene.CreateObject("CsvSys", root)->AddComponent<game::CsvSys>();
  m->SaveSys = s.saveSys = System<game::SaveSys>(scene, root, "SaveSys", m);
  m->TutorialSys = s.tutorialSys = System<game::TutorialSys>(scene, root, "TutorialSys", m);
  m->EffectSys = s.effectSys = System<game::EffectSys>(scene, root, "EffectSys", m);

  // Needs s.soundSys, so it follows the block above. The clips here and below are kept as plain
  // pointers into the shared bank, whose entries must stay alive as long as the systems.
  BuildSounds(scene, *s.soundSys);
  s.villageMode->ClipAddUnit = Clip("AddUnit");
  s.villageMode->ClipTraining = Clip("Training");
  s.villageMode->ClipVoiceAnger = Clip("VoiceAnger");
  s.villageMode->ClipUpParameter = Clip("UpParameter");
  s.villageMode->ClipCelebration = Clip("Celebration");
  s.huntMode->ClipObservation = Clip("Observation");
  s.huntMode->ClipVoiceAttack = Clip("VoiceAttack");
  s.huntMode->ClipHit = Clip("Hit");
  s.buildSys->ClipBuild = Clip("Build");
  s.tutorialSys->ClipTutorialNew = Clip("TutorialNew");
  return s;
}

// Takes the Systems from BuildSystems and uses its pointers without checking them, so every system
// used here must exist already.
WorldObjects BuildWiredWorld(pel::Scene& scene, pel::PhysicsWorld& physics, const Systems& s) {
  // The callbacks capture this pointer by value. They may run again for a later copy, when s and
  // the other locals here are gone.
  game::Manager* m = s.manager;
  WorldWiring wiring;
  // The villager's and the animal's own components go on the template and on
  // every copy, each with its own parts; the game fills the rest when it
  // places them.
  wiring.unit = [m](const UnitParts& p) {
    // The parts belong to the object being equipped, so a copy refers to its own meshes, colliders
    // and animator and not to the template's.
    auto* u = p.root->AddComponent<game::Unit>();
    for (pel::MeshRenderer* hair : p.hair) u->ArrayRendererHair.push_back(pel::RefOf(hair));
    u->RendererShirt = p.shirt;
    u->RendererShorts = p.shorts;
    u->ThisPos頭上 = p.headTop;
    u->ThisPosHandsUpRight = p.handsUpRight;
    u->ThisPosHandsUpLeft = p.handsUpLeft;
    u->ThisParticleDash = p.dust;
    u->ThisTransform = &p.root->transform;
    u->ThisRigidbody = p.rigidbody;
    u->ThisAnimator = p.animator;
    u->ThisCollider = pel::RefOf(p.body);
    u->ThisColliderHit = pel::RefOf(p.hit);
    u->Manager = m;
    // The IK controller sits on the villager's root and uses the same animator as the Unit; its
    // OnAnimatorIK is hooked up in RegisterGameHooks.
    auto* ik = p.root->AddComponent<game::IKController>();
    ik->ThisAnimator = p.animator;
    ik->ThisIKRig = p.ik;
    u->ThisIKController = ik;
    // The touch component goes on the object of the hit collider, not on the root, and ThisUnit
    // leads from there back to the villager. An animal's sets ThisAnimal instead, and a world
    // block's sets neither.
    auto* touch = p.hitObject->AddComponent<game::ColliderTouch>();
    touch->ThisUnit = u;
    touch->Manager = m;
  };
  // The int argument stays unnamed because the wiring is the same for all animals.
  wiring.animal = [m](int, const AnimalParts& p) {
    auto* a = p.root->AddComponent<game::Animal>();
    a->ThisParticleDash = p.dust;
    a->ThisPos頭上 = p.headTop;
    a->ThisTransform = &p.root->transform;
    a->ThisRigidbody = p.rigidbody;
    a->ThisAnimator = p.animator;
    a->ThisCollider = pel::RefOf(p.body);
    a->ThisColliderCaution = pel::RefOf(p.caution);
    a->Manager = m;
    auto* touch = p.cautionObject->AddComponent<game::ColliderTouch>();
    touch->ThisAnimal = a;
    touch->Manager = m;
  };
  // Puts the FollowWorld on the lock-on marker while the world is being built; it is fetched again
  // below for HuntMode's FollowLockAnimal. The selection ring has no callback and gets its
  // component after the build.
  wiring.lockOn = [m](pel::GameObject* marker, pel::SpriteRenderer* sprite) {
    auto* f = marker->AddComponent<game::FollowWorld>();
    f->ThisSprite = sprite;
    f->ThisTransform = &marker->transform;
    f->Manager = m;
  };
  // The callbacks must be set before this call: the Unit, Animal and FollowWorld components read
  // from the world below are the ones they add.
  WorldObjects w = BuildWorld(scene, &physics, wiring);
  // Every block of the world turns a villager away.
  for (const std::vector<BlockParts>* blocks : {&w.villageBlocks, &w.huntBlocks})
    for (const BlockParts& b : *blocks) b.object->AddComponent<game::ColliderTouch>()->Manager = m;

  m->MaterialHair判定用 = w.hairMarker;
  m->MaterialSkin判定用 = w.skinMarker;
  m->MaterialHair.assign(w.materialHair.begin(), w.materialHair.end());
  m->MaterialSkin.assign(w.materialSkin.begin(), w.materialSkin.end());
  m->MaterialShirt.assign(w.materialShirt.begin(), w.materialShirt.end());
  // Without a meat template the Manager gets null here, so code that uses TransformMeat has to
  // allow for it.
  m->TransformMeat = w.meatTemplate ? &w.meatTemplate->transform : nullptr;

  s.cameraSys->ThisCamera = w.camera;
  s.cameraSys->AxisTransform = &w.cameraAxis->transform;
  pel::ObjectOf(w.camera)->AddComponent<game::DepthTextureEnable>()->mainCam = w.camera;

  // This is the Unit that wiring.unit put on the template, so it already holds its parts and the
  // Manager.
  s.villageMode->UnitOriginal = w.unitTemplate->GetComponent<game::Unit>();
  s.villageMode->World = w.villagers;
  s.villageMode->TransformAreaVillage = w.village;
  s.buildSys->ArrayTransBuild.assign(w.buildings.begin(), w.buildings.end());

  game::HuntMode& h = *s.huntMode;
  h.TransformAreaHunt = w.huntingGround;
  h.ArrayAnimal.clear();
  // A null template still takes a place in the list, so positions in ArrayAnimal stay the same as
  // in animalTemplates.
  for (pel::GameObject* t : w.animalTemplates) h.ArrayAnimal.push_back(t ? t->GetComponent<game::Animal>() : nullptr);
  h.IconOutAnimal = w.iconOutAnimal;
  h.FollowLockAnimal = w.lockOn->GetComponent<game::FollowWorld>();
  auto* ring = w.selectionRing->AddComponent<game::FollowWorld>();
  ring->ThisSprite = w.selectionSprite;
  ring->ThisTransform = &w.selectionRing->transform;
  ring->Manager = m;
  h.FollowSelectUnit = ring;
  auto* line = w.line->AddComponent<game::FollowLine>();
  line->ThisLineRenderer = w.lineRenderer;
  line->Manager = m;
  h.FollowLine = line;

  s.effectSys->TransEffectUp = w.effectUp;
  s.effectSys->TransEffectHit = w.effectHit;
  s.effectSys->TransEffectBuild = w.effectBuild;
  return w;
}

// A hook is registered for a component type and not for one object, so villagers, animals and
// touch colliders need no registration of their own. TransferSys is not listed because
// BuildTransferPanel registers its late hook itself.
void RegisterGameHooks(pel::Scene& scene) {
  scene.OnStart<game::Manager>(&game::Manager::Start);
  scene.OnEnable<game::DepthTextureEnable>(&game::DepthTextureEnable::OnEnable);
  scene.OnFixedStep<game::Unit>(&game::Unit::FixedUpdate);
  scene.OnFixedStep<game::Animal>(&game::Animal::FixedUpdate);
  scene.OnStart<game::ColliderTouch>(&game::ColliderTouch::Start);
  scene.OnTriggerEnter<game::ColliderTouch>(&game::ColliderTouch::OnTriggerEnter);
  scene.OnIK<game::IKController>(&game::IKController::OnAnimatorIK);
  // The camera axis moves before the widgets that follow what it shows.
  scene.OnLate<game::CameraSys>(&game::CameraSys::LateUpdate);
  scene.OnLate<game::FollowUi>(&game::FollowUi::LateUpdate);
  scene.OnLate<game::FollowWorld>(&game::FollowWorld::LateUpdate);
  scene.OnLate<game::FollowLine>(&game::FollowLine::LateUpdate);
}

}  // namespace scene
