// Mesh: vertices (position, normal, colour) and one index list per submesh.
// Submesh i is drawn with material slot i of the renderer that shows the mesh.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace pel {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;  // multiplied by the slot's material colour; a triangle shows its last corner's
};

struct Bounds {
  Vec3 min, max;
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
};

class Mesh {
 public:
  std::vector<Vertex> vertices;
  // Triangles, three indices each, front faces clockwise seen from outside.
  std::vector<std::vector<uint32_t>> submeshes;

  int SubmeshCount() const { return static_cast<int>(submeshes.size()); }
  size_t TriangleCount() const;
  // Axis-aligned box around every vertex; a zero box for an empty mesh.
  // Cached until MarkChanged().
  const Bounds& GetBounds() const;
  // Call after editing vertices or indices so that cached copies are rebuilt.
  void MarkChanged() { ++version_; }
  uint32_t Version() const { return version_; }

 private:
  uint32_t version_ = 1;
  mutable uint32_t boundsVersion_ = 0;
  mutable Bounds bounds_;
};

}  // namespace pel
