// The batcher, in this order: small helpers; Build, run every frame; the
// static batch (chunks and their coarse copies); the moving batch (one layout,
// a matrix per item); baking a mesh's slots; the sized key tables and the
// contact shadows.
#include "engine/gfx/scene_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// Indices an item's opaque slots bring to a batch, at most.
size_t OpaqueIndices(const MeshDraw& d, const DrawList& list) {
  size_t n = 0;
  const int slots = std::min<int>(d.mesh->SubmeshCount(), static_cast<int>(d.materialCount));
  for (int s = 0; s < slots; ++s)
    if (const Material* m = SlotMaterial(d, list, s); m && !m->transparent) n += d.mesh->submeshes[s].size() / 3 * 3;
  return n;
}

// A corner's place and colour (r, g, b, a in memory order) as one key.
uint64_t CornerKey(float x, float y, float z, const uint8_t rgba[4]) {
  uint32_t w[4];
  std::memcpy(&w[0], &x, 4);
  std::memcpy(&w[1], &y, 4);
  std::memcpy(&w[2], &z, 4);
  std::memcpy(&w[3], rgba, 4);
  uint64_t h = 1469598103934665603ULL;
  for (uint32_t x : w) h = (h ^ x) * 1099511628211ULL;
  return h;
}

// The same place and part: all a corner of a flat or unlit face must agree in.
bool SamePlace(const SceneVertex& a, const SceneVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.part == b.part;
}

// As SamePlace, and the same look for the faces it ends.
bool SameLook(const SceneVertex& a, const SceneVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.er == b.er && a.eg == b.eg && a.eb == b.eb &&
         a.shade == b.shade && SamePlace(a, b);
}

bool SameColour(const SceneVertex& a, const SceneVertex& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// world.MultiplyVector(axis).Magnitude(), worked out here where the axis is
// known: the same products and sums in the same order (those with a zero
// too: they carry an infinity or a NaN as there), without the call.
inline float SphereAxisLength(const Mat4& world, Vec3 axis) {
  const Vec4 v{axis.x, axis.y, axis.z, 0};
  const Vec3 r{world.At(0, 0) * v.x + world.At(0, 1) * v.y + world.At(0, 2) * v.z + world.At(0, 3) * v.w,
               world.At(1, 0) * v.x + world.At(1, 1) * v.y + world.At(1, 2) * v.z + world.At(1, 3) * v.w,
               world.At(2, 0) * v.x + world.At(2, 1) * v.y + world.At(2, 2) * v.z + world.At(2, 3) * v.w};
  return r.Magnitude();
}

}  // namespace

void SceneBatcher::WorldSphere(const Mesh& mesh, const Mat4& world, Vec3* centre, float* radius) {
  const Bounds& b = mesh.GetBounds();
  *centre = world.MultiplyPoint3x4(b.Center());
  float sx = SphereAxisLength(world, {1, 0, 0}), sy = SphereAxisLength(world, {0, 1, 0}),
        sz = SphereAxisLength(world, {0, 0, 1});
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
  transparent_.Clear();
  autoShadows_.clear();
  sorted_.clear();
  culled_ = 0;

  uint64_t signature = StaticSignature(list);
  staticChanged_ = !hasStatic_ || signature != staticSignature_;
  if (staticChanged_) {
    BuildStatic(list);
    staticSignature_ = signature;
    hasStatic_ = true;
  }
  movingChanged_ = LayoutChanged(list);
  if (movingChanged_) BuildMoving(list);

  Frustum frustum = camera.GetFrustum();
  ChooseStaticRanges(camera, frustum, list.environment);

  // Row 0 is the identity; then one matrix per moving item, in layout order.
  constexpr int kRow = PartTable::kFloatsPerPart;
  parts_.rows.assign(static_cast<size_t>(kRow) * (1 + movingDraws_.size()), 0.0f);
  parts_.rows[0] = parts_.rows[5] = parts_.rows[10] = 1.0f;
  movingRanges_.clear();
  Vec3 eye = camera.position, forward = camera.Forward();
  const auto& meshes = list.Meshes();
  size_t nextMoving = 0;
  for (size_t i = 0; i < meshes.size(); ++i) {
    const MeshDraw& d = meshes[i];
    if (!d.mesh) continue;
    if (d.flags.castShadow) AddAutoShadow(d, list.environment);
    Vec3 centre;
    float radius;
    WorldSphere(*d.mesh, d.world, &centre, &radius);
    bool visible = frustum.SeesSphere(centre, radius);
    if (!d.flags.isStatic && !visible) ++culled_;
    if (nextMoving < movingDraws_.size() && movingDraws_[nextMoving] == i) {
      ++nextMoving;
      // Out of view the matrix stays zero: the part folds to a point.
      if (visible) {
        float* row = &parts_.rows[kRow * nextMoving];
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 4; ++c) row[r * 4 + c] = d.world.At(r, c);
        AddRange(movingRanges_, itemRanges_[nextMoving - 1]);
      }
    }
    if (visible && HasSlots(d, list, true)) sorted_.push_back({Dot(centre - eye, forward), i});
  }
  JoinRuns(movingRanges_, kMaxMovingRuns);
  // Far to near, so nearer glass blends over what lies behind it.
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& s : sorted_) Append(transparent_, meshes[s.second], list, true, true, 0);
}

