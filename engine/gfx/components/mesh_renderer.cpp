/*
 * Bounds-checked access to a renderer's material slots.
 */
#include "engine/gfx/components/mesh_renderer.h"

namespace pel {

Material* MeshRenderer::GetMaterial(int slot) const {
  return slot >= 0 && slot < SlotCount() ? materials[static_cast<size_t>(slot)] : nullptr;
}

void MeshRenderer::SetMaterial(int slot, Material* material) {
  if (slot < 0) return;
  // Slots opened up in between stay null: setting slot 3 on a one-slot renderer leaves 1 and 2
  // empty. A negative slot is ignored.
  if (slot >= SlotCount()) materials.resize(static_cast<size_t>(slot) + 1, nullptr);
  materials[static_cast<size_t>(slot)] = material;
}

int MeshRenderer::ReplaceMaterial(const Material* from, Material* to) {
  int changed = 0;
  for (Material*& m : materials)
    if (m == from) {
      m = to;
      ++changed;
    }
  return changed;
}

}  // namespace pel
