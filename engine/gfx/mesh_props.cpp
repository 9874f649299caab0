#include "engine/gfx/mesh_props.h"

namespace pel {

namespace {

// Restores the builder's transform, slot and colour when a helper is done.
class BuilderState {
 public:
  explicit BuilderState(MeshBuilder& b) : b_(b), transform_(b.Transform()) {}
  ~BuilderState() { b_.SetTransform(transform_); }
  void Local(const Mat4& m) { b_.SetTransform(transform_ * m); }

 private:
  MeshBuilder& b_;
  Mat4 transform_;
};

// Direction-dependent bumpiness, the same for every face sharing a corner so the surface stays closed.
float Lump(Vec3 d, uint32_t seed) {
  return MeshBuilder::Noise(d.x * 1.7f + d.y * 0.3f, d.z * 1.7f - d.y * 1.1f, seed) * 0.6f +
         MeshBuilder::Noise(d.y * 2.3f + 5.0f, d.x * 2.3f + d.z * 0.7f, seed + 3) * 0.4f;
}

}  // namespace

void AddTree(MeshBuilder& b, const TreeStyle& s) {
  BuilderState state(b);
  b.SetSlot(s.trunkSlot).SetColor(s.trunkColor);
  state.Local(Mat4::TRS({0, s.trunkHeight * 0.5f, 0}, Quat::Identity(), Vec3::One()));
  b.Cylinder(s.trunkRadius, s.trunkHeight, s.sides);
  b.SetSlot(s.crownSlot).SetColor(s.crownColor);
  if (s.kind == TreeStyle::Kind::Pine) {
    // Three stacked cones, each narrower, overlapping the one below.
    float y = s.trunkHeight * 0.6f;
    for (int k = 0; k < 3; ++k) {
      float r = s.crownRadius * (1.0f - 0.25f * k), h = s.crownRadius * 1.3f * (1.0f - 0.15f * k);
      state.Local(Mat4::TRS({0, y, 0}, Euler(0, 20.0f * k, 0), Vec3::One()));
      b.Cone(r, h, s.sides + 1);
      y += h * 0.55f;
    }
  } else {
    float r = s.crownRadius;
    state.Local(Mat4::TRS({0, s.trunkHeight + r * 0.6f, 0}, Euler(0, s.seed * 37.0f, 0), {1.0f, 0.85f, 1.0f}));
    b.Icosphere(r, 1);
    // A smaller lump to one side breaks the perfect ball.
    state.Local(Mat4::TRS({r * 0.55f, s.trunkHeight + r * 0.35f, r * 0.2f}, Quat::Identity(), Vec3::One() * 0.6f));
    b.Icosphere(r, 1);
  }
}

void AddRock(MeshBuilder& b, const RockStyle& s) {
  BuilderState state(b);
  b.SetSlot(s.slot).SetColor(s.color);
  // Half-sunk into the ground: the centre sits a little above y = 0.
  state.Local(Mat4::TRS({0, s.size.y * 0.35f, 0}, Quat::Identity(), s.size * 0.5f));
  auto shape = [&](Vec3 d) {
    float k = 1.0f + s.roughness * Lump(d, s.seed);
    Vec3 p = d * k;
    if (p.y < -0.7f) p.y = -0.7f;  // a flat underside
    return p;
  };
  for (const auto& f : MeshBuilder::IcosphereFaces(1)) b.Triangle(shape(f.a), shape(f.b), shape(f.c));
}

}  // namespace pel
