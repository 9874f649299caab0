#include "engine/gfx/components/gather_draw_list.h"

#include <memory>
#include <vector>

#include "engine/gfx/components/line_renderer.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {

struct Gatherer {
  DrawList& list;
  const GatherOptions& options;
  // The draw list takes shared materials; these alias the renderer's plain
  // pointers without owning them, and the buffer is reused between objects.
  std::vector<MaterialPtr> slots;

  void AddMesh(const MeshRenderer& r, const Mat4& world) {
    slots.clear();
    for (Material* m : r.materials) slots.emplace_back(MaterialPtr(), m);
    list.AddMesh(*r.mesh, world, slots, {r.castShadow, r.isStatic});
  }

  // parentWorld: the parent's world matrix, carried down so each object costs one product.
  void Visit(const GameObject& o, const Mat4& parentWorld) {
    if (!o.activeInHierarchy()) return;
    const Transform& t = o.transform;
    Mat4 world = parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
    if (LayerMask::Bit(o.layer) & options.layerMask) {
      const MeshRenderer* mesh = o.GetComponent<MeshRenderer>();
      if (mesh && mesh->enabled && mesh->mesh) AddMesh(*mesh, world);
      const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
      if (sprite && sprite->enabled) list.AddSprite(sprite->ToSprite(world));
      if (const LineRenderer* line = o.GetComponent<LineRenderer>()) line->AddTo(list);
      if (const ParticleSystemComponent* p = o.GetComponent<ParticleSystemComponent>())
        if (p->enabled) list.AddParticles(p->system);
    }
    for (const GameObject* c : o.children()) Visit(*c, world);
  }
};

}  // namespace

void GatherDrawList(Scene& scene, DrawList& list, const GatherOptions& options) {
  if (options.clearFirst) list.Clear();
  Gatherer g{list, options, {}};
  for (const GameObject* root : scene.roots()) g.Visit(*root, Mat4::Identity());
}

}  // namespace pel
