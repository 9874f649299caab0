// Vertex layouts of the batches the renderer uploads, and the containers that
// hold one batch each. Plain data: filled on the CPU, uploaded as they are.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/bitmap.h"

namespace pel {

// A lit scene vertex (28 bytes). Its position and normal are in the space of
// its part: the vertex shader places it with that part's matrix from the part
// table. Part 0 is the identity: the vertex is already in world space.
struct SceneVertex {
  float x, y, z;
  int8_t nx, ny, nz, pad;     // unit normal * 127
  uint8_t r, g, b, a;         // vertex colour times material colour
  uint8_t er, eg, eb, shade;  // emission; shade is the Shading value or kShadeFlatTurned
  uint16_t part, pad2;
};

// A flat face whose outside is on the other side than its corners' winding
// says (a coarse copy of a small face can turn over); the shader turns its normal.
constexpr uint8_t kShadeFlatTurned = 3;

// A run of consecutive indices drawn with one call.
struct IndexRange {
  uint32_t first = 0, count = 0;
};

struct SceneGeometry {
  std::vector<SceneVertex> vertices;
  std::vector<uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  size_t Triangles() const { return indices.size() / 3; }
};

// World matrices of the moving parts, row 0 the identity: three rows of four
// floats per part (the bottom row is always 0 0 0 1). A part out of view has
// an all-zero matrix, which folds its triangles to a point.
struct PartTable {
  static constexpr int kFloatsPerPart = 12;
  static constexpr int kPartsPerRow = 256;  // parts to a row of the GPU's table (the scene vertex shader's too)
  std::vector<float> rows;
  int Count() const { return static_cast<int>(rows.size() / kFloatsPerPart); }
  size_t Bytes() const { return rows.size() * sizeof(float); }
};

// An unlit effect vertex: sprites, lines, particles, contact shadows (28 bytes).
struct FxVertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
  uint8_t shape;  // FxShape
  uint8_t param;  // stroke width or shadow strength, 0..255
  uint8_t soft;   // 1: fades where it meets the scene (needs the depth texture)
  uint8_t pad;
};

enum FxShape : uint8_t { kFxSolid = 0, kFxTextured = 1, kFxDisc = 2, kFxRing = 3, kFxShadow = 4, kFxCross = 5 };

// Consecutive indices drawn with one texture (or none).
struct FxRun {
  const Bitmap* texture = nullptr;
  uint32_t firstIndex = 0, indexCount = 0;
};

struct FxGeometry {
  std::vector<FxVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<FxRun> runs;
  void Clear() {
    vertices.clear();
    indices.clear();
    runs.clear();
  }
  // Four corners in order around the quad; uv (0,0) at the first, (1,1) at the third.
  void AddQuad(const Vec3 corners[4], const float uv[4], Color color, FxShape shape, uint8_t param, bool soft,
               const Bitmap* texture);
  void AddQuad(const Vec3 corners[4], const float uv[4], const Color colors[4], FxShape shape, uint8_t param,
               bool soft, const Bitmap* texture);
};

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

}  // namespace pel
