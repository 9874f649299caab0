#include "scene/world/slot_mirror.h"

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace scene {

void SlotMirror::Apply() {
  // Only drawing reads the targets' slots: a frame nobody draws leaves them
  // for the next one that is drawn, which writes what the source holds then.
  if (pel::Loop::HasCurrent() && !pel::Loop::Current().drawsFrames) return;
  if (!source) return;
  pel::Material* m = source->GetMaterial(sourceSlot);
  if (appliedOnce_ && m == applied_) return;
  applied_ = m;
  appliedOnce_ = true;
  for (const Target& t : targets)
    if (t.renderer) t.renderer->SetMaterial(t.slot, m);
}

void SlotMirror::RegisterHooks(pel::Scene& scene) { scene.OnLate<SlotMirror>(&SlotMirror::Apply); }

}  // namespace scene
