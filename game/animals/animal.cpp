/*
 * Moves one animal on the fixed step through roaming, fleeing and death. Each move goes along the
 * transform's forward while a separate tween turns it, so a change of course bends the path. A
 * flight begins through SetCaution and ends in FixedUpdate once the villager is far or gone, which
 * adds one to intStamina until the animal is tired. floatTimeCount is the clock of both roaming
 * and flight. Hits and death are set from outside and read here for the speed, the step and the
 * icon rows.
 */
#include "game/animals/animal.h"

#include <algorithm>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/anim/humanoid_poser.h"
#include "engine/core/random.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/loop/clock.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/ui/follow_ui.h"
#include "game/ui/follow_world.h"
#include "game/ui/tutorial_sys.h"
#include "game/villagers/unit.h"

namespace game {

namespace {

constexpr float kCautionDistanceSq = 25;   // a villager within 5 m keeps the animal fleeing
constexpr float kTurnSeconds = 1;          // every turn of an animal takes 1 s of game time
constexpr float kRoamSpeed = 1;            // units per second
constexpr float kSteerMin = 5, kSteerMax = 7;  // seconds between two re-steers while roaming
constexpr float kHabitatCentreZ = 20;

// The rotation that looks along `direction`; nothing for a zero-length one,
// where no facing is defined and the animal keeps its own.
std::optional<pel::Quat> Facing(pel::Vec3 direction) {
  // The length is squared, so anything shorter than 1e-6 units counts as zero.
  if (direction.SqrMagnitude() < 1e-12f) return std::nullopt;
  return pel::LookRotation(direction);
}

bool Contains(const std::vector<pel::Ref<Animal>>& list, const Animal* a) {
  return std::any_of(list.begin(), list.end(), [a](const pel::Ref<Animal>& r) { return r.Get() == a; });
}

}  // namespace

// -------------------------------------------------------------- the step --

void Animal::FixedUpdate() {
  const float dt = pel::Time::fixedDeltaTime();
  // A flight inherits the count from roaming: after 6 s of roaming, an animal whose turnEvery is 5
  // turns again on the first step of its flight.
  floatTimeCount += dt;
  switch (ThisEnumMove) {
    case EnumMove::Caution: {
      Unit* unit = SlotUnitCaution.Get();
      // A villager that is gone is as good as far away: the flight ends.
      float distanceSq = unit ? (ThisTransform->position() - unit->ThisTransform->position()).SqrMagnitude() : 0;
      if (unit && distanceSq <= kCautionDistanceSq) {
        // Higher Discernment corrects the course more often: 4 gives a turn every 6 s. A step that
        // starts a turn does not move the animal.
        const float turnEvery = 10.0f - static_cast<float>(GetParameter(ArrayParameter, EnumParameter::Discernment));
        if (floatTimeCount > turnEvery) {
          floatTimeCount = 0;
          RotateEscape(unit->ThisTransform->position());
        } else {
          MoveForward(FloatSpeedEscape());
        }
        return;
      }
      floatTimeCount = 0;
      ThisEnumMove = EnumMove::Nothing;
      SlotUnitCaution.Reset();
      const int stamina = GetParameter(ArrayParameter, EnumParameter::Stamina);
      // With Stamina 3 the third completed flight sets boolFatigue, and later flights are no
      // longer counted. With Stamina 0 the block never runs, so the animal does not tire.
      if (intStamina < stamina) {
        ++intStamina;
        if (intStamina >= stamina) {
          boolFatigue = true;
          if (WidgetShowsThis()) Manager->TutorialSys->SetTutorial(EnumTutorial::Fatigue);
        } else if (WidgetShowsThis()) {
          Manager->TutorialSys->SetTutorial(EnumTutorial::ParameterStaminaAnimal);
        }
        CheckGaugeIcon(EnumParameter::Stamina);
      }
      return;
    }
    case EnumMove::Death:
      // Cleared on every step, so a push from the physics does not keep a carcass sliding.
      ThisRigidbody->velocity = {};
      return;
    default:
      break;
  }
  MoveForward(kRoamSpeed);
  // floatTimeCheck is 0 by default, so a new animal picks its first heading at once.
  if (floatTimeCount <= floatTimeCheck) return;
  // Also ends the dash flag and the dust left over from a flight, which run on until this
  // re-steer.
  AnimatorInitialize();
  ThisAnimator->SetBool(pel::AnimParam::kMove, true);
  floatTimeCount = 0;
  floatTimeCheck = pel::Random::RangeFloat(kSteerMin, kSteerMax);
  HuntMode& hunt = *Manager->HuntMode;
  int count = 0;
  // An animal on the ignore list sizes its habitat by every reference in ListAnimal that is still
  // alive, the others by the hunted count.
  if (Contains(hunt.ListAnimalIgnore, this)) {
    count = static_cast<int>(std::count_if(hunt.ListAnimal.begin(), hunt.ListAnimal.end(),
                                           [](const pel::Ref<Animal>& a) { return static_cast<bool>(a); }));
  } else {
    count = static_cast<int>(hunt.CountAnimal狩り対象());
  }
  TurnTo(Pos生息範囲(count));
}

float Animal::FloatSpeedEscape() const {
  const float dash = static_cast<float>(GetParameter(ArrayParameter, EnumParameter::Dash));
  const int toughness = GetParameter(ArrayParameter, EnumParameter::Toughness);
  // Wounds take up to half the speed; an animal without toughness is never slowed by them.
  float wounds = 1;
  if (toughness > 0) {
    // The clamp keeps damage beyond the toughness from slowing the animal below half.
    const int left = std::clamp(toughness - intDamage, 0, toughness);
    wounds = 0.5f + 0.5f * static_cast<float>(left) / static_cast<float>(toughness);
  }
  // Dash 20, toughness 4, damage 3 and tired: 5 * 0.5 * 0.625 gives about 1.56 units per second,
  // and a quarter of that under boolAnimalSpeedDown.
  return (3 + 0.1f * dash) * (boolFatigue ? 0.5f : 1.0f) * wounds * (Manager->HuntMode->boolAnimalSpeedDown ? 0.25f : 1.0f);
}

void Animal::MoveForward(float FLOATSPEED) {
  ThisRigidbody->MovePosition(ThisRigidbody->position() + ThisTransform->forward() * (FLOATSPEED * pel::Time::fixedDeltaTime()));
}

// ---------------------------------------------------------------- flight --

void Animal::SetCaution(Unit* UNIT対象) {
  // A carcass neither notices nor flees.
  if (ThisEnumMove == EnumMove::Death || !UNIT対象) return;
  ThisEnumMove = EnumMove::Caution;
  // A call during a flight switches to the newer villager, and the broken-off flight is not
  // counted in intStamina.
  SlotUnitCaution = pel::RefOf(UNIT対象);
  AnimatorInitialize();
  ThisAnimator->SetBool(pel::AnimParam::kMove, true);
  ThisAnimator->SetBool(pel::AnimParam::kDash, true);
  RotateEscape(UNIT対象->ThisTransform->position());
  if (WidgetShowsThis()) Manager->TutorialSys->SetTutorial(EnumTutorial::Caution);
  ThisParticleDash->Play();
}

void Animal::RotateEscape(pel::Vec3 POS対象) {
  // Looks at the villager first, then turns half round in that frame, so forward becomes the exact
  // opposite: a villager at +Z sends the animal to -Z.
  std::optional<pel::Quat> look = Facing(POS対象 - ThisTransform->position());
  if (!look) return;
  StartTurn(*look * pel::AngleAxis(180, pel::Vec3::Up()));
}

void Animal::TurnTo(pel::Vec3 POS) {
  std::optional<pel::Quat> look = Facing(POS - ThisTransform->position());
  if (look) StartTurn(*look);
}

void Animal::StartTurn(pel::Quat to) {
  // A turn still running would pull the animal back once the newer one ends.
  TweenTurn.Kill();
  TweenTurn = pel::Tween::LocalRotate(ThisTransform, to, kTurnSeconds);
}

void Animal::AnimatorInitialize() {
  ThisAnimator->SetBool(pel::AnimParam::kMove, false);
  ThisAnimator->SetBool(pel::AnimParam::kDash, false);
  ThisParticleDash->Stop();
}

// ------------------------------------------------------ the animal widget --

bool Animal::WidgetShowsThis() const {
  // Without the null test, an animal that has no ThisPos頭上 would match a widget that follows
  // nothing.
  return ThisPos頭上 && Manager->HuntMode->FollowParaAnimal->SlotTransformFollow.Get() == ThisPos頭上;
}

void Animal::CheckGaugeIcon(EnumParameter ENUM) {
  if (!WidgetShowsThis()) return;
  FollowUi& widget = *Manager->HuntMode->FollowParaAnimal;
  const bool stamina = ENUM == EnumParameter::Stamina;
  const std::vector<pel::Image*>& row = stamina ? widget.ArrayIconB : widget.ArrayIconA;
  const int used = stamina ? intStamina : intDamage;
  const int points = GetParameter(ArrayParameter, stamina ? EnumParameter::Stamina : EnumParameter::Toughness);
  // Used points win over the total: with 5 icons, 3 points and 1 used, the first is filled, the
  // next two are white and the last two transparent.
  for (size_t i = 0; i < row.size(); ++i) {
    const int at = static_cast<int>(i);
    if (at < used) {
      row[i]->color = Manager->HuntMode->ColorGaugeFill;
    } else {
      row[i]->color = pel::Color{1, 1, 1, at < points ? 1.0f : 0.0f};
    }
  }
}

// ------------------------------------------------------ exclusion marker --

void Animal::SetFoot() {
  HuntMode& hunt = *Manager->HuntMode;
  pel::GameObject* marker = pel::ObjectOf(hunt.FollowLockAnimal);
  pel::GameObject* copy = pel::Scene::Current().Clone(marker, marker->parentObject());
  if (!copy) return;
  // The copy takes over whether the marker is shown, but not its scale, which is set to one
  // whatever the marker has at this moment.
  copy->SetActive(marker->activeSelf());
  copy->transform.localScale = pel::Vec3::One();
  FollowWorld* follow = copy->GetComponent<FollowWorld>();
  follow->SlotTransformFollow = pel::RefOf(ThisTransform);
  follow->ThisSprite->sprite = hunt.IconOutAnimal;
  // The hunt keeps a reference to the copy, through which the marker can be found again.
  hunt.ListAnimalFoot.push_back(pel::RefOf(follow));
}

// --------------------------------------------------------------- habitat --

pel::Vec3 Animal::Pos生息範囲(int COUNT) {
  const float c = static_cast<float>(COUNT);
  // The area grows with the count: 6 animals give x from -12 to 12 and z from 14 to 26, and 0
  // gives the single point (0, 0, 20).
  const float x = pel::Random::RangeFloat(-2 * c, 2 * c);
  const float z = pel::Random::RangeFloat(-c, c) + kHabitatCentreZ;
  return {x, 0, z};
}

}  // namespace game