// --- static: chunks and their coarse copies ------------------------------------

void SceneBatcher::BuildStatic(const DrawList& list) {
  static_.Clear();
  chunks_.clear();
  // The opaque slots' indices counted first: the batch then takes each item
  // without reallocating on the way.
  size_t indexCount = 0;
  for (const MeshDraw& d : list.Meshes())
    if (d.flags.isStatic && d.mesh) indexCount += OpaqueIndices(d, list);
  // The coarse copies add at most as many indices as the full batch has, each
  // level; their corners, as the world's scenery goes, fewer than its own.
  static_.vertices.reserve(2 * indexCount);
  static_.indices.reserve((1 + kCoarseLevels) * indexCount);
  for (const MeshDraw& d : list.Meshes())
    if (d.flags.isStatic && d.mesh) Append(static_, d, list, false, true, 0);

  // Every triangle goes to the chunk under its centre; chunks in rows along z.
  fullIndices_.swap(static_.indices);
  static_.indices.clear();
  const std::vector<uint32_t>& all = fullIndices_;
  const size_t triangles = all.size() / 3;
  struct Cell {
    int32_t z, x;
  };
  std::vector<Cell> cellOf(triangles);
  int32_t minZ = 0, maxZ = 0, minX = 0, maxX = 0;
  for (size_t t = 0; t < triangles; ++t) {
    const SceneVertex &a = static_.vertices[all[3 * t]], &b = static_.vertices[all[3 * t + 1]],
                      &c = static_.vertices[all[3 * t + 2]];
    float cx = (a.x + b.x + c.x) / 3, cz = (a.z + b.z + c.z) / 3;
    Cell cell{static_cast<int32_t>(std::floor(cz / kChunkSize)), static_cast<int32_t>(std::floor(cx / kChunkSize))};
    cellOf[t] = cell;
    if (t == 0 || cell.z < minZ) minZ = cell.z;
    if (t == 0 || cell.z > maxZ) maxZ = cell.z;
    if (t == 0 || cell.x < minX) minX = cell.x;
    if (t == 0 || cell.x > maxX) maxX = cell.x;
  }
  // The triangles in chunk order (rows along z, then x), each chunk's in
  // their own order: counted into a grid over the scenery's cells, or sorted
  // when the cells lie too far apart for a grid.
  std::vector<uint32_t> order(triangles);
  const int64_t columns = int64_t{maxX} - minX + 1, cells = (int64_t{maxZ} - minZ + 1) * columns;
  if (triangles > 0 && cells <= static_cast<int64_t>(4 * triangles + 4096)) {
    binCounts_.assign(static_cast<size_t>(cells) + 1, 0);
    auto binOf = [&](const Cell& c) { return static_cast<size_t>((int64_t{c.z} - minZ) * columns + (c.x - minX)); };
    for (const Cell& c : cellOf) ++binCounts_[binOf(c) + 1];
    for (size_t k = 1; k < binCounts_.size(); ++k) binCounts_[k] += binCounts_[k - 1];
    for (size_t t = 0; t < triangles; ++t) order[binCounts_[binOf(cellOf[t])]++] = static_cast<uint32_t>(t);
  } else {
    for (size_t t = 0; t < triangles; ++t) order[t] = static_cast<uint32_t>(t);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t p, uint32_t q) {
      return cellOf[p].z != cellOf[q].z ? cellOf[p].z < cellOf[q].z : cellOf[p].x < cellOf[q].x;
    });
  }
  static_.indices.resize(3 * triangles);
  uint32_t* to = static_.indices.data();
  std::vector<std::pair<int32_t, int32_t>> chunkCells;
  for (size_t k = 0; k < triangles; ++k) {
    const uint32_t t = order[k];
    if (k == 0 || cellOf[t].z != cellOf[order[k - 1]].z || cellOf[t].x != cellOf[order[k - 1]].x) {
      chunkCells.push_back({cellOf[t].z, cellOf[t].x});
      const SceneVertex& v = static_.vertices[all[3 * t]];
      chunks_.push_back({{v.x, v.y, v.z}, {v.x, v.y, v.z}, {static_cast<uint32_t>(3 * k), 0}, {}});
    }
    Chunk& chunk = chunks_.back();
    for (int j = 0; j < 3; ++j) {
      const uint32_t index = all[3 * t + j];
      const SceneVertex& v = static_.vertices[index];
      chunk.min = {std::min(chunk.min.x, v.x), std::min(chunk.min.y, v.y), std::min(chunk.min.z, v.z)};
      chunk.max = {std::max(chunk.max.x, v.x), std::max(chunk.max.y, v.y), std::max(chunk.max.z, v.z)};
      *to++ = index;
    }
    chunk.full.count += 3;
  }
  TileChunks(chunkCells);
  // Each level's copies follow all the full ones, in the same chunk order, so
  // that neighbouring chunks drawn alike make one run. They read the full
  // indices from their own copy: the batch's own grow as the copies join it.
  fullIndices_.assign(static_.indices.begin(), static_.indices.end());
  for (int level = 0; level < kCoarseLevels; ++level)
    for (Chunk& chunk : chunks_)
      AddCoarse(fullIndices_.data() + chunk.full.first, chunk.full.count, kLevels[level], chunk.coarse[level]);
}

