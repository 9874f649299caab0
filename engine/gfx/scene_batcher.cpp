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

// v already scaled to [-127, 127].
int8_t Snorm127(float v) {
  v = Clamp(v, -127.0f, 127.0f);
  return static_cast<int8_t>(v >= 0 ? v + 0.5f : v - 0.5f);
}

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
  // The world matrix and the normal matrix's 3x3, column-major, in locals the loop can keep in registers.
  struct {
    float m[16];
    float n[9];
  } w;
  std::copy(d.world.m, d.world.m + 16, w.m);
  Mat4 normalMatrix = NormalMatrix(d.world);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) w.n[c * 3 + r] = normalMatrix.At(r, c);
  bool flip = Mirrored(d.world);
  int slots = std::min<int>(mesh.SubmeshCount(), static_cast<int>(d.materialCount));
  for (int s = 0; s < slots; ++s) {
    const Material* m = SlotMaterial(d, list, s);
    if (!m || m->transparent != transparentSlots) continue;
    const auto& src = mesh.submeshes[s];
    // Stamped entries: a new submesh invalidates the table without clearing it.
    if (remap_.size() < mesh.vertices.size()) {
      remap_.resize(mesh.vertices.size());
      stamps_.resize(mesh.vertices.size(), 0);
    }
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
    uint8_t er = ToByte(m->emission.r), eg = ToByte(m->emission.g), eb = ToByte(m->emission.b);
    uint8_t shade = static_cast<uint8_t>(m->shading);
    const float mr = m->color.r, mg = m->color.g, mb = m->color.b, ma = m->color.a;
    auto vertex = [&](uint32_t index) {
      if (index >= mesh.vertices.size()) return UINT32_MAX;
      if (stamps_[index] == stamp_) return remap_[index];
      stamps_[index] = stamp_;
      const Vertex& v = mesh.vertices[index];
      const Vec3 p = v.position, q = v.normal;
      float nx = w.n[0] * q.x + w.n[3] * q.y + w.n[6] * q.z;
      float ny = w.n[1] * q.x + w.n[4] * q.y + w.n[7] * q.z;
      float nz = w.n[2] * q.x + w.n[5] * q.y + w.n[8] * q.z;
      float len2 = nx * nx + ny * ny + nz * nz;
      float k = len2 > 1e-12f ? 127.0f / std::sqrt(len2) : 0.0f;
      SceneVertex sv{w.m[0] * p.x + w.m[4] * p.y + w.m[8] * p.z + w.m[12],
                     w.m[1] * p.x + w.m[5] * p.y + w.m[9] * p.z + w.m[13],
                     w.m[2] * p.x + w.m[6] * p.y + w.m[10] * p.z + w.m[14],
                     Snorm127(nx * k), Snorm127(ny * k), Snorm127(nz * k), 0,
                     ToByte(v.color.r * mr), ToByte(v.color.g * mg), ToByte(v.color.b * mb), ToByte(v.color.a * ma),
                     er, eg, eb, shade};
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
