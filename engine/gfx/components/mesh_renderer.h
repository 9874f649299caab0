// MeshRenderer: shows a mesh at its object's place. Submesh i is drawn with
// materials[i]; a slot can be swapped on one renderer without touching any
// other renderer that shows the same mesh. Meshes and materials are owned
// elsewhere (the scene's asset library) and must outlive the renderer.
#pragma once
#include <vector>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"

namespace pel {

class MeshRenderer {
 public:
  const Mesh* mesh = nullptr;
  std::vector<Material*> materials;  // one per submesh slot; null hides that slot
  bool castShadow = false;           // a soft blob on the ground under the mesh
  bool isStatic = false;             // never moves: baked once into the static batch
  bool enabled = true;

  int SlotCount() const { return static_cast<int>(materials.size()); }
  // Null for a slot out of range.
  Material* GetMaterial(int slot) const;
  // Grows the slot list when needed.
  void SetMaterial(int slot, Material* material);
  // Every slot that holds `from` gets `to`; returns how many changed.
  int ReplaceMaterial(const Material* from, Material* to);
};

}  // namespace pel