void SceneBatcher::TileChunks(const std::vector<std::pair<int32_t, int32_t>>& cells) {
  tiles_.clear();
  auto tileOf = [](int32_t cell) {  // rounded down, below zero too
    const int64_t c = cell, t = c >= 0 ? c / kTileChunks : -((-c + kTileChunks - 1) / kTileChunks);
    return static_cast<uint32_t>(static_cast<int32_t>(t));
  };
  std::vector<std::pair<uint64_t, uint32_t>> keyed(chunks_.size());  // tile key, chunk
  for (size_t c = 0; c < chunks_.size(); ++c)
    keyed[c] = {uint64_t{tileOf(cells[c].first)} << 32 | tileOf(cells[c].second), static_cast<uint32_t>(c)};
  std::sort(keyed.begin(), keyed.end());
  for (size_t k = 0; k < keyed.size(); ++k) {
    Chunk& chunk = chunks_[keyed[k].second];
    if (k == 0 || keyed[k].first != keyed[k - 1].first) tiles_.push_back({chunk.min, chunk.max, false});
    Tile& tile = tiles_.back();
    chunk.tile = static_cast<uint32_t>(tiles_.size() - 1);
    for (int a = 0; a < 3; ++a) {
      const float lo = (&chunk.min.x)[a], hi = (&chunk.max.x)[a];
      if (std::isnan(lo) || std::isnan(hi)) tile.alwaysLook = true;
      (&tile.min.x)[a] = std::min((&tile.min.x)[a], lo);
      (&tile.max.x)[a] = std::max((&tile.max.x)[a], hi);
    }
  }
}

