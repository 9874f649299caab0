/*
 * Runs a villager as a state machine: FixedUpdate advances the state's clock and calls its step,
 * while ChangeEnumMove enters a state with its pose, turn, sound, tutorial and gauge. On a hunt a
 * villager picks a prey, observes it, chases it until its stamina is spent, rests and picks again;
 * after a catch it butchers and heads home with meat. In the village it walks to its spot, dances,
 * or talks with the partner in SlotUnit. A forced move suspends these steps until its tween ends.
 * Gauge and prey markers are shared, so only the selected villager changes them.
 */
#include "game/villagers/unit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/loop/clock.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/follow_line.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/sound_sys.h"
#include "game/ui/table.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/ik_controller.h"

namespace game {

namespace {

// The eight pose flags of the villager's animation controller.
constexpr const char* kMove = "移動中";
constexpr const char* kDash = "ダッシュ中";
constexpr const char* kRest = "休憩中";
constexpr const char* kObserve = "観察中";
constexpr const char* kButcher = "解体中";
constexpr const char* kTalk = "会話中";
constexpr const char* kDance = "ダンス中";
constexpr const char* kThreaten = "威嚇中";
// AnimatorInitialize clears exactly these flags; one missing here would stay set into the next
// state.
constexpr const char* kPoses[] = {kMove, kDash, kRest, kObserve, kButcher, kTalk, kDance, kThreaten};

constexpr float kTurnSeconds = 1.0f;          // game time of a facing turn
constexpr float kForcedTurnSeconds = 0.25f;   // game time of a forced move's turn
constexpr float kForcedMoveSeconds = 1.0f;    // game time of a forced move
constexpr float kButcherPoseDelay = 3.0f;     // seconds of real time after a catch
constexpr float kRestSeconds = 3.0f;
constexpr float kButcherSeconds = 10.0f;
constexpr float kWalkSpeed = 1.0f;            // units per second
constexpr float kFarFromVillageSq = 225.0f;   // 15 units, squared
constexpr float kAtSpotSq = 1.0f;             // 1 unit, squared
const pel::Vec3 kHomeward{0, 0, -20};         // where a hunter carrying meat first heads
const pel::Color kLampThreat{1, 0, 0, 1};

// The random length, 5 to 7 seconds, keeps villagers that started together from changing direction
// together.
float RandomTimeCheck() { return pel::Random::RangeFloat(5, 7); }

void SetActive(const void* component, bool on) {
  if (pel::GameObject* o = component ? pel::ObjectOf(component) : nullptr) o->SetActive(on);
}

// Every dust system of the villager: the one named and those below it.
template <class F>
void ForEachDust(pel::ParticleSystemComponent* dust, F fn) {
  if (!dust) return;
  pel::GameObject* o = pel::ObjectOf(dust);
  if (!o) return;
  for (pel::ParticleSystemComponent* p : o->GetComponentsInChildren<pel::ParticleSystemComponent>(true)) fn(*p);
}

// The rotation that looks along `dir`, or nothing for a direction of no length.
std::optional<pel::Quat> Facing(pel::Vec3 dir) {
  // A length under a millionth of a unit counts as none, since no direction can be read from it.
  if (dir.SqrMagnitude() < 1e-12f) return std::nullopt;
  return pel::LookRotation(dir);
}

}  // namespace

// ======================================================== state entry ====

void Unit::AnimatorInitialize() {
  // Callers set the new pose right after this. The dust is stopped as well, so a chase that resets
  // its poses has to start it again.
  for (const char* p : kPoses) ThisAnimator->SetBool(p, false);
  // Particles already out finish their lives.
  ForEachDust(ThisParticleDash, [](pel::ParticleSystemComponent& p) { p.Stop(); });
}

bool Unit::IsSelected() const {
  return Manager->HuntMode->SlotUnitSelect.Get() == this;
}

// If POS is the villager's own position nothing happens, and an older turn keeps running.
void Unit::TurnTowards(pel::Vec3 POS, float SECONDS) {
  std::optional<pel::Quat> q = Facing(POS - ThisTransform->position());
  if (!q) return;
  // An older turn still running would pull the villager back once this one ends.
  TweenTurn.Kill();
  TweenTurn = pel::Tween::LocalRotate(ThisTransform, *q, SECONDS);
}

void Unit::TurnPartway(pel::Vec3 POS) {
  std::optional<pel::Quat> q = Facing(POS - ThisTransform->position());
  if (!q) return;
  // Each step covers a share of the remaining angle equal to the step's length in seconds. With a
  // step of 0.02 s and 90 degrees to go it turns 1.8 degrees, and less each time as it closes in.
  ThisTransform->localRotation = pel::Slerp(ThisTransform->localRotation, *q, pel::Time::fixedDeltaTime());
}

// The switch sets the pose and only collects turn, sound, loop, tutorial and gauge; the code after
// it applies them in one order for each state. A partner or prey must be in its slot before the
// call, because the entry reads it.
void Unit::ChangeEnumMove(EnumMove ENUM) {
  ThisEnumMove = ENUM;
  AnimatorInitialize();

  // The state's own entry.
  std::optional<pel::Vec3> facing;
  const pel::AudioClip* clip = nullptr;
  pel::GameObject* loop = nullptr;
  EnumTutorial tutorial = EnumTutorial::Nothing;
  bool gaugeShown = false;
  float gaugeLimit = 0;
  bool threat = false;
  switch (ENUM) {
    case EnumMove::Observation:
      ThisAnimator->SetBool(kObserve, true);
      if (Animal* prey = SlotAnimal.Get()) facing = prey->ThisTransform->position();
      clip = Manager->HuntMode->ClipObservation;
      tutorial = EnumTutorial::ParameterDiscernment;
      gaugeShown = true;
      // The gauge fills by 0.1 a second, so its limit is the observation time divided by ten:
      // Discernment 3 gives 0.7, reached after 7 seconds, as DiscernmentPeriod says.
      gaugeLimit = static_cast<float>(10 - GetParameter(ArrayParameter, EnumParameter::Discernment)) * 0.1f;
      break;
    case EnumMove::Chase:
      ThisAnimator->SetBool(kMove, true);
      ThisAnimator->SetBool(kDash, true);
      if (Animal* prey = SlotAnimal.Get()) facing = prey->ThisTransform->position();
      loop = Manager->SoundSys->LoopChase;
      tutorial = EnumTutorial::ParameterStamina;
      gaugeShown = true;
      gaugeLimit = floatStaminaLimit() * 0.1f;
      break;
    case EnumMove::Rest:
      ThisAnimator->SetBool(kRest, true);
      loop = Manager->SoundSys->LoopRest;
      gaugeShown = true;
      // A tenth of kRestSeconds, so the gauge meets its limit just as the rest ends.
      gaugeLimit = 0.3f;
      break;
    case EnumMove::Get: {
      // The butcher pose, 3 s of real time later, only for a villager still at it.
      pel::Ref<Unit> self = pel::RefOf(this);
      pel::DelayedCall(kButcherPoseDelay, [self] {
        Unit* u = self.Get();
        if (u && u->ThisEnumMove == EnumMove::Get) u->ThisAnimator->SetBool(kButcher, true);
      });
      break;
    }
    case EnumMove::GoVillage:
      ThisAnimator->SetBool(kMove, true);
      facing = CheckPos居場所();
      break;
    case EnumMove::Free:
      ThisAnimator->SetBool(kDance, true);
      facing = Manager->VillageMode->PosVillage;
      break;
    case EnumMove::Conversation: {
      Unit* partner = SlotUnit.Get();
      // A different temperament makes this a quarrel, with the threatening pose, the angry voice
      // and the red lamp. Without a partner it falls back to the talking pose, and the next step
      // ends the conversation.
      threat = partner && GetParameter(partner->ArrayParameter, EnumParameter::Compatibility) !=
                              GetParameter(ArrayParameter, EnumParameter::Compatibility);
      ThisAnimator->SetBool(threat ? kThreaten : kTalk, true);
      if (partner) facing = partner->ThisTransform->position();
      if (threat) clip = Manager->VillageMode->ClipVoiceAnger;
      tutorial = EnumTutorial::Conversation;
      break;
    }
    case EnumMove::Nothing:
    case EnumMove::Tween:
    case EnumMove::Caution:
    case EnumMove::Death:
      ThisAnimator->SetBool(kMove, true);
      break;
  }

  // The steps measure their time from entry, so the clock must start at zero for the new state.
  floatTimeCount = 0;
  floatTimeCheck = RandomTimeCheck();

  if (facing) {
    std::optional<pel::Quat> q = Facing(*facing - ThisTransform->position());
    // Facing straight along +z reads as no turn at all, as the identity does.
    if (q && pel::Dot(*q, pel::Quat::Identity()) <= 0.999999f) TurnTowards(*facing, kTurnSeconds);
  }

  // Called for states without a gauge too, so that one left over from the previous state is
  // hidden.
  CheckGaugeLimit(gaugeShown, gaugeLimit);

  // In the village any villager's change is heard and may ask for a tutorial; on a hunt only the
  // selected villager's is.
  if (Manager->CameraSys->SlotEnumMode == EnumMode::Village) {
    Manager->SoundSys->PlaySE(clip, 0);
    Manager->TutorialSys->SetTutorial(tutorial);
    if (Table* row = SlotTable.Get()) {
      if (threat) row->ThisRamp->color = kLampThreat;
      row->ThisRamp->enabled = threat;
    }
  } else if (IsSelected()) {
    // The time scale is set before the tutorial is asked for. A tutorial step pauses the game with
    // scale 0, and setting 1 afterwards would undo that pause.
    pel::Time::SetTimeScale(1);
    Manager->SoundSys->LoopInitialize();
    Manager->CameraSys->Zoom();
    if (loop) loop->SetActive(true);
    Manager->TutorialSys->SetTutorial(tutorial);
    Manager->SoundSys->PlaySE(clip, 0);
  }

  // Dust belongs to each chasing villager, selected or not. It starts here because
  // AnimatorInitialize stopped it above.
  if (ENUM == EnumMove::Chase) ForEachDust(ThisParticleDash, [](pel::ParticleSystemComponent& p) { p.Play(); });
}

// Seconds a chase may last: Stamina 0 gives 5 / 10 + 5 = 5.5, Stamina 5 gives 6 and Stamina 9
// gives 10, which fills the gauge. Stamina must stay below 10.
float Unit::floatStaminaLimit() const {
  return 5.0f / static_cast<float>(10 - GetParameter(ArrayParameter, EnumParameter::Stamina)) + 5.0f;
}

// Picks a random point on a circle around the village whose radius is the villager's place: the
// top one stays 1 unit away, the fifth 5 units. Each call draws a new angle. A villager not in the
// list gets the centre itself.
pel::Vec3 Unit::CheckPos居場所() const {
  const VillageMode& village = *Manager->VillageMode;
  float r = 0;
  for (size_t i = 0; i < village.ListUnit.size(); ++i) {
    if (village.ListUnit[i].Get() == this) {
      r = static_cast<float>(i + 1);
      break;
    }
  }
  const float theta = pel::Random::RangeFloat(0, 360) * pel::kDeg2Rad;
  const pel::Vec3 c = village.PosVillage;
  return {c.x + r * std::cos(theta), c.y, c.z + r * std::sin(theta)};
}

// Empties the gauge and sets its limit mark, both as shares from 0 to 1, then shows or hides it.
void Unit::CheckGaugeLimit(bool BOOL, float FLOAT計算) {
  if (!IsSelected()) return;
  FollowUi* gauge = Manager->HuntMode->FollowParameter;
  gauge->Gauge->fillAmount = 0;
  gauge->GaugeLimit->fillAmount = FLOAT計算;
  SetActive(gauge, BOOL);
}

// ======================================================== forced move ====

void Unit::Move強制移動(pel::Vec3 POS対象, EnumMove ENUMNEXT) {
  // The latest move wins: an earlier one (perhaps frozen by a paused game)
  // must not complete in the middle of this one.
  TweenMove強制移動.Kill();
  // Stopped here as well, because no new turn replaces it when the target is the villager's own
  // position.
  TweenTurn.Kill();

  // In this state FixedUpdate takes no step, so nothing else moves the body while the tween does.
  ThisEnumMove = EnumMove::Tween;
  AnimatorInitialize();
  ThisAnimator->SetBool(kMove, true);
  ThisAnimator->SetBool(kDash, true);

  if (std::optional<pel::Quat> q = Facing(POS対象 - ThisTransform->position()))
    TweenTurn = pel::Tween::LocalRotate(ThisTransform, *q, kForcedTurnSeconds);

  // Only the completion below switches the colliders on again. A move replaced by a later one
  // leaves that to the later one.
  if (pel::Collider* c = ThisCollider.Get()) c->SetEnabled(false);
  if (pel::Collider* c = ThisColliderHit.Get()) c->SetEnabled(false);

  // Bound to the villager's object: a villager destroyed on the way finishes nothing.
  TweenMove強制移動 = pel::Tween::Move(ThisRigidbody, POS対象, kForcedMoveSeconds)
                            .SetEase(pel::Ease::InOutCubic)
                            .OnComplete([this, ENUMNEXT] {
                              pel::Collider* body = ThisCollider.Get();
                              pel::Collider* hit = ThisColliderHit.Get();
                              // Exiled: the colliders are gone and the villager stays where it arrived.
                              if (!body || !hit) return;
                              body->SetEnabled(true);
                              hit->SetEnabled(true);
                              ChangeEnumMove(ENUMNEXT);
                            });
}

// ============================================================== steps ====

void Unit::MoveForward(float FLOATSPEED) {
  // Movement is along the way the villager faces, so steering is done by turning alone.
  const float dt = pel::Time::fixedDeltaTime();
  ThisRigidbody->MovePosition(ThisRigidbody->position() + ThisTransform->forward() * FLOATSPEED * dt);
}

// Units per second: 2 at Dash 0, and 2.5 at Dash 5.
float Unit::FloatSpeedChase() const {
  return static_cast<float>(GetParameter(ArrayParameter, EnumParameter::Dash)) * 0.1f + 2.0f;
}

void Unit::FixedUpdate() {
  const float dt = pel::Time::fixedDeltaTime();
  floatTimeCount += dt;
  const float t = floatTimeCount;

  switch (ThisEnumMove) {
    case EnumMove::Tween:
      return;

    case EnumMove::Rest:
      ThisRigidbody->velocity = {};
      // The state becomes Nothing without ChangeEnumMove. DownStamina has already emptied the prey
      // slot, so the next step picks a new prey at once.
      if (t > kRestSeconds) {
        floatStamina = 0;
        ThisEnumMove = EnumMove::Nothing;
        AnimatorInitialize();
      }
      CheckGauge(floatTimeCount * 0.1f);
      return;

    case EnumMove::Get:
      ThisRigidbody->velocity = {};
      if (t > kButcherSeconds) StepGetEnd();
      return;

    case EnumMove::GoVillage:
      StepGoVillage();
      return;

    case EnumMove::Free:
      ThisRigidbody->velocity = {};
      // While dancing, the villager turns back to the village centre once per period, for instance
      // every 7 seconds with Discernment 3.
      if (t > DiscernmentPeriod()) {
        floatTimeCount = 0;
        TurnTowards(Manager->VillageMode->PosVillage, kTurnSeconds);
      }
      return;

    case EnumMove::Conversation:
      StepConversation(t > DiscernmentPeriod());
      return;

    // These states share StepHunt, which looks for a prey whenever the slot is empty, whichever of
    // them is set.
    case EnumMove::Nothing:
    case EnumMove::Observation:
    case EnumMove::Chase:
    case EnumMove::Caution:
    case EnumMove::Death:
      StepHunt();
      return;
  }
}

void Unit::StepGetEnd() {
  floatTimeCount = 0;
  floatTimeCheck = RandomTimeCheck();
  // Set by hand because entering through ChangeEnumMove would turn the hunter to its spot in the
  // village instead of towards kHomeward.
  ThisEnumMove = EnumMove::GoVillage;
  AnimatorInitialize();
  ThisAnimator->SetBool(kMove, true);
  TurnTowards(kHomeward, kTurnSeconds);
  SetItem(Manager->TransformMeat);

  // The carcass goes with the hunter; one already gone (cleared by a return)
  // leaves nothing to remove.
  HuntMode& hunt = *Manager->HuntMode;
  if (Animal* prey = SlotAnimal.Get()) {
    // The prey leaves the list before it is destroyed, so that no other hunter can pick it
    // meanwhile.
    hunt.ListAnimal.erase(std::remove_if(hunt.ListAnimal.begin(), hunt.ListAnimal.end(),
                                         [prey](const pel::Ref<Animal>& a) { return a.Get() == prey; }),
                          hunt.ListAnimal.end());
    pel::Destroy(pel::ObjectOf(prey));
  }
  // Asked last, when this hunter has its meat and is already on the way home. With no hunter left
  // the hunt ends.
  if (hunt.CountUnitHunter() == 0) Manager->VillageMode->SwichVillageMode();
}

// Goes straight ahead for a leg of 5 to 7 seconds and decides only at its end: more than 15 units
// out it heads for the centre, within 1 unit of its spot it starts to dance, otherwise it turns to
// the spot for another leg.
void Unit::StepGoVillage() {
  const pel::Vec3 pos = ThisTransform->position();
  const pel::Vec3 centre = Manager->VillageMode->PosVillage;
  if (floatTimeCount <= floatTimeCheck) {
    MoveForward(kWalkSpeed);
    return;
  }
  if ((pos - centre).SqrMagnitude() > kFarFromVillageSq) {
    AnimatorInitialize();
    ThisAnimator->SetBool(kMove, true);
    ThisAnimator->SetBool(kDash, true);
    floatTimeCount = 0;
    floatTimeCheck = RandomTimeCheck();
    TurnTowards(centre, kTurnSeconds);
    MoveForward(FloatSpeedChase());
    return;
  }
  // The spot is drawn anew for each decision, so a villager may need several legs before one falls
  // within reach.
  const pel::Vec3 spot = CheckPos居場所();
  if ((pos - spot).SqrMagnitude() <= kAtSpotSq) {
    ChangeEnumMove(EnumMove::Free);
    MoveForward(kWalkSpeed);
    return;
  }
  AnimatorInitialize();
  ThisAnimator->SetBool(kMove, true);
  floatTimeCount = 0;
  floatTimeCheck = RandomTimeCheck();
  TurnTowards(spot, kTurnSeconds);
  MoveForward(kWalkSpeed);
}

void Unit::StepConversation(bool timeUp) {
  ThisRigidbody->velocity = {};
  Unit* partner = SlotUnit.Get();
  // The partner has gone, or has already settled the matter and emptied this slot.
  if (!partner) {
    ChangeEnumMove(EnumMove::GoVillage);
    return;
  }
  TurnPartway(partner->ThisTransform->position());
  if (!timeUp) return;
  // Whichever of the two runs out of time first ends the talk for both: a quarrel goes to
  // Check敵対行動, a friendly talk sends both to the village.
  if (GetParameter(partner->ArrayParameter, EnumParameter::Compatibility) !=
      GetParameter(ArrayParameter, EnumParameter::Compatibility)) {
    Manager->VillageMode->Check敵対行動(this);
    return;
  }
  ChangeEnumMove(EnumMove::GoVillage);
  partner->ChangeEnumMove(EnumMove::GoVillage);
  // Both slots are cleared, so neither villager keeps a partner from a talk that is over.
  partner->SlotUnit.Reset();
  SlotUnit.Reset();
}

// Ten seconds less the value: Discernment 0 gives 10, and 9 gives 1. It times the observation, a
// conversation and the turns while dancing.
float Unit::DiscernmentPeriod() const {
  return static_cast<float>(10 - GetParameter(ArrayParameter, EnumParameter::Discernment));
}

void Unit::StepHunt() {
  Animal* prey = SlotAnimal.Get();
  if (!prey) {
    std::vector<pel::Ref<Animal>> targets = Manager->HuntMode->ListAnimal狩り対象();
    // With nothing left to hunt the game goes home. Other hunters may make the same call, but
    // SwichVillageMode ignores it once the hunt is over.
    if (targets.empty()) {
      Manager->VillageMode->SwichVillageMode();
      return;
    }
    SlotAnimal = targets[static_cast<size_t>(pel::Random::RangeInt(0, static_cast<int>(targets.size())))];
    // The slot is filled first, as both LockAnimal and the entry into Observation read the prey
    // from it.
    LockAnimal();
    ChangeEnumMove(EnumMove::Observation);
    return;
  }
  switch (ThisEnumMove) {
    case EnumMove::Nothing:
      // A prey left from before: the next step picks anew.
      SlotAnimal.Reset();
      return;
    case EnumMove::Chase:
      MoveForward(FloatSpeedChase());
      TurnPartway(prey->ThisTransform->position());
      // Between these moments TurnPartway follows the prey loosely; every 5 to 7 seconds a full
      // turn of one second brings the hunter back on line.
      if (floatTimeCount > floatTimeCheck) {
        AnimatorInitialize();
        ThisAnimator->SetBool(kMove, true);
        ThisAnimator->SetBool(kDash, true);
        floatTimeCount = 0;
        floatTimeCheck = RandomTimeCheck();
        TurnTowards(prey->ThisTransform->position(), kTurnSeconds);
        // Resetting the poses stopped the dust, but the sprint goes on.
        ForEachDust(ThisParticleDash, [](pel::ParticleSystemComponent& p) { p.Play(); });
      }
      DownStamina();
      CheckGauge(floatStamina * 0.1f);
      return;
    case EnumMove::Observation:
      ThisRigidbody->velocity = {};
      // Nothing above has moved the clock of this state.
      if (floatTimeCount > DiscernmentPeriod()) ChangeEnumMove(EnumMove::Chase);
      CheckGauge(floatTimeCount * 0.1f);
      return;
    default:
      return;
  }
}

void Unit::DownStamina() {
  // Despite its name floatStamina counts up: it holds the seconds run so far, and a rest sets it
  // back to 0.
  floatStamina += pel::Time::fixedDeltaTime();
  if (floatStamina > floatStaminaLimit()) {
    // Without emptying the slot the hunter would still hold this prey after resting, and would
    // need a step in Nothing to let it go.
    SlotAnimal.Reset();
    OutLockAnimal();
    ChangeEnumMove(EnumMove::Rest);
  }
}

void Unit::CheckGauge(float FLOAT) {
  if (!IsSelected()) return;
  Manager->HuntMode->FollowParameter->Gauge->fillAmount = FLOAT;
}

// =========================================================== items and prey markers ====

void Unit::LockAnimal() {
  // The markers show one prey at a time, that of the selected hunter; the others hunt without any.
  if (!IsSelected()) return;
  Animal* prey = SlotAnimal.Get();
  if (!prey) return;
  HuntMode& hunt = *Manager->HuntMode;
  hunt.FollowLockAnimal->SlotTransformFollow = pel::RefOf(prey->ThisTransform);
  SetActive(hunt.FollowLockAnimal, true);
  hunt.FollowLine->SlotTransformFollow = pel::RefOf(prey->ThisTransform);
  SetActive(hunt.FollowLine, true);

  FollowUi* label = hunt.FollowParaAnimal;
  std::string name;
  // The animal's kind is read from its object's name, so that name must match an EnumAnimal entry.
  // Otherwise the label stays empty.
  if (std::optional<EnumAnimal> kind = EnumParse<EnumAnimal>(pel::ObjectOf(prey)->name)) {
    const std::vector<std::string>& names = Manager->CsvSys->ArrayAnimalName;
    const size_t i = static_cast<size_t>(ToInt(*kind));
    if (i < names.size()) name = names[i];
  }
  label->ThisText->SetText(name);
  label->SlotTransformFollow = pel::RefOf(prey->ThisPos頭上);
  SetActive(label, true);

  prey->CheckGaugeIcon(EnumParameter::Toughness);
  prey->CheckGaugeIcon(EnumParameter::Stamina);
  Manager->TutorialSys->SetTutorial(EnumTutorial::LockAnimal);
}

// Takes down the markers LockAnimal put up. The prey stays in SlotAnimal; letting go of it is the
// caller's part.
void Unit::OutLockAnimal() {
  if (!IsSelected()) return;
  HuntMode& hunt = *Manager->HuntMode;
  hunt.FollowLockAnimal->SlotTransformFollow.Reset();
  SetActive(hunt.FollowLockAnimal, false);
  hunt.FollowParaAnimal->SlotTransformFollow.Reset();
  SetActive(hunt.FollowParaAnimal, false);
  hunt.FollowLine->SlotTransformFollow.Reset();
  SetActive(hunt.FollowLine, false);
}

void Unit::SetItem(pel::Transform* TRANSORIGINAL) {
  pel::GameObject* self = pel::ObjectOf(this);
  pel::GameObject* item = pel::Instantiate(&TRANSORIGINAL->gameObject(), nullptr);
  if (!item) return;
  // Made at the root with the template's world scale, then put into the
  // villager's hands keeping it.
  item->transform.localScale = TRANSORIGINAL->lossyScale();
  item->transform.SetParent(&self->transform, true);
  item->transform.localPosition = {};
  item->transform.localRotation = pel::Quat::Identity();
  // With both anchors set, IKController brings the hands to these points during its IK pass.
  ThisIKController->rightHandAnchor = pel::RefOf(ThisPosHandsUpRight);
  ThisIKController->leftHandAnchor = pel::RefOf(ThisPosHandsUpLeft);
  SlotTransItem = item->TransformRef();
}

// Clearing the anchors with the item gives the hands back to the animation, as IKController leaves
// a hand without an anchor alone.
void Unit::RemoveItem() {
  pel::Transform* item = SlotTransItem.Get();
  if (!item) return;
  pel::Destroy(&item->gameObject());
  SlotTransItem.Reset();
  ThisIKController->rightHandAnchor.Reset();
  ThisIKController->leftHandAnchor.Reset();
}

// ========================================================= appearance ====

void Unit::CheckMaterial() {
  // The temperament chooses hair and skin, so villagers who get along share their colours. A value
  // without a material changes nothing.
  const size_t c = static_cast<size_t>(GetParameter(ArrayParameter, EnumParameter::Compatibility));
  if (c >= Manager->MaterialHair.size() || c >= Manager->MaterialSkin.size()) return;
  pel::Material* hair = Manager->MaterialHair[c];
  pel::Material* skin = Manager->MaterialSkin[c];
  const size_t style = static_cast<size_t>(GetParameter(ArrayParameter, EnumParameter::HairStyle));
  if (style < ArrayRendererHair.size()) {
    if (pel::MeshRenderer* r = ArrayRendererHair[style].Get()) {
      // A hairstyle may use both materials in any slot, so the slots are recognised by their
      // marker materials. Once replaced they no longer match, and a second call leaves the hair as
      // it is.
      for (pel::Material*& m : r->materials) {
        if (m == Manager->MaterialHair判定用)
          m = hair;
        else if (m == Manager->MaterialSkin判定用)
          m = skin;
      }
    }
  }
  // Skin sits in slot 0 of the shirt but slot 1 of the shorts; the shirt's slot 1 belongs to
  // CheckMaterialShirt.
  RendererShirt->SetMaterial(0, skin);
  RendererShorts->SetMaterial(1, skin);
}

void Unit::CheckMaterialShirt() {
  const size_t rank = static_cast<size_t>(GetParameter(ArrayParameter, EnumParameter::Rank));
  // A rank beyond the list of shirts keeps the shirt it has.
  if (rank >= Manager->MaterialShirt.size()) return;
  RendererShirt->SetMaterial(1, Manager->MaterialShirt[rank]);
}

}  // namespace game
