/*
 * Counts triangles and computes the bounding box on demand, again only when the version has moved
 * since.
 */
#include "engine/gfx/mesh.h"

namespace pel {

size_t Mesh::TriangleCount() const {
  size_t n = 0;
  for (const auto& s : submeshes) n += s.size() / 3;
  return n;
}

const Bounds& Mesh::GetBounds() const {
  if (boundsVersion_ == version_) return bounds_;
  boundsVersion_ = version_;
  bounds_ = {};
  if (vertices.empty()) return bounds_;
  Bounds& b = bounds_;
  // Starting from a real vertex keeps the origin out: x values 5 and 7 give 5 to 7, not 0 to 7.
  b = {vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
  }
  return b;
}

}  // namespace pel