void SceneBatcher::AddCoarse(const uint32_t* triangles, size_t count, const Level& level, IndexRange& out) {
  const float cell = level.cell;
  // Vertex clustering: every corner moves to the first corner that fell in its
  // cell; a triangle left with fewer than three corners goes, and so does a
  // second copy of one that is already there.
  FlatKeys& cells = SizedKeys(cells_, count);
  FlatKeys& kept = SizedKeys(kept_, count / 3);
  const bool pastFog = level.pastFog;
  std::vector<SceneVertex>& vertices = static_.vertices;
  std::vector<uint32_t>& indices = static_.indices;
  const uint32_t firstVertex = static_cast<uint32_t>(vertices.size());
  out = {static_cast<uint32_t>(indices.size()), 0};
  FlatKeys& twins = SizedKeys(twins_, count / 8);
  // Whether the corners a, b, c wind the other way round than the face they
  // come from (its corners in outline): moving corners can turn a small face over.
  auto turned = [&vertices](const Vec3 outline[3], uint32_t a, uint32_t b, uint32_t c) {
    auto at = [&vertices](uint32_t i) { return Vec3{vertices[i].x, vertices[i].y, vertices[i].z}; };
    const Vec3 was = Cross(outline[1] - outline[0], outline[2] - outline[0]);
    return Dot(Cross(at(b) - at(a), at(c) - at(a)), was) < 0;
  };
  // A copy of corner c that tells the shader the face it ends is turned over.
  auto twin = [&](uint32_t c) {
    auto [at, added] = twins.TryEmplace(c, static_cast<uint32_t>(vertices.size()));
    if (added) {
      SceneVertex v = vertices[c];
      v.shade = kShadeFlatTurned;
      vertices.push_back(v);
    }
    return at;
  };
  for (size_t t = 0; t + 2 < count; t += 3) {
    uint32_t made[3];
    // A face's look is its last corner's: every corner of the coarse face takes it.
    const SceneVertex face = vertices[triangles[t + 2]];
    Vec3 outline[3];
    for (int j = 0; j < 3; ++j) {
      const SceneVertex& v = vertices[triangles[t + j]];
      outline[j] = {v.x, v.y, v.z};
    }
    for (int j = 0; j < 3; ++j) {
      // A copy: the corner may join the vertices it is read from.
      SceneVertex v = vertices[triangles[t + j]];
      static_assert(offsetof(SceneVertex, shade) == offsetof(SceneVertex, r) + 7);
      std::memcpy(&v.r, &face.r, 8);  // colour, emission and shading
      auto q = [cell](float f) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(f / cell)) + (1 << 20)) & 0x1fffff;
      };
      uint64_t key = q(v.x) | q(v.y) << 21 | q(v.z) << 42;
      if (!pastFog) {
        // Corners of another colour stay apart: mixed with the key, colliding cells only merge less.
        uint32_t colour;
        std::memcpy(&colour, &v.r, 4);
        key = (key ^ (static_cast<uint64_t>(colour) * 0x9e3779b97f4a7c15ULL)) + v.shade;
      }
      auto [at, added] = cells.TryEmplace(key, static_cast<uint32_t>(vertices.size()));
      if (added) vertices.push_back(v);
      made[j] = at;
    }
    const uint32_t a = made[0], b = made[1], c = made[2];
    if (a == b || b == c || a == c) {
      // A sliver longer than two cells (a trunk's side, a pole) would leave a
      // gap in the outline: it stays as it is.
      const SceneVertex &p = vertices[triangles[t]], &q = vertices[triangles[t + 1]], &r = vertices[triangles[t + 2]];
      auto length2 = [](const SceneVertex& u, const SceneVertex& v) {
        return (u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y) + (u.z - v.z) * (u.z - v.z);
      };
      float longest = std::max({length2(p, q), length2(q, r), length2(r, p)});
      if (longest < 4 * cell * cell) continue;
      indices.push_back(triangles[t]);
      indices.push_back(triangles[t + 1]);
      indices.push_back(triangles[t + 2]);
      out.count += 3;
      continue;
    }
    // The same triangle with the same winding, whichever corner comes first.
    uint32_t local[3] = {a - firstVertex, b - firstVertex, c - firstVertex};
    int lowest = local[0] <= local[1] && local[0] <= local[2] ? 0 : local[1] <= local[2] ? 1 : 2;
    uint64_t key = 0;
    for (int j = 0; j < 3; ++j) key = key * 2097152u + (local[(lowest + j) % 3] & 0x1fffff);
    if (!kept.TryEmplace(key, 0).second) continue;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(face.shade == static_cast<uint8_t>(Shading::Flat) && turned(outline, a, b, c) ? twin(c) : c);
    out.count += 3;
  }
}

