#include "game/animals/collider_touch.h"

#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/loop/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/effect_sys.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/text_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

constexpr const char* kLayerUnit = "Unit";
constexpr const char* kLayerAnimal = "Animal";
constexpr const char* kLayerTouchBlock = "TouchBlock";
constexpr const char* kLayerTouchCaution = "TouchCaution";
constexpr const char* kLayerTouchHit = "TouchHit";

constexpr float kVillageTalkRadiusSq = 56.25f;  // 7.5 units around the village centre
constexpr float kTouchTurnSeconds = 1;               // game seconds of every turn started here
constexpr float kPulseScale = 0.9f;             // the camera axis shrinks to this and back
constexpr float kPulseSeconds = 0.1f;           // each way

// Turns the villager over 1 s to look along `direction`; a zero-length
// direction (a reflection along the wall, a look at its own position)
// defines no facing, so the villager keeps its own.
void TurnUnit(Unit& unit, pel::Vec3 direction) {
  if (direction.SqrMagnitude() < 1e-12f) return;
  // One turn at a time: an older one still running would pull it back.
  unit.TweenTurn.Kill();
  unit.TweenTurn = pel::Tween::LocalRotate(unit.ThisTransform, pel::LookRotation(direction), kTouchTurnSeconds);
}

void Hide(const void* component) {
  if (pel::GameObject* o = pel::ObjectOf(component)) o->SetActive(false);
}

// R = P - 2 (P . S) S, both taken from the world origin.
pel::Vec3 Reflect(pel::Vec3 p, pel::Vec3 s) { return p - s * (2 * pel::Dot(p, s)); }

}  // namespace

void ColliderTouch::Start() { ThisNameLayer = pel::LayerMask::LayerToName(pel::ObjectOf(this)->layer); }

void ColliderTouch::OnTriggerEnter(pel::Collider& COL) {
  const std::string layer = pel::LayerMask::LayerToName(COL.layer());
  if (ThisNameLayer == kLayerTouchCaution) {
    if (layer != kLayerUnit) return;
    Unit* unit = COL.gameObject().GetComponent<Unit>();
    // Already fleeing, or felled: a carcass takes no more alarms.
    if (!unit || ThisAnimal->ThisEnumMove == EnumMove::Caution || ThisAnimal->ThisEnumMove == EnumMove::Death) return;
    ThisAnimal->SetCaution(unit);
  } else if (ThisNameLayer == kLayerTouchBlock) {
    if (layer == kLayerUnit) MoveReflect対象(COL);
  } else if (ThisNameLayer == kLayerTouchHit) {
    if (layer == kLayerUnit) {
      TouchUnit(COL);
    } else if (layer == kLayerAnimal) {
      if (Animal* animal = COL.gameObject().GetComponent<Animal>()) Hit(*animal);
    }
  }
}

void ColliderTouch::TouchUnit(pel::Collider& COL) {
  Unit* other = COL.gameObject().GetComponent<Unit>();
  if (!other || other == ThisUnit) return;
  if (Manager->CameraSys->SlotEnumMode != EnumMode::Village) return;
  const pel::Vec3 centre = Manager->VillageMode->PosVillage;
  if ((other->ThisTransform->position() - centre).SqrMagnitude() >= kVillageTalkRadiusSq) return;
  if (Manager->VillageMode->CheckConversation(ThisUnit, other)) {
    ThisUnit->SlotUnit = pel::RefOf(other);
    other->SlotUnit = pel::RefOf(ThisUnit);
    ThisUnit->ChangeEnumMove(EnumMove::Conversation);
    other->ChangeEnumMove(EnumMove::Conversation);
  } else if (ThisUnit->ThisEnumMove != EnumMove::Conversation) {
    MoveReflect(COL);
  }
}

