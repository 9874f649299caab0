// Vertex layouts of the batches the renderer uploads, and the containers that
// hold one batch each. Plain data: filled on the CPU, uploaded as they are.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/gfx/bitmap.h"

namespace pel {

// A lit scene vertex in world space (24 bytes).
struct SceneVertex {
  float x, y, z;
  int8_t nx, ny, nz, pad;     // unit normal * 127
  uint8_t r, g, b, a;         // vertex colour times material colour
  uint8_t er, eg, eb, shade;  // emission; shade is the Shading value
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