void SceneBatcher::ChooseStaticRanges(const Camera& camera, const Frustum& frustum, const Environment& env) {
  staticRanges_.clear();
  const Vec3 eye = camera.position;
  tileInView_.resize(tiles_.size());
  for (size_t t = 0; t < tiles_.size(); ++t)
    tileInView_[t] = tiles_[t].alwaysLook || frustum.SeesBox(tiles_[t].min, tiles_[t].max);
  for (const Chunk& c : chunks_) {
    if (!tileInView_[c.tile] || !frustum.SeesBox(c.min, c.max)) continue;
    Vec3 nearest{Clamp(eye.x, c.min.x, c.max.x), Clamp(eye.y, c.min.y, c.max.y), Clamp(eye.z, c.min.z, c.max.z)};
    float distance = Distance(eye, nearest);
    const IndexRange* r = &c.full;
    for (int level = 0; level < kCoarseLevels; ++level)
      if (distance > (kLevels[level].pastFog ? std::max(env.fogEnd, kLevels[level].beyond) : kLevels[level].beyond))
        r = &c.coarse[level];
    AddRange(staticRanges_, *r);
  }
  JoinRuns(staticRanges_, kMaxStaticRuns);
}

void SceneBatcher::AddRange(std::vector<IndexRange>& ranges, IndexRange r) {
  if (r.count == 0) return;
  if (!ranges.empty() && ranges.back().first + ranges.back().count == r.first)
    ranges.back().count += r.count;
  else
    ranges.push_back(r);
}

void SceneBatcher::JoinRuns(std::vector<IndexRange>& ranges, int most) {
  // Runs are in index order; the narrowest gaps are filled until few enough are left.
  if (static_cast<int>(ranges.size()) <= most) return;
  gaps_.clear();
  for (size_t i = 1; i < ranges.size(); ++i) gaps_.push_back(ranges[i].first - (ranges[i - 1].first + ranges[i - 1].count));
  size_t fill = ranges.size() - static_cast<size_t>(most);
  std::nth_element(gaps_.begin(), gaps_.begin() + static_cast<std::ptrdiff_t>(fill - 1), gaps_.end());
  const uint32_t widest = gaps_[fill - 1];
  // Gaps narrower than the widest filled one all go; of those as wide, as many as are still owed.
  size_t narrower = 0;
  for (size_t i = 0; i < fill; ++i) narrower += gaps_[i] < widest;
  size_t asWide = fill - narrower;
  size_t out = 0;
  for (size_t i = 1; i < ranges.size(); ++i) {
    IndexRange& last = ranges[out];
    uint32_t gap = ranges[i].first - (last.first + last.count);
    bool join = gap < widest || (gap == widest && asWide > 0);
    if (join) {
      if (gap == widest) --asWide;
      last.count = ranges[i].first + ranges[i].count - last.first;
    } else {
      ranges[++out] = ranges[i];
    }
  }
  ranges.resize(out + 1);
}

// --- moving: one layout, a matrix per item -------------------------------------