void ColliderTouch::Hit(Animal& animal) {
  // A carcass takes no more hits: a second one would count a second catch.
  if (animal.ThisEnumMove == EnumMove::Death) return;
  Unit& hunter = *ThisUnit;
  HuntMode& hunt = *Manager->HuntMode;
  const bool selected = hunt.SlotUnitSelect.Get() == &hunter;
  const int toughness = GetParameter(animal.ArrayParameter, EnumParameter::Toughness);
  const bool felling = animal.intDamage + 1 >= toughness;

  hunter.ThisAnimator->SetBool(pel::AnimParam::kAction, true);
  TurnUnit(hunter, animal.ThisTransform->position() - hunter.ThisTransform->position());
  // A hunter that strikes an animal it was not after takes it as its prey;
  // the selected hunter's markers go with it (a carcass gets none).
  const bool newPrey = hunter.SlotAnimal.Get() != &animal;
  if (selected && newPrey) hunter.OutLockAnimal();
  hunter.SlotAnimal = pel::RefOf(&animal);
  if (selected && newPrey && !felling) hunter.LockAnimal();
  ++animal.intDamage;
  Manager->EffectSys->SetEffectPos(animal.ThisTransform->position(), Manager->EffectSys->TransEffectHit, 0);

  if (!felling) {
    animal.SetCaution(&hunter);
    animal.ThisAnimator->SetBool(pel::AnimParam::kAction, true);
    animal.CheckGaugeIcon(EnumParameter::Toughness);
    if (selected) {
      pel::Time::SetTimeScale(1);
      Manager->SoundSys->PlaySE(Manager->VillageMode->ClipVoiceAnger, 0);
      Manager->TextSys->SetFollowText(animal.ThisTransform, "HIT!", 0);
      pel::Transform* axis = Manager->CameraSys->AxisTransform;
      pel::Tween::Scale(axis, axis->localScale * kPulseScale, kPulseSeconds).SetLoops(2, pel::LoopType::Yoyo);
      Manager->TutorialSys->SetTutorial(EnumTutorial::Hit);
    }
    Manager->SoundSys->PlaySE(hunt.ClipHit, 0);
    return;
  }

  hunter.ChangeEnumMove(EnumMove::Get);
  hunter.SlotAnimal = pel::RefOf(&animal);
  if (pel::Collider* c = hunter.ThisCollider.Get()) c->SetEnabled(false);
  if (pel::Collider* c = hunter.ThisColliderHit.Get()) c->SetEnabled(false);
  hunt.ListUnitSuccess.push_back(pel::RefOf(&hunter));

  animal.ThisEnumMove = EnumMove::Death;
  animal.AnimatorInitialize();
  animal.ThisAnimator->SetBool(pel::AnimParam::kDeath, true);
  pel::Scene& scene = pel::Scene::Current();
  if (pel::Collider* c = animal.ThisCollider.Get()) scene.DestroyComponent(c);
  if (pel::Collider* c = animal.ThisColliderCaution.Get()) scene.DestroyComponent(c);
  hunt.ListAnimalIgnore.push_back(pel::RefOf(&animal));
  hunt.MeatGet();

  if (selected) {
    Manager->TutorialSys->SetTutorial(EnumTutorial::Get);
    Manager->CameraSys->ChageSelectUnit(std::string(EnumName(EnumButton::ButtonSwichSelect)));
    Manager->SoundSys->PlaySE(hunt.ClipVoiceAttack, 0);
  }
  const size_t hunters = hunt.CountUnitHunter();
  if (hunters <= 1) Hide(hunt.ButtonSwichSelect);
  if (hunters == 0) {
    Hide(hunt.FollowSelectUnit);
    Hide(hunt.FollowParameter);
  }
}

void ColliderTouch::MoveReflect対象(pel::Collider& COL対象) {
  Unit* unit = COL対象.gameObject().GetComponent<Unit>();
  if (!unit) return;
  const pel::Vec3 p = COL対象.gameObject().transform.position();
  const pel::Vec3 s = pel::ObjectOf(this)->transform.position();
  TurnUnit(*unit, Reflect(p, s) - p);
}

void ColliderTouch::MoveReflect(pel::Collider& COL対象) {
  const pel::Vec3 p = COL対象.gameObject().transform.position();
  const pel::Vec3 s = pel::ObjectOf(this)->transform.position();
  const pel::Vec3 q = ThisUnit->ThisTransform->position();
  TurnUnit(*ThisUnit, Reflect(p, s) - q);
}

}  // namespace game
