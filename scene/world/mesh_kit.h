// Small helpers for composing meshes: placements as position, Euler angles
// and scale, and shapes drawn under a placement relative to the builder's
// current one.
#pragma once
#include <utility>

#include "engine/core/math.h"
#include "engine/gfx/mesh_builder.h"

namespace scene {

inline pel::Mat4 Place(pel::Vec3 position, pel::Vec3 euler = {}, pel::Vec3 scale = pel::Vec3::One()) {
  return pel::Mat4::TRS(position, pel::Euler(euler), scale);
}

// Runs draw() with the builder's transform moved by `local`, then puts it back.
template <typename Draw>
void Under(pel::MeshBuilder& b, const pel::Mat4& local, Draw&& draw) {
  pel::Mat4 saved = b.Transform();
  b.SetTransform(saved * local);
  std::forward<Draw>(draw)();
  b.SetTransform(saved);
}

// A colour a little lighter (k > 1) or darker (k < 1).
inline pel::Color Shade(pel::Color c, float k) {
  return {pel::Clamp01(c.r * k), pel::Clamp01(c.g * k), pel::Clamp01(c.b * k), c.a};
}
inline pel::Color Mix(pel::Color a, pel::Color b, float t) {
  return {pel::Lerp(a.r, b.r, t), pel::Lerp(a.g, b.g, t), pel::Lerp(a.b, b.b, t), pel::Lerp(a.a, b.a, t)};
}

inline pel::Color Alpha(pel::Color c, float a) { return {c.r, c.g, c.b, a}; }

// A repeatable pseudo-random number in [0, 1) for scatter placements.
inline float Hash01(int i, int salt = 0) {
  uint32_t h = static_cast<uint32_t>(i) * 0x9e3779b1u + static_cast<uint32_t>(salt) * 0x85ebca6bu + 0x27d4eb2fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return (h & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace scene