bool SceneBatcher::LayoutChanged(const DrawList& list) {
  nextDraws_.clear();
  // Each item is compared with the kept layout where it stands; only from the
  // first difference on is a new layout written out (the part that matched
  // copied from the kept one: equal items, as the comparison has it).
  bool matching = hasLayout_;
  size_t itemAt = 0, lookAt = 0;  // how far the kept layout has matched
  auto diverge = [&] {
    nextLayout_.assign(layout_.begin(), layout_.begin() + static_cast<std::ptrdiff_t>(itemAt));
    nextLooks_.assign(looks_.begin(), looks_.begin() + static_cast<std::ptrdiff_t>(lookAt));
    matching = false;
  };
  if (!matching) diverge();
  auto lookOf = [](const Material* m) -> SlotLook {
    if (!m) return {nullptr, {}, {}, Shading::Flat, false};
    return {m, m->color, m->emission, m->shading, m->transparent};
  };
  const auto& meshes = list.Meshes();
  for (size_t i = 0; i < meshes.size(); ++i) {
    const MeshDraw& d = meshes[i];
    if (d.flags.isStatic || !d.mesh) continue;
    // The part index is 16 bits; row 0 is the identity.
    if (nextDraws_.size() >= 0xffff) break;
    uint32_t slots = static_cast<uint32_t>(std::min<int>(d.mesh->SubmeshCount(), static_cast<int>(d.materialCount)));
    bool opaque = false;
    for (uint32_t s = 0; s < slots && !opaque; ++s) {
      const Material* m = SlotMaterial(d, list, static_cast<int>(s));
      opaque = m && !m->transparent;
    }
    if (!opaque) continue;
    nextDraws_.push_back(static_cast<uint32_t>(i));
    const LayoutItem item{d.mesh, d.mesh->Version(), slots, Mirrored(d.world)};
    if (matching) {
      bool same = itemAt < layout_.size() && layout_[itemAt] == item && lookAt + slots <= looks_.size();
      for (uint32_t s = 0; s < slots && same; ++s)
        same = looks_[lookAt + s] == lookOf(SlotMaterial(d, list, static_cast<int>(s)));
      if (same) {
        ++itemAt;
        lookAt += slots;
        continue;
      }
      diverge();
    }
    for (uint32_t s = 0; s < slots; ++s) nextLooks_.push_back(lookOf(SlotMaterial(d, list, static_cast<int>(s))));
    nextLayout_.push_back(item);
  }
  movingDraws_.swap(nextDraws_);
  if (matching) {
    // The kept layout may go on past the items there are now.
    const bool changed = itemAt != layout_.size() || lookAt != looks_.size();
    layout_.resize(itemAt);
    looks_.resize(lookAt);
    return changed;
  }
  layout_.swap(nextLayout_);
  looks_.swap(nextLooks_);
  hasLayout_ = true;
  return true;
}

void SceneBatcher::BuildMoving(const DrawList& list) {
  moving_.Clear();
  itemRanges_.clear();
  size_t indexCount = 0;
  for (uint32_t i : movingDraws_) indexCount += OpaqueIndices(list.Meshes()[i], list);
  moving_.vertices.reserve(indexCount);
  moving_.indices.reserve(indexCount);
  for (size_t k = 0; k < movingDraws_.size(); ++k) {
    uint32_t first = static_cast<uint32_t>(moving_.indices.size());
    Append(moving_, list.Meshes()[movingDraws_[k]], list, false, false, static_cast<uint16_t>(k + 1));
    itemRanges_.push_back({first, static_cast<uint32_t>(moving_.indices.size()) - first});
  }
}

// --- baking a mesh's slots -----------------------------------------------------

