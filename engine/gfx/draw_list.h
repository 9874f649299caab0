// DrawList: everything the 3D pass shows this frame, gathered by the scene and
// handed to the Renderer. Items point at meshes, materials, bitmaps and particle
// systems that their owners keep alive until the frame is drawn.
//
// A mesh renderer component feeds it as
//   list.AddMesh(*r.mesh, transform.LocalToWorld(), r.materials.data(), r.materials.size(),
//                {r.castShadow, r.isStatic});
// Submesh i is drawn with material i; a missing or null material hides that slot.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/bitmap.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/particles.h"

namespace pel {

// Sun, ambient light, sky and fog. Colours are display colours (no gamma step).
// The defaults light ground in full sun at about its own colour: a designer's
// swatch is what the player sees on open ground.
struct Environment {
  Vec3 sunDirection = Vec3{-0.35f, -0.8f, 0.45f}.Normalized();  // the way the light travels
  Color sunColor{0.78f, 0.72f, 0.62f, 1};
  Color ambientSky{0.42f, 0.44f, 0.5f, 1};      // light from above
  Color ambientGround{0.3f, 0.26f, 0.22f, 1};   // light bounced from the ground
  Color skyZenith = Color::Rgb(0x7fb2d9);
  Color skyHorizon = Color::Rgb(0xf3dcb4);  // also the fog colour
  Color belowHorizon = Color::Rgb(0xc9b48e);
  float fogStart = 30.0f;  // world units from the camera
  float fogEnd = 90.0f;
  Color shadowColor{0.35f, 0.3f, 0.32f, 1};  // what a full contact shadow multiplies the ground by
  float groundHeight = 0.0f;                 // where automatic contact shadows lie
};

struct MeshFlags {
  bool castShadow = false;  // a soft blob on the ground under the mesh
  bool isStatic = false;    // never moves: baked once into the static batch
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  Mat4 world;
  uint32_t firstMaterial = 0;  // into DrawList::Materials()
  uint32_t materialCount = 0;
  MeshFlags flags;
};

enum class SpriteFacing {
  Up,      // lying flat on the ground
  Camera,  // turned to the viewer
};

enum class SpriteShape {
  Quad,  // a plain or textured rectangle
  Disc,  // a soft round spot
  Ring,   // a circle outline, strokeWidth thick
  Cross,  // an X from corner to corner, strokeWidth thick
};

struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Sprite {
  Vec3 position;
  Vec2 size{1, 1};  // world units
  SpriteFacing facing = SpriteFacing::Camera;
  float angle = 0;  // degrees around the facing axis
  Color color;
  SpriteShape shape = SpriteShape::Quad;
  float strokeWidth = 0.2f;  // ring and cross: fraction of the half size
  const Bitmap* texture = nullptr;
  UvRect uv;
  bool onTop = false;  // drawn over the scene, ignoring depth
};

enum class LineAlignment {
  View,  // the ribbon turns to the camera
  Up,    // the ribbon lies flat, facing up
};

struct LineDraw {
  uint32_t firstPoint = 0, pointCount = 0;  // into DrawList::Points()
  float width = 0.1f;
  Color startColor, endColor;
  LineAlignment alignment = LineAlignment::View;
};

struct ContactShadow {
  Vec3 position;  // on the ground
  float radius = 0.5f;
  float strength = 1.0f;  // 0..1
};

// What GatherDrawList keeps between the frames of one list (the order of the
// walk and the world matrices it worked out), so that a frame where little
// moved costs little. A copy starts afresh.
class GatherMemo {
 public:
  struct State;
  GatherMemo();
  ~GatherMemo();
  GatherMemo(const GatherMemo&);
  GatherMemo& operator=(const GatherMemo&);
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

class DrawList {
 public:
  Environment environment;  // kept across Clear()
  GatherMemo gatherMemo;    // kept across Clear()

  void Clear();
  void AddMesh(const Mesh& mesh, const Mat4& world, const std::vector<MaterialPtr>& materials, MeshFlags flags = {});
  void AddMesh(const Mesh& mesh, const Mat4& world, const Material* material, MeshFlags flags = {});
  void AddMesh(const Mesh& mesh, const Mat4& world, const Material* const* materials, size_t count, MeshFlags flags);
  void AddSprite(const Sprite& sprite) { sprites_.push_back(sprite); }
  void AddLine(const Vec3* points, int count, float width, Color start, Color end,
               LineAlignment alignment = LineAlignment::View);
  void AddLine(Vec3 from, Vec3 to, float width, Color color, LineAlignment alignment = LineAlignment::View);
  // Its children are drawn with it.
  void AddParticles(const ParticleSystem& system) { particles_.push_back(&system); }
  void AddContactShadow(Vec3 groundPoint, float radius, float strength = 1.0f);

  const std::vector<MeshDraw>& Meshes() const { return meshes_; }
  const std::vector<const Material*>& Materials() const { return materials_; }
  const std::vector<Sprite>& Sprites() const { return sprites_; }
  const std::vector<LineDraw>& Lines() const { return lines_; }
  const std::vector<Vec3>& Points() const { return points_; }
  const std::vector<const ParticleSystem*>& ParticleSystems() const { return particles_; }
  const std::vector<ContactShadow>& Shadows() const { return shadows_; }

 private:
  std::vector<MeshDraw> meshes_;
  std::vector<const Material*> materials_;
  std::vector<Sprite> sprites_;
  std::vector<LineDraw> lines_;
  std::vector<Vec3> points_;
  std::vector<const ParticleSystem*> particles_;
  std::vector<ContactShadow> shadows_;
};

}  // namespace pel
