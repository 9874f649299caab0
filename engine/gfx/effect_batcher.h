// EffectBatcher: the unlit, blended part of the 3D pass as quads in world space:
// contact shadows, sprites, line ribbons and particles. One batch is one draw
// call per texture run (untextured quads join any run).
#pragma once
#include <vector>

#include "engine/gfx/batch_geometry.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"

namespace pel {

class EffectBatcher {
 public:
  // extraShadows: the ones the meshes asked for (SceneBatcher::AutoShadows()).
  void Build(const DrawList& list, const Camera& camera, const std::vector<ContactShadow>& extraShadows);

  const FxGeometry& Shadows() const { return shadows_; }
  const FxGeometry& Effects() const { return effects_; }  // depth-tested
  const FxGeometry& OnTop() const { return onTop_; }      // over everything in the scene

 private:
  void AddShadow(const ContactShadow& s, const Environment& env, const Camera& camera);
  void AddSprite(const Sprite& s, const Camera& camera);
  void AddLine(const LineDraw& l, const DrawList& list, const Camera& camera);
  void AddParticles(const ParticleSystem& p, const Camera& camera);

  FxGeometry shadows_, effects_, onTop_;
};

}  // namespace pel