namespace {

constexpr size_t kBakeBlock = 48;  // corners: whole triangles

// What baking one slot's corners needs, held in one place for the blocks.
struct SlotBake {
  float m[16];  // the placement, column-major
  float n[9];   // the normal matrix's 3x3, column-major
  const Vertex* verts;
  size_t vertexCount;
  uint32_t* stamps;  // a corner already baked for this slot has this slot's stamp...
  uint32_t* remap;   // ...and its place in the batch here
  uint32_t stamp;
  float mr, mg, mb, ma;
  uint8_t er, eg, eb, shade;
  uint16_t part;
  bool share, flip;
  FlatKeys *looks, *places;  // the item's corners by place and look, and by place alone
  std::vector<SceneVertex>* out;
};

// Bakes the corners from[0, count) (whole triangles) and writes the indices of
// the triangles kept at `to`; returns the end of what it wrote. The new corners
// of the block are baked and their table slots touched first, so that the
// tables' cache misses overlap, then the block's triangles are made in order (a
// corner seen twice in the block is new to the first pass only and finds its
// copy in the second).
//
// Sharing (flat and unlit slots): the shaders take a face's colour, emission
// and shading from its last corner, and such a face needs little else of its
// corners than their places (SamePlace). So a face ends on a corner of its own
// look, and its other two corners are any corners at their places (of this
// item). Turning a face's corners round (keeping their order) lets it end on a
// corner that is already there, or on a place that still has none.
uint32_t* BakeBlock(const SlotBake& k, const uint32_t* from, size_t count, uint32_t* to, uint32_t& touched) {
  constexpr size_t kMost = kBakeBlock;
  struct Baked {
    SceneVertex v;
    uint64_t look, place;
  } baked[kMost];
  static constexpr uint8_t kNoColour[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = from[i];
    if (index >= k.vertexCount || k.stamps[index] == k.stamp) continue;
    const Vertex& v = k.verts[index];
    const Vec3 p = v.position, q = v.normal;
    float nx = k.n[0] * q.x + k.n[3] * q.y + k.n[6] * q.z;
    float ny = k.n[1] * q.x + k.n[4] * q.y + k.n[7] * q.z;
    float nz = k.n[2] * q.x + k.n[5] * q.y + k.n[8] * q.z;
    float len2 = nx * nx + ny * ny + nz * nz;
    float f = len2 > 1e-12f ? 127.0f / std::sqrt(len2) : 0.0f;
    const float x = k.m[0] * p.x + k.m[4] * p.y + k.m[8] * p.z + k.m[12];
    const float y = k.m[1] * p.x + k.m[5] * p.y + k.m[9] * p.z + k.m[13];
    const float z = k.m[2] * p.x + k.m[6] * p.y + k.m[10] * p.z + k.m[14];
    const uint8_t rgba[4] = {ToByte(v.color.r * k.mr), ToByte(v.color.g * k.mg), ToByte(v.color.b * k.mb),
                             ToByte(v.color.a * k.ma)};
    baked[i].v = {x, y, z, Snorm127(nx * f), Snorm127(ny * f), Snorm127(nz * f), 0,
                  rgba[0], rgba[1], rgba[2], rgba[3], k.er, k.eg, k.eb, k.shade, k.part, 0};
    if (k.share) {
      baked[i].look = CornerKey(x, y, z, rgba);
      baked[i].place = CornerKey(x, y, z, kNoColour);
      touched += k.looks->Touch(baked[i].look) + k.places->Touch(baked[i].place);
    }
  }
  std::vector<SceneVertex>& out = *k.out;
  constexpr uint32_t kNone = 0xffffffffu;
  // The corner j of the triangle at i with its own look: `known` where that is
  // there already, else made.
  auto own = [&](size_t i, size_t j, uint32_t known) {
    const uint32_t index = from[i + j];
    if (k.stamps[index] == k.stamp) return k.remap[index];
    k.stamps[index] = k.stamp;
    uint32_t at = known;
    if (at == kNone) {
      const Baked& b = baked[i + j];
      at = static_cast<uint32_t>(out.size());
      out.push_back(b.v);
      if (k.share) {
        k.looks->TryEmplace(b.look, at);
        k.places->TryEmplace(b.place, at);
      }
    }
    k.remap[index] = at;
    return at;
  };
  for (size_t i = 0; i < count; i += 3) {
    if (from[i] >= k.vertexCount || from[i + 1] >= k.vertexCount || from[i + 2] >= k.vertexCount)
      continue;  // an index past the vertices drops its triangle
    // The corners in the order they are drawn: a mirroring placement turns the face round.
    size_t c[3] = {0, 1, 2};
    if (k.flip) std::swap(c[1], c[2]);
    if (!k.share) {
      to[0] = own(i, c[0], kNone);
      to[1] = own(i, c[1], kNone);
      to[2] = own(i, c[2], kNone);
      to += 3;
      continue;
    }
    // Each corner's own look and a corner at its place, where they are there already.
    uint32_t look[3], place[3];
    const SceneVertex* corner[3];
    for (size_t j = 0; j < 3; ++j) {
      const uint32_t index = from[i + j];
      if (k.stamps[index] == k.stamp) {
        look[j] = place[j] = k.remap[index];
        corner[j] = &out[look[j]];
        continue;
      }
      const Baked& b = baked[i + j];
      const uint32_t* found = k.looks->Find(b.look);
      look[j] = found && SameLook(out[*found], b.v) ? *found : kNone;
      found = k.places->Find(b.place);
      place[j] = found && SamePlace(out[*found], b.v) ? *found : kNone;
      corner[j] = &b.v;
    }
    // The corner to end on: the last one, unless the face is of one colour and
    // another corner's look is there already, or its place still has none.
    size_t last = 2;
    if (SameColour(*corner[0], *corner[1]) && SameColour(*corner[1], *corner[2])) {
      size_t best = 3;
      for (size_t r = 3; r-- > 0 && best == 3;)
        if (look[c[r]] != kNone) best = r;
      for (size_t r = 3; r-- > 0 && best == 3;)
        if (place[c[r]] == kNone) best = r;
      if (best != 3) last = best;
    }
    const uint32_t end = own(i, c[last], look[c[last]]);
    for (size_t n = 1; n <= 2; ++n) {
      const size_t j = c[(last + n) % 3];
      to[n - 1] = place[j] != kNone ? place[j] : own(i, j, look[j]);
    }
    to[2] = end;
    to += 3;
  }
  return to;
}

}  // namespace

