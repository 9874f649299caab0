#include "engine/gfx/scene_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pel {

namespace {

struct Hasher {
  uint64_t h = 1469598103934665603ULL;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};

Mat4 NormalMatrix(const Mat4& world) {
  Mat4 inv = world.Inverse(), r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.At(row, col) = inv.At(col, row);
  return r;
}

int8_t Snorm(float v) { return static_cast<int8_t>(std::lround(Clamp(v, -1.0f, 1.0f) * 127.0f)); }

bool Mirrored(const Mat4& a) {
  float det = a.At(0, 0) * (a.At(1, 1) * a.At(2, 2) - a.At(1, 2) * a.At(2, 1)) -
              a.At(0, 1) * (a.At(1, 0) * a.At(2, 2) - a.At(1, 2) * a.At(2, 0)) +
              a.At(0, 2) * (a.At(1, 0) * a.At(2, 1) - a.At(1, 1) * a.At(2, 0));
  return det < 0;
}

const Material* SlotMaterial(const MeshDraw& d, const DrawList& list, int slot) {
  if (static_cast<uint32_t>(slot) >= d.materialCount) return nullptr;
  return list.Materials()[d.firstMaterial + slot];
}

bool HasSlots(const MeshDraw& d, const DrawList& list, bool transparent) {
  int n = std::min<int>(d.mesh->SubmeshCount(), static_cast<int>(d.materialCount));
  for (int s = 0; s < n; ++s) {
    const Material* m = SlotMaterial(d, list, s);
    if (m && m->transparent == transparent) return true;
  }
  return false;
}

}  // namespace

void SceneBatcher::WorldSphere(const Mesh& mesh, const Mat4& world, Vec3* centre, float* radius) {
  const Bounds& b = mesh.GetBounds();
  *centre = world.MultiplyPoint3x4(b.Center());
  float sx = world.MultiplyVector({1, 0, 0}).Magnitude(), sy = world.MultiplyVector({0, 1, 0}).Magnitude(),
        sz = world.MultiplyVector({0, 0, 1}).Magnitude();
  *radius = b.Extents().Magnitude() * std::max({sx, sy, sz});
}

uint64_t SceneBatcher::StaticSignature(const DrawList& list) const {
  Hasher h;
  for (const MeshDraw& d : list.Meshes()) {
    if (!d.flags.isStatic || !d.mesh) continue;
    h.Value(d.mesh);
    h.Value(d.mesh->Version());
    h.Bytes(d.world.m, sizeof d.world.m);
    for (uint32_t k = 0; k < d.materialCount; ++k) {
      const Material* m = list.Materials()[d.firstMaterial + k];
      h.Value(m);
      if (!m) continue;
      h.Value(m->color);
      h.Value(m->emission);
      h.Value(m->shading);
      h.Value(m->transparent);
    }
  }
  return h.h;
}

void SceneBatcher::Build(const DrawList& list, const Camera& camera) {
  opaque_.Clear();
  transparent_.Clear();
  autoShadows_.clear();
  sorted_.clear();
  culled_ = 0;

  uint64_t signature = StaticSignature(list);
  staticChanged_ = !hasStatic_ || signature != staticSignature_;
  if (staticChanged_) {
    static_.Clear();
    for (const MeshDraw& d : list.Meshes())
      if (d.flags.isStatic && d.mesh) Append(static_, d, list, false);
    staticSignature_ = signature;
    hasStatic_ = true;
  }

  Vec3 eye = camera.position, forward = camera.Forward();
  const auto& meshes = list.Meshes();
  for (size_t i = 0; i < meshes.size(); ++i) {
    const MeshDraw& d = meshes[i];
    if (!d.mesh) continue;
    if (d.flags.castShadow) AddAutoShadow(d, list.environment);
    Vec3 centre;
    float radius;
    WorldSphere(*d.mesh, d.world, &centre, &radius);
    bool visible = camera.SeesSphere(centre, radius);
    if (!d.flags.isStatic) {
      if (!visible) {
        ++culled_;
        continue;
      }
      Append(opaque_, d, list, false);
    }
    if (visible && HasSlots(d, list, true)) sorted_.push_back({Dot(centre - eye, forward), i});
  }
  // Far to near, so nearer glass blends over what lies behind it.
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& s : sorted_) Append(transparent_, meshes[s.second], list, true);
}

void SceneBatcher::Append(SceneGeometry& out, const MeshDraw& d, const DrawList& list, bool transparentSlots) {
  const Mesh& mesh = *d.mesh;
  Mat4 normalMatrix = NormalMatrix(d.world);
  bool flip = Mirrored(d.world);
  int slots = std::min<int>(mesh.SubmeshCount(), static_cast<int>(d.materialCount));
  for (int s = 0; s < slots; ++s) {
    const Material* m = SlotMaterial(d, list, s);
    if (!m || m->transparent != transparentSlots) continue;
    const auto& src = mesh.submeshes[s];
    remap_.assign(mesh.vertices.size(), UINT32_MAX);
    uint8_t er = ToByte(m->emission.r), eg = ToByte(m->emission.g), eb = ToByte(m->emission.b);
    uint8_t shade = static_cast<uint8_t>(m->shading);
    auto vertex = [&](uint32_t index) {
      if (index >= mesh.vertices.size()) return UINT32_MAX;
      if (remap_[index] != UINT32_MAX) return remap_[index];
      const Vertex& v = mesh.vertices[index];
      Vec3 p = d.world.MultiplyPoint3x4(v.position);
      Vec3 n = normalMatrix.MultiplyVector(v.normal).Normalized();
      SceneVertex sv{p.x, p.y, p.z, Snorm(n.x), Snorm(n.y), Snorm(n.z), 0,
                     ToByte(v.color.r * m->color.r), ToByte(v.color.g * m->color.g), ToByte(v.color.b * m->color.b),
                     ToByte(v.color.a * m->color.a), er, eg, eb, shade};
      remap_[index] = static_cast<uint32_t>(out.vertices.size());
      out.vertices.push_back(sv);
      return remap_[index];
    };
    for (size_t t = 0; t + 2 < src.size(); t += 3) {
      uint32_t a = vertex(src[t]), b = vertex(src[t + 1]), c = vertex(src[t + 2]);
      if (a == UINT32_MAX || b == UINT32_MAX || c == UINT32_MAX) continue;  // an index past the vertices
      if (flip) std::swap(b, c);
      out.indices.insert(out.indices.end(), {a, b, c});
    }
  }
}

void SceneBatcher::AddAutoShadow(const MeshDraw& d, const Environment& env) {
  const Bounds& b = d.mesh->GetBounds();
  Vec3 centre = d.world.MultiplyPoint3x4(b.Center());
  // World-space half extents of the box around the mesh.
  Vec3 e = b.Extents(), half;
  for (int row = 0; row < 3; ++row)
    (&half.x)[row] = std::fabs(d.world.At(row, 0)) * e.x + std::fabs(d.world.At(row, 1)) * e.y +
                     std::fabs(d.world.At(row, 2)) * e.z;
  float radius = std::max(half.x, half.z) * 1.3f;
  float above = std::max(0.0f, centre.y - half.y - env.groundHeight);
  // The shadow fades as the object rises off the ground.
  float strength = Clamp01(1.0f - above / std::max(0.25f, radius * 3.0f));
  if (radius > 0 && strength > 0) autoShadows_.push_back({{centre.x, env.groundHeight, centre.z}, radius, strength});
}

}  // namespace pel
