#include "scene/world/slot_mirror.h"

#include "engine/gfx/components/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace scene {

void SlotMirror::Apply() {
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
