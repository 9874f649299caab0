// GatherDrawList: what the scene shows this frame, read off its components.
// Walks every object that is active in the hierarchy (an inactive object hides
// its whole subtree) and adds each enabled MeshRenderer, SpriteRenderer,
// LineRenderer and ParticleSystemComponent it carries, in hierarchy order.
// A list gathered again keeps what it can from its last gather (see
// GatherMemo); what comes out is a fresh walk's, to the bit.
#pragma once
#include <cstdint>

#include "engine/gfx/draw_list.h"

namespace pel {

class Scene;

struct GatherOptions {
  uint32_t layerMask = 0xffffffffu;  // objects on other layers are skipped (their children are not)
  bool clearFirst = true;            // start from an empty list; the environment is kept either way
};

void GatherDrawList(Scene& scene, DrawList& list, const GatherOptions& options = {});

}  // namespace pel
