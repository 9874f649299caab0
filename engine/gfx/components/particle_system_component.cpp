#include "engine/gfx/components/particle_system_component.h"

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace pel {

void ParticleSystemComponent::StopAndClear() {
  system.Stop();
  system.Clear();
}

void ParticleSystemComponent::Advance(float dt, const Mat4& world, bool active) {
  bool awakened = active && !wasActive_;
  wasActive_ = active;
  if (!active) return;
  if (awakened && playOnAwake) {
    system.Clear();
    // Places the emitter first, so the first particles start where the object is.
    system.Update(0, world);
    system.Play();
  }
  system.Update(dt, world);
}

void ParticleSystemComponent::UpdateAll(Scene& scene, float dt) {
  // The records carry the owner; what is added meanwhile waits for the next pass.
  const std::vector<ComponentRecord*>& records = scene.RecordsOf<ParticleSystemComponent>();
  const size_t n = records.size();
  for (size_t i = 0; i < n; ++i) {
    const ComponentRecord* r = records[i];
    if (r->dead) continue;
    auto* p = static_cast<ParticleSystemComponent*>(r->ptr);
    // Idle and not waiting to play on awake: advancing it would change nothing,
    // so neither its object nor its place is looked at.
    if (!p->playOnAwake && p->system.IsIdle()) continue;
    GameObject* o = r->owner;
    bool active = o && p->enabled && o->activeInHierarchy();
    p->Advance(dt, active ? o->transform.LocalToWorld() : Mat4::Identity(), active);
  }
}

void ParticleSystemComponent::Install(Loop& loop) {
  Loop* l = &loop;
  loop.updateEngine = [l](float gameSeconds, float) {
    if (l->drawsFrames) UpdateAll(l->scene, gameSeconds);
  };
}

}  // namespace pel