void SceneBatcher::Append(SceneGeometry& out, const MeshDraw& d, const DrawList& list, bool transparentSlots,
                          bool worldSpace, uint16_t part) {
  const Mesh& mesh = *d.mesh;
  SlotBake k;
  // The placement and the normal matrix; the identity when the vertices stay in their own space.
  const Mat4 place = worldSpace ? d.world : Mat4::Identity();
  std::copy(place.m, place.m + 16, k.m);
  Mat4 normalMatrix = NormalMatrix(place);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) k.n[c * 3 + r] = normalMatrix.At(r, c);
  // A mirroring world matrix turns the faces inside out, wherever it is applied.
  k.flip = Mirrored(d.world);
  k.part = part;
  k.out = &out.vertices;
  int slots = std::min<int>(mesh.SubmeshCount(), static_cast<int>(d.materialCount));
  size_t shared = 0;  // corners of the slots that share, at most
  for (int s = 0; s < slots; ++s)
    if (const Material* m = SlotMaterial(d, list, s); m && m->transparent == transparentSlots && m->shading != Shading::Gentle)
      shared += mesh.submeshes[s].size();
  FlatKeys& places = SizedKeys(placeKeys_, std::min(shared, mesh.vertices.size()));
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
    k.er = ToByte(m->emission.r);
    k.eg = ToByte(m->emission.g);
    k.eb = ToByte(m->emission.b);
    k.shade = static_cast<uint8_t>(m->shading);
    // Flat shading takes the face's normal from the surface, unlit none: their
    // faces share corners. Gentle shading needs each corner's own normal.
    k.share = m->shading != Shading::Gentle;
    k.looks = &SizedKeys(lookKeys_, k.share ? std::min(src.size(), mesh.vertices.size()) : 0);
    k.places = &places;
    k.mr = m->color.r;
    k.mg = m->color.g;
    k.mb = m->color.b;
    k.ma = m->color.a;
    k.verts = mesh.vertices.data();
    k.vertexCount = mesh.vertices.size();
    k.stamps = stamps_.data();
    k.remap = remap_.data();
    k.stamp = stamp_;
    const size_t corners = src.size() / 3 * 3;
    const size_t firstIndex = out.indices.size();
    out.indices.resize(firstIndex + corners);
    uint32_t* to = out.indices.data() + firstIndex;
    uint32_t touched = 0;
    for (size_t block = 0; block < corners; block += kBakeBlock)
      to = BakeBlock(k, src.data() + block, std::min(kBakeBlock, corners - block), to, touched);
    touchedSum_ += touched;
    out.indices.resize(static_cast<size_t>(to - out.indices.data()));
  }
}

FlatKeys& SceneBatcher::SizedKeys(std::vector<FlatKeys>& tables, size_t expected) {
  // Table k holds up to 8 << k keys at half load; made when first wanted.
  size_t k = 0;
  while ((size_t{8} << k) < expected) ++k;
  if (tables.size() <= k) tables.resize(k + 1);
  if (tables[k].Capacity() < (size_t{16} << k)) tables[k] = FlatKeys(size_t{8} << k);
  tables[k].Clear();
  return tables[k];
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
