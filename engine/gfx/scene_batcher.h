// SceneBatcher: turns the draw list's meshes into a few world-space batches so a
// whole scene costs a bounded number of draw calls, however many objects and
// materials it has. Material colour, emission and shading travel per vertex:
//   static   - items flagged static, rebuilt only when one of them changes;
//   opaque   - everything else that is opaque and in view;
//   transparent - blended slots, items ordered back to front.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/batch_geometry.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"

namespace pel {

class SceneBatcher {
 public:
  void Build(const DrawList& list, const Camera& camera);

  const SceneGeometry& Static() const { return static_; }
  // Whether Build() rebuilt the static batch (the renderer then uploads it again).
  bool StaticChanged() const { return staticChanged_; }
  const SceneGeometry& Opaque() const { return opaque_; }
  const SceneGeometry& Transparent() const { return transparent_; }
  // Contact shadows the meshes asked for with castShadow, in world space.
  const std::vector<ContactShadow>& AutoShadows() const { return autoShadows_; }
  int Culled() const { return culled_; }

  // World-space bounding sphere of a mesh drawn with `world`.
  static void WorldSphere(const Mesh& mesh, const Mat4& world, Vec3* centre, float* radius);

 private:
  void Append(SceneGeometry& out, const MeshDraw& d, const DrawList& list, bool transparentSlots);
  uint64_t StaticSignature(const DrawList& list) const;
  void AddAutoShadow(const MeshDraw& d, const Environment& env);

  SceneGeometry static_, opaque_, transparent_;
  std::vector<ContactShadow> autoShadows_;
  std::vector<uint32_t> remap_, stamps_;
  uint32_t stamp_ = 0;
  std::vector<std::pair<float, size_t>> sorted_;
  uint64_t staticSignature_ = 0;
  bool hasStatic_ = false;
  bool staticChanged_ = false;
  int culled_ = 0;
};

}  // namespace pel
