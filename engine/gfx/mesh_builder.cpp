/*
 * Turns shapes into triangles for one mesh. Each shape works out its corners in local space and
 * passes triangles to FlatTriangle or SmoothTriangle, which apply the current transform, drop
 * slivers and hand three fresh vertices to Push. Slot, colour, transform and jitter are shared
 * state read when a triangle is emitted, so the setters must run before the shape they are meant
 * for. Append copies a finished mesh in without that path. Build then merges corners that match
 * bit for bit, which is why the shapes take care to compute shared corners with identical
 * arithmetic.
 */
#include "engine/gfx/mesh_builder.h"

#include <cmath>
#include <cstring>

namespace pel {

namespace {

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Lattice value in [-1, 1].
float Lattice(int x, int y, uint32_t seed) {
  // The casts to unsigned make negative coordinates wrap in a defined way. Hashing y with the seed
  // before mixing in x keeps (x, y) and (y, x) from sharing a value by symmetry.
  uint32_t h = Hash(static_cast<uint32_t>(x) * 0x9e3779b1U ^ Hash(static_cast<uint32_t>(y) + seed * 0x85ebca6bU));
  // The low 24 bits fit a float exactly: 0 gives -1 and 0xffffff gives 1.
  return (h & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells meet without a visible kink.
float SmoothStep01(float t) { return t * t * (3.0f - 2.0f * t); }

Mat4 Transpose(const Mat4& a) {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.At(row, col) = a.At(col, row);
  return r;
}

// Uses the upper-left 3x3 part only, since translation has no say in whether a transform mirrors.
float Determinant3(const Mat4& a) {
  return a.At(0, 0) * (a.At(1, 1) * a.At(2, 2) - a.At(1, 2) * a.At(2, 1)) -
         a.At(0, 1) * (a.At(1, 0) * a.At(2, 2) - a.At(1, 2) * a.At(2, 0)) +
         a.At(0, 2) * (a.At(1, 0) * a.At(2, 1) - a.At(1, 1) * a.At(2, 0));
}

}  // namespace

float MeshBuilder::Noise(float x, float y, uint32_t seed) {
  // Floor rather than a plain cast, which would round towards zero: x = -0.25 must fall in cell -1
  // with fraction 0.75, not in cell 0 with a negative fraction.
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = SmoothStep01(x - fx), ty = SmoothStep01(y - fy);
  float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

float MeshBuilder::PlaneHeight(float x, float z, float amplitude, uint32_t seed) {
  // Flat planes skip the noise altogether. Otherwise the weights 0.75 and 0.25 add up to one, so
  // the height stays within plus or minus the amplitude.
  if (amplitude == 0.0f) return 0.0f;
  // Two octaves: broad swells and a little unevenness.
  float n = Noise(x * 0.15f, z * 0.15f, seed) * 0.75f + Noise(x * 0.5f, z * 0.5f, seed + 7) * 0.25f;
  return n * amplitude;
}

MeshBuilder& MeshBuilder::SetSlot(int slot) {
  // A negative slot becomes 0, because Indices() uses the value directly as a vector index.
  slot_ = std::max(0, slot);
  return *this;
}

MeshBuilder& MeshBuilder::SetColor(Color color) {
  color_ = color;
  return *this;
}

MeshBuilder& MeshBuilder::SetTransform(const Mat4& transform) {
  transform_ = transform;
  // Normals need the inverse transpose to stay perpendicular under uneven scaling. With a scale of
  // (2, 1, 1), the normal (1, 1, 0) turns into (0.5, 1, 0) before normalizing, where the plain
  // matrix would tilt it the wrong way.
  normalMatrix_ = Transpose(transform.Inverse());
  // A negative determinant means the transform reverses winding. The triangle emitters and Append
  // then swap two corners to keep the front faces in front.
  mirrored_ = Determinant3(transform) < 0;
  return *this;
}

MeshBuilder& MeshBuilder::SetJitter(float amount, uint32_t seed) {
  jitter_ = Clamp01(amount);
  jitterSeed_ = seed;
  return *this;
}

// Creates the current slot's submesh on first use; slots skipped on the way stay as empty
// submeshes. The reference is good only until a higher slot makes the vector grow, so fetch it
// again after changing slot_.
std::vector<uint32_t>& MeshBuilder::Indices() {
  if (static_cast<int>(mesh_.submeshes.size()) <= slot_) mesh_.submeshes.resize(slot_ + 1);
  return mesh_.submeshes[slot_];
}

Vec3 MeshBuilder::TransformNormal(Vec3 n) const { return normalMatrix_.MultiplyVector(n).Normalized(); }

// Expects final positions and normals, already transformed and wound. Nothing is shared here: each
// triangle adds three vertices, and Build does the merging.
void MeshBuilder::Push(Vec3 pa, Vec3 na, Vec3 pb, Vec3 nb, Vec3 pc, Vec3 nc, Color color) {
  auto& idx = Indices();
  uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({pa, na, color});
  mesh_.vertices.push_back({pb, nb, color});
  mesh_.vertices.push_back({pc, nc, color});
  idx.insert(idx.end(), {base, base + 1, base + 2});
}

void MeshBuilder::FlatTriangle(Vec3 a, Vec3 b, Vec3 c) {
  Vec3 pa = transform_.MultiplyPoint3x4(a), pb = transform_.MultiplyPoint3x4(b), pc = transform_.MultiplyPoint3x4(c);
  // Swapping before the cross product lets the normal follow the final winding, so it needs no
  // separate correction for mirroring.
  if (mirrored_) std::swap(pb, pc);
  Vec3 n = Cross(pb - pa, pc - pa);
  // The test is on the squared length after the transform, so a shape scaled down far enough loses
  // its faces too. It also protects the normalization below from a zero vector.
  if (n.SqrMagnitude() < 1e-14f) return;  // degenerate: nothing to see
  n = n.Normalized();
  Color col = color_;
  if (jitter_ > 0) {
    // The counter moves on only for faces that are kept while jitter is on, and SetJitter does not
    // reset it. The shade of a face therefore depends on how many jittered faces came before it.
    float h = (Hash(faceCounter_++ * 0x9e3779b1U + jitterSeed_) & 0xffff) / 65535.0f;
    // A jitter of 0.2 gives factors from 0.8 to 1.2. One factor for all three channels changes
    // brightness more than hue, and alpha is left alone.
    float k = 1.0f + jitter_ * (h * 2.0f - 1.0f);
    col = {Clamp01(col.r * k), Clamp01(col.g * k), Clamp01(col.b * k), col.a};
  }
  Push(pa, n, pb, n, pc, n, col);
}

// Takes a normal per corner in local space. Jitter is not applied: a different shade per face
// would stop Build from merging the corners that neighbours share.
void MeshBuilder::SmoothTriangle(Vec3 a, Vec3 na, Vec3 b, Vec3 nb, Vec3 c, Vec3 nc) {
  Vec3 pa = transform_.MultiplyPoint3x4(a), pb = transform_.MultiplyPoint3x4(b), pc = transform_.MultiplyPoint3x4(c);
  if (Cross(pb - pa, pc - pa).SqrMagnitude() < 1e-14f) return;
  na = TransformNormal(na);
  nb = TransformNormal(nb);
  nc = TransformNormal(nc);
  if (mirrored_) {
    std::swap(pb, pc);
    // Each normal has to move with its corner, or the shading of b and c would be exchanged.
    std::swap(nb, nc);
  }
  Push(pa, na, pb, nb, pc, nc, color_);
}

// The side is decided in local space, before the transform; FlatTriangle deals with mirroring
// afterwards, so the two corrections do not interfere.
void MeshBuilder::FacingTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  if (Dot(Cross(b - a, c - a), outward) < 0) std::swap(b, c);
  FlatTriangle(a, b, c);
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) { FlatTriangle(a, b, c); }

// Splits along the a-c diagonal. Corners that are not in one plane give two facets with different
// normals.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  FlatTriangle(a, b, c);
  FlatTriangle(a, c, d);
}

void MeshBuilder::Box(Vec3 size) { RoundedBox(size, 0.0f, 1, false); }

void MeshBuilder::RoundedBox(Vec3 size, float radius, int segments, bool smooth) {
  Vec3 e = size * 0.5f;
  // The radius can reach at most half the shortest side; beyond that the inner box, whose surface
  // the rounding starts from, would turn inside out.
  radius = Clamp(radius, 0.0f, std::min({e.x, e.y, e.z}));
  segments = std::max(1, segments);
  float half[3] = {e.x, e.y, e.z};
  // Grid coordinates per axis on the outer box; the rounding maps them onto arcs
  // spaced by equal angles (each face covers 45 degrees of every edge's arc).
  std::vector<float> coords[3];
  for (int axis = 0; axis < 3; ++axis) {
    float inner = half[axis] - radius;
    std::vector<float> c;
    auto add = [&](float v) {
      // Drops coordinates that coincide. With radius 0 all the arc steps collapse and each axis
      // keeps just its two ends, so a sharp box has one cell per face.
      if (c.empty() || std::fabs(v - c.back()) > 1e-6f) c.push_back(v);
    };
    // A point at radius * tan(angle) along the face, seen from the inner box's edge at distance
    // radius, lies at that angle. With two segments the steps are tan(22.5) = 0.414 and tan(45) =
    // 1 times the radius.
    for (int k = segments; k >= 1; --k) add(-inner - radius * std::tan(45.0f * kDeg2Rad * k / segments));
    add(-inner);
    add(inner);
    for (int k = 1; k <= segments; ++k) add(inner + radius * std::tan(45.0f * kDeg2Rad * k / segments));
    // Pins the ends to the exact half size, so that faces meeting at an edge start from the same
    // coordinates despite rounding in the tangent.
    c.front() = -half[axis];
    c.back() = half[axis];
    coords[axis] = c;
  }
  // Clamps the point to the inner box and pushes it out again by the radius. The push direction is
  // also the surface normal: straight on flat areas, turning along edges and corners.
  auto round = [&](Vec3 p, Vec3 faceNormal, Vec3* normal) {
    Vec3 q{Clamp(p.x, -e.x + radius, e.x - radius), Clamp(p.y, -e.y + radius, e.y - radius),
           Clamp(p.z, -e.z + radius, e.z - radius)};
    Vec3 d = (p - q).Normalized();
    if (d.SqrMagnitude() < 0.5f) d = faceNormal;  // no rounding: a sharp box
    *normal = d;
    return q + d * radius;
  };
  for (int axis = 0; axis < 3; ++axis) {
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (float sign : {-1.0f, 1.0f}) {
      const auto& ci = coords[i];
      const auto& cj = coords[j];
      for (size_t a = 0; a + 1 < ci.size(); ++a)
        for (size_t b = 0; b + 1 < cj.size(); ++b) {
          Vec3 flatNormal{};
          (&flatNormal.x)[axis] = sign;
          Vec3 p[4], n[4];
          float us[4] = {ci[a], ci[a + 1], ci[a + 1], ci[a]};
          float vs[4] = {cj[b], cj[b], cj[b + 1], cj[b + 1]};
          for (int k = 0; k < 4; ++k) {
            float v[3];
            v[axis] = sign * half[axis];
            v[i] = us[k];
            v[j] = vs[k];
            p[k] = round({v[0], v[1], v[2]}, flatNormal, &n[k]);
          }
          Vec3 out = Cross(p[1] - p[0], p[2] - p[0]);
          // The order of the i and j axes gives opposite windings for the two signs, so the
          // winding is checked against the face's side instead of being assumed.
          bool flip = Dot(out, flatNormal) < 0;
          int order[6] = {0, 1, 2, 0, 2, 3};
          if (flip) std::swap(order[1], order[2]), std::swap(order[4], order[5]);
          for (int t = 0; t < 6; t += 3) {
            int x = order[t], y = order[t + 1], z = order[t + 2];
            if (smooth) SmoothTriangle(p[x], n[x], p[y], n[y], p[z], n[z]);
            else FlatTriangle(p[x], p[y], p[z]);
          }
        }
    }
  }
}

namespace {

std::vector<MeshBuilder::Face> MakeIcosphereFaces(int subdivisions) {
  using Face = MeshBuilder::Face;
  // The golden ratio; with it, the twelve corners below are equally far from their neighbours.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  const Vec3 v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                      {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                        {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  std::vector<Face> tris;
  for (const auto& face : f) tris.push_back({v[face[0]].Normalized(), v[face[1]].Normalized(), v[face[2]].Normalized()});
  for (int s = 0; s < subdivisions; ++s) {
    std::vector<Face> next;
    next.reserve(tris.size() * 4);
    for (const Face& tr : tris) {
      // A midpoint depends on the edge's two ends in a symmetric way, so both faces at an edge get
      // the same new corner and no cracks open. Each pass makes four faces of one: 20, 80, 320 and
      // so on.
      Vec3 ab = ((tr.a + tr.b) * 0.5f).Normalized(), bc = ((tr.b + tr.c) * 0.5f).Normalized(),
           ca = ((tr.c + tr.a) * 0.5f).Normalized();
      next.push_back({tr.a, ab, ca});
      next.push_back({ab, tr.b, bc});
      next.push_back({ca, bc, tr.c});
      next.push_back({ab, bc, ca});
    }
    tris.swap(next);
  }
  // On a sphere around the origin a front face turns towards its centroid.
  for (Face& tr : tris)
    if (Dot(Cross(tr.b - tr.a, tr.c - tr.a), tr.a + tr.b + tr.c) < 0) std::swap(tr.b, tr.c);
  return tris;
}

// One level, made on its first use (thread-safely) and kept.
template <int kLevel>
const std::vector<MeshBuilder::Face>& IcosphereLevel() {
  static const std::vector<MeshBuilder::Face> faces = MakeIcosphereFaces(kLevel);
  return faces;
}

}  // namespace

const std::vector<MeshBuilder::Face>& MeshBuilder::IcosphereFaces(int subdivisions) {
  using Level = const std::vector<Face>& (*)();
  // The level is a template argument, so a table of functions bridges from the runtime value. The
  // clamp below must match its length; level 5 already has 20480 faces.
  static constexpr Level kLevels[] = {IcosphereLevel<0>, IcosphereLevel<1>, IcosphereLevel<2>,
                                      IcosphereLevel<3>, IcosphereLevel<4>, IcosphereLevel<5>};
  return kLevels[std::clamp(subdivisions, 0, 5)]();
}

void MeshBuilder::Icosphere(float radius, int subdivisions, bool smooth) {
  for (const Face& tr : IcosphereFaces(subdivisions)) {
    // On a unit sphere a corner is its own normal, so only the position is scaled.
    if (smooth) SmoothTriangle(tr.a * radius, tr.a, tr.b * radius, tr.b, tr.c * radius, tr.c);
    else FlatTriangle(tr.a * radius, tr.b * radius, tr.c * radius);
  }
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, int sides, bool smooth) {
  if (profile.size() < 2) return;
  sides = std::max(3, sides);
  std::vector<float> cs(sides + 1), sn(sides + 1);
  for (int k = 0; k <= sides; ++k) {
    // The last entry wraps to angle 0 and equals the first exactly. The sine of a full turn in
    // floats is not quite zero, which would leave the seam unmerged in Build.
    float a = 360.0f * kDeg2Rad * (k % sides) / sides;
    cs[k] = std::cos(a);
    sn[k] = std::sin(a);
  }
  const size_t n = profile.size();
  // Outward normal of each profile segment in the (radius, y) plane.
  std::vector<Vec2> segN(n - 1);
  for (size_t s = 0; s + 1 < n; ++s) {
    Vec2 d = profile[s + 1] - profile[s];
    float m = d.Magnitude();
    // Turns the segment's direction a quarter, which points outwards only if the profile runs from
    // bottom to top. A cone side going (-1, 1) gets (0.71, 0.71). A segment without length gets a
    // sideways normal.
    segN[s] = m > 1e-6f ? Vec2{d.y / m, -d.x / m} : Vec2{1, 0};
  }
  // Smooth normal of segment s at one of its two points. Both segments at a gentle bend compute
  // the same average and share vertices there; at a crease each keeps its own normal and the edge
  // stays sharp.
  auto endNormal = [&](size_t s, size_t point) {
    if (profile[point].x < 1e-6f) return Vec2{0, segN[s].y >= 0 ? 1.0f : -1.0f};  // a pole
    if ((point == s && s == 0) || (point != s && s + 1 >= segN.size())) return segN[s];
    size_t other = point == s ? s - 1 : s + 1;  // the neighbouring segment at that point
    Vec2 a = segN[s], b = segN[other];
    if (a.x * b.x + a.y * b.y < 0.64f) return a;  // a crease sharper than about 50 degrees
    Vec2 m = a + b;
    return m / m.Magnitude();
  };
  auto at = [&](Vec2 p, int k) { return Vec3{p.x * cs[k], p.y, p.x * sn[k]}; };
  auto dir = [&](Vec2 nrm, int k) { return Vec3{nrm.x * cs[k], nrm.y, nrm.x * sn[k]}; };
  for (size_t s = 0; s + 1 < n; ++s) {
    Vec2 p0 = profile[s], p1 = profile[s + 1];
    bool pole0 = p0.x < 1e-6f, pole1 = p1.x < 1e-6f;
    // A segment lying on the axis sweeps out no surface.
    if (pole0 && pole1) continue;
    Vec2 n0 = endNormal(s, s), n1 = endNormal(s, s + 1);
    for (int k = 0; k < sides; ++k) {
      Vec3 a = at(p0, k), b = at(p0, k + 1), c = at(p1, k + 1), d = at(p1, k);
      Vec3 na = dir(n0, k), nb = dir(n0, k + 1), nc = dir(n1, k + 1), nd = dir(n1, k);
      // The direction halfway across the strip is what the winding of both its triangles is tested
      // against.
      float mid = (k + 0.5f) / sides * 360.0f * kDeg2Rad;
      Vec3 outward{segN[s].x * std::cos(mid), segN[s].y, segN[s].x * std::sin(mid)};
      auto tri = [&](Vec3 x, Vec3 nx, Vec3 y, Vec3 ny, Vec3 z, Vec3 nz) {
        if (Dot(Cross(y - x, z - x), outward) < 0) std::swap(y, z), std::swap(ny, nz);
        if (smooth) SmoothTriangle(x, nx, y, ny, z, nz);
        else FlatTriangle(x, y, z);
      };
      // At a pole two of the four corners coincide, so one of the strip's two triangles has no
      // area and is left out.
      if (!pole0) tri(a, na, b, nb, c, nc);
      if (!pole1) tri(a, na, c, nc, d, nd);
    }
  }
  // Flat caps on open ends.
  auto cap = [&](Vec2 p, float outY) {
    // An end on the axis is already closed by the triangles that meet there.
    if (p.x < 1e-6f) return;
    Vec3 centre{0, p.y, 0};
    for (int k = 0; k < sides; ++k) FacingTriangle(centre, at(p, k), at(p, k + 1), {0, outY, 0});
  };
  cap(profile.front(), -1.0f);
  cap(profile.back(), 1.0f);
}

void MeshBuilder::Cylinder(float radius, float height, int sides, bool smooth) {
  Lathe({{radius, -height * 0.5f}, {radius, height * 0.5f}}, sides, smooth);
}

void MeshBuilder::Cone(float radius, float height, int sides) { Lathe({{radius, 0}, {0, height}}, sides, false); }

void MeshBuilder::Capsule(float radius, float height, int sides, int rings, bool smooth) {
  rings = std::max(1, rings);
  // A capsule of height 2 and radius 0.5 has straight = 0.5 and ends at y = 1. A height below
  // twice the radius gives a full sphere, which is then taller than asked.
  float straight = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vec2> profile{{0, -straight - radius}};
  for (int k = 1; k <= rings; ++k) {
    float a = (-90.0f + 90.0f * k / rings) * kDeg2Rad;
    profile.push_back({radius * std::cos(a), -straight + radius * std::sin(a)});
  }
  // Starts at the equator again, on the upper end of the straight part. If that part has no length
  // the two equator points coincide, and the strip between them is dropped as degenerate.
  for (int k = 0; k < rings; ++k) {
    float a = (90.0f * k / rings) * kDeg2Rad;
    profile.push_back({radius * std::cos(a), straight + radius * std::sin(a)});
  }
  profile.push_back({0, straight + radius});
  Lathe(profile, sides, smooth);
}

void MeshBuilder::Disc(float radius, int sides) {
  sides = std::max(3, sides);
  for (int k = 0; k < sides; ++k) {
    // The modulo makes the last edge end on exactly the angle the first one starts from.
    float a0 = 360.0f * kDeg2Rad * k / sides, a1 = 360.0f * kDeg2Rad * ((k + 1) % sides) / sides;
    FacingTriangle({0, 0, 0}, {radius * std::cos(a0), 0, radius * std::sin(a0)},
                   {radius * std::cos(a1), 0, radius * std::sin(a1)}, Vec3::Up());
  }
}

void MeshBuilder::Plane(Vec2 size, int cellsX, int cellsZ, float heightNoise, uint32_t seed) {
  cellsX = std::max(1, cellsX);
  cellsZ = std::max(1, cellsZ);
  // Neighbouring cells call this with the same indices and so agree on their corners. Heights are
  // sampled only there; inside a cell the facets are flat and can differ from PlaneHeight.
  auto point = [&](int i, int j) {
    float x = -size.x * 0.5f + size.x * i / cellsX, z = -size.y * 0.5f + size.y * j / cellsZ;
    return Vec3{x, PlaneHeight(x, z, heightNoise, seed), z};
  };
  for (int i = 0; i < cellsX; ++i)
    for (int j = 0; j < cellsZ; ++j) {
      Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      // Alternate diagonals so the facets do not line up in stripes.
      if ((i + j) % 2 == 0) {
        FacingTriangle(a, b, c, Vec3::Up());
        FacingTriangle(a, c, d, Vec3::Up());
      } else {
        FacingTriangle(a, b, d, Vec3::Up());
        FacingTriangle(b, c, d, Vec3::Up());
      }
    }
}

void MeshBuilder::Append(const Mesh& mesh, int slotOffset) {
  uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    // The current colour acts as a tint here: white keeps the mesh's own colours.
    Color c{v.color.r * color_.r, v.color.g * color_.g, v.color.b * color_.b, v.color.a * color_.a};
    mesh_.vertices.push_back({transform_.MultiplyPoint3x4(v.position), TransformNormal(v.normal), c});
  }
  int saved = slot_;
  for (int s = 0; s < mesh.SubmeshCount(); ++s) {
    // With an offset of -1, submeshes 0 and 1 both end up in slot 0. Indices() is called anew each
    // time because the slot may have to be created.
    slot_ = std::max(0, s + slotOffset);
    auto& idx = Indices();
    const auto& src = mesh.submeshes[s];
    // Leftover indices that do not fill a triangle are ignored.
    for (size_t t = 0; t + 2 < src.size(); t += 3) {
      uint32_t a = base + src[t], b = base + src[t + 1], c = base + src[t + 2];
      if (mirrored_) std::swap(b, c);
      idx.insert(idx.end(), {a, b, c});
    }
  }
  // The loop borrowed slot_ to steer Indices(); the caller's slot must be back for the next shape.
  slot_ = saved;
}

// Leaves the builder untouched, so more shapes can be added and Build called again.
Mesh MeshBuilder::Build() const {
  // Shapes are emitted face by face; corners that agree in every attribute become one
  // vertex, so smooth surfaces share theirs and every frame transforms fewer.
  struct Key {
    float f[10];
    explicit Key(const Vertex& v)
        : f{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.color.r, v.color.g,
            v.color.b, v.color.a} {}
    // Compares bits, not values: there is no tolerance, and 0.0 and -0.0 count as different. The
    // hash reads the same bits, so equal keys always hash alike.
    bool operator==(const Key& o) const { return std::memcmp(f, o.f, sizeof f) == 0; }
    // A word at a time: the world's meshes are welded at start-up, where the
    // weld is a good part of a web page's wait for its first frame.
    uint64_t Hash() const {
      uint64_t h = 14695981039346656037ull;
      for (float x : f) {
        uint32_t w;
        std::memcpy(&w, &x, sizeof w);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
      }
      return h ^ (h >> 32);
    }
  };
  Mesh out;
  // At most every corner survives: no growth while welding.
  out.vertices.reserve(mesh_.vertices.size());
  // Open addressing: each slot holds an index into out.vertices plus one, 0
  // when free, and the hash's upper half, so that a probe past a different
  // vertex rarely needs to compare the vertices themselves.
  size_t capacity = 16;
  while (capacity < 2 * mesh_.vertices.size()) capacity <<= 1;
  // The capacity is a power of two, so a mask can replace the modulo, and at least twice the
  // vertex count, so a probe always reaches a free slot. 100 vertices get 256 slots.
  std::vector<uint32_t> slots(capacity, 0), tags(capacity, 0);
  std::vector<uint32_t> remap(mesh_.vertices.size());
  for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
    const Vertex& v = mesh_.vertices[i];
    const Key k(v);
    const uint64_t h = k.Hash();
    const uint32_t tag = static_cast<uint32_t>(h >> 32);
    size_t at = static_cast<size_t>(h) & (capacity - 1);
    while (slots[at] != 0 && !(tags[at] == tag && Key(out.vertices[slots[at] - 1]) == k))
      at = (at + 1) & (capacity - 1);
    if (slots[at] == 0) {
      out.vertices.push_back(v);
      // The size after the push is the new index plus one, which keeps 0 free to mean an empty
      // slot.
      slots[at] = static_cast<uint32_t>(out.vertices.size());
      tags[at] = tag;
    }
    remap[i] = slots[at] - 1;
  }
  // Smooth shapes share most corners: give back what the reserve took beyond them.
  if (out.vertices.size() < out.vertices.capacity() / 4 * 3) out.vertices.shrink_to_fit();
  // Only the index values change; the slots and the order of the triangles stay as they were
  // emitted.
  out.submeshes = mesh_.submeshes;
  for (auto& sub : out.submeshes)
    for (uint32_t& index : sub) index = remap[index];
  return out;
}

}  // namespace pel
