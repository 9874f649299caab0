// The walk is planned once per hierarchy: the objects in hierarchy order,
// with the renderer components each carries, leaving out every subtree with
// nothing to draw. The scene's hierarchy version changes whenever objects,
// parents, sibling order or components do, so while it holds, the plan does.
// Each frame then reads only the planned objects' first bytes (activation,
// layer, local values) and their renderers, never a list of children or
// components.
//
// World matrices are kept per planned object with the local values and the
// parent's matrix they came from: while both are the same bits, the product
// is too, and it is not worked out again.
#include "engine/gfx/components/gather_draw_list.h"

#include <cstring>
#include <vector>

#include "engine/gfx/components/line_renderer.h"
#include "engine/gfx/components/mesh_renderer.h"
#include "engine/gfx/components/particle_system_component.h"
#include "engine/gfx/components/sprite_renderer.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {

constexpr uint32_t kGatherNoParent = 0xffffffffu;

// A transform's three local values, and their copies below, lie side by
// side: one comparison of the run covers them all, bit for bit.
constexpr size_t kLocalBytes = sizeof(Vec3) + sizeof(Quat) + sizeof(Vec3);
static_assert(alignof(Vec3) == alignof(float) && alignof(Quat) == alignof(float), "no padding between the values");

}  // namespace

struct GatherMemo::State {
  struct PlanEntry {
    const GameObject* object;
    uint32_t parent;  // index of the parent's entry, or kGatherNoParent for a root
    uint32_t end;     // one past the last entry of its subtree
    const MeshRenderer* mesh;
    const SpriteRenderer* sprite;
    const LineRenderer* line;
    const ParticleSystemComponent* particles;
  };

  // An object's world matrix and what it was worked out from.
  struct KeptWorld {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    uint64_t parentVersion = 0;
    uint64_t version = 0;  // 0: not worked out yet; a new number whenever `world` changes
    Mat4 world;
  };

  const Scene* scene = nullptr;
  uint64_t hierarchyVersion = 0;
  bool planned = false;
  std::vector<PlanEntry> plan;
  std::vector<KeptWorld> kept;  // kept[i] for plan[i]
  uint64_t nextVersion = 1;

  // Adds o and its subtree in hierarchy order; drops them again when none of
  // them carries a renderer.
  void Plan(const GameObject& o, uint32_t parent) {
    const uint32_t at = static_cast<uint32_t>(plan.size());
    plan.push_back({&o, parent, 0, o.GetComponent<MeshRenderer>(), o.GetComponent<SpriteRenderer>(),
                    o.GetComponent<LineRenderer>(), o.GetComponent<ParticleSystemComponent>()});
    for (const GameObject* c : o.children()) Plan(*c, at);
    const PlanEntry& p = plan[at];
    if (plan.size() == at + 1u && !p.mesh && !p.sprite && !p.line && !p.particles) {
      plan.pop_back();
      return;
    }
    plan[at].end = static_cast<uint32_t>(plan.size());
  }

  void Replan(const Scene& s) {
    plan.clear();
    for (const GameObject* root : s.roots()) Plan(*root, kGatherNoParent);
    kept.assign(plan.size(), KeptWorld{});
    scene = &s;
    hierarchyVersion = s.hierarchyVersion();
    planned = true;
  }
};

GatherMemo::GatherMemo() : state_(std::make_unique<State>()) {}
GatherMemo::~GatherMemo() = default;
GatherMemo::GatherMemo(const GatherMemo&) : state_(std::make_unique<State>()) {}
GatherMemo& GatherMemo::operator=(const GatherMemo& other) {
  if (this != &other) state_ = std::make_unique<State>();
  return *this;
}

void GatherDrawList(Scene& scene, DrawList& list, const GatherOptions& options) {
  if (options.clearFirst) list.Clear();
  GatherMemo::State& memo = list.gatherMemo.state();
  if (!memo.planned || memo.scene != &scene || memo.hierarchyVersion != scene.hierarchyVersion()) memo.Replan(scene);
  static const Mat4 kIdentity = Mat4::Identity();
  const std::vector<GatherMemo::State::PlanEntry>& plan = memo.plan;
  const size_t n = plan.size();
  for (size_t i = 0; i < n;) {
    // The objects lie apart from one another: ask for the coming ones while
    // this one is worked on.
    constexpr size_t kAhead = 4;
    if (i + kAhead < n) {
      __builtin_prefetch(plan[i + kAhead].object);
      if (const MeshRenderer* r = plan[i + kAhead].mesh) __builtin_prefetch(r);
    }
    const GatherMemo::State::PlanEntry& p = plan[i];
    const GameObject& o = *p.object;
    if (!o.activeInHierarchy()) {  // an inactive object hides its whole subtree
      i = p.end;
      continue;
    }
    const Transform& t = o.transform;
    GatherMemo::State::KeptWorld& k = memo.kept[i];
    const GatherMemo::State::KeptWorld* parent = p.parent == kGatherNoParent ? nullptr : &memo.kept[p.parent];
    const uint64_t parentVersion = parent ? parent->version : 0;
    if (k.version == 0 || k.parentVersion != parentVersion ||
        std::memcmp(&k.position, &t.localPosition, kLocalBytes) != 0) {
      k.world = (parent ? parent->world : kIdentity) * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
      k.position = t.localPosition;
      k.rotation = t.localRotation;
      k.scale = t.localScale;
      k.parentVersion = parentVersion;
      k.version = memo.nextVersion++;
    }
    if (LayerMask::Bit(o.layer) & options.layerMask) {
      if (const MeshRenderer* r = p.mesh; r && r->enabled && r->mesh)
        list.AddMesh(*r->mesh, k.world, r->materials.data(), r->materials.size(), {r->castShadow, r->isStatic});
      if (const SpriteRenderer* sprite = p.sprite; sprite && sprite->enabled) list.AddSprite(sprite->ToSprite(k.world));
      if (p.line) p.line->AddTo(list);
      if (const ParticleSystemComponent* ps = p.particles; ps && ps->enabled) list.AddParticles(ps->system);
    }
    ++i;
  }
}

}  // namespace pel
