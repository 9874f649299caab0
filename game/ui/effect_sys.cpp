#include "game/ui/effect_sys.h"

#include "engine/gfx/components/particle_system_component.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"

namespace game {

namespace {

// Both operations: no early stop, destroyed 5 s of game time after the copy appears.
constexpr float kStopSeconds = 0;     // real time; 0: never stopped early
constexpr float kDestroySeconds = 5;  // game time

// Clones the effect template at the top of the hierarchy and schedules its end.
pel::GameObject* MakeEffect(const pel::Ref<pel::GameObject>& tmpl, float FLOATDESTOP, float FLOATDESTROY) {
  pel::GameObject* copy = pel::Instantiate(tmpl.Get(), nullptr);
  if (!copy) return nullptr;
  copy->SetActive(true);  // a hidden template still gives a visible effect
  if (FLOATDESTOP != 0) {
    pel::Ref<pel::ParticleSystemComponent> particles = pel::RefOf(copy->GetComponent<pel::ParticleSystemComponent>());
    pel::DelayedCall(FLOATDESTOP, [particles] {
      if (pel::ParticleSystemComponent* p = particles.Get()) p->Stop();
    });
  }
  pel::Destroy(copy, FLOATDESTROY);
  return copy;
}

}  // namespace

void EffectSys::SetEffectPos(pel::Vec3 POS, pel::GameObject* TRANSEFFECT, float FLOAT遅延) {
  pel::Ref<pel::GameObject> tmpl = pel::RefOf(TRANSEFFECT);
  pel::DelayedCall(FLOAT遅延, [tmpl, POS] {
    if (pel::GameObject* copy = MakeEffect(tmpl, kStopSeconds, kDestroySeconds)) copy->transform.SetPosition(POS);
  });
}

void EffectSys::SetEffectParent(pel::Transform* TRANS, pel::GameObject* TRANSEFFECT, float FLOAT遅延) {
  pel::Ref<pel::GameObject> tmpl = pel::RefOf(TRANSEFFECT);
  pel::Ref<pel::Transform> parent = pel::RefOf(TRANS);
  pel::DelayedCall(FLOAT遅延, [tmpl, parent] {
    // A carrier destroyed during the delay gets no effect: the copy would
    // otherwise sit at the top of the scene, far from anything.
    pel::Transform* p = parent.Get();
    if (!p) return;
    pel::GameObject* copy = MakeEffect(tmpl, kStopSeconds, kDestroySeconds);
    if (!copy) return;
    copy->transform.SetParent(p, true);
    copy->transform.localScale = pel::Vec3::One();
    copy->transform.localPosition = pel::Vec3{};
  });
}

}  // namespace game
