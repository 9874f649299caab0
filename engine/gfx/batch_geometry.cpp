/*
 * Appends quads to shared vertex and index lists and groups them into runs, each a stretch of
 * indices with at most one texture. The single-colour overload repeats its colour for four corners
 * and passes on to the other.
 */
#include "engine/gfx/batch_geometry.h"

namespace pel {

void FxGeometry::AddQuad(const Vec3 c[4], const float uv[4], Color color, FxShape shape, uint8_t param, bool soft,
                         const Bitmap* texture) {
  const Color colors[4] = {color, color, color, color};
  AddQuad(c, uv, colors, shape, param, soft, texture);
}

void FxGeometry::AddQuad(const Vec3 c[4], const float uv[4], const Color colors[4], FxShape shape, uint8_t param,
                         bool soft, const Bitmap* texture) {
  // A quad without a texture can join any run; one with a texture needs a run with the same one.
  bool join = !runs.empty() && (!texture || !runs.back().texture || runs.back().texture == texture);
  // A new run starts at the current end of the index list, so runs follow one another without
  // gaps.
  if (!join) runs.push_back({texture, static_cast<uint32_t>(indices.size()), 0});
  // An untextured run takes on the texture of the first textured quad to join it.
  if (texture) runs.back().texture = texture;
  uint32_t base = static_cast<uint32_t>(vertices.size());
  const float us[4] = {uv[0], uv[2], uv[2], uv[0]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
  for (int k = 0; k < 4; ++k) {
    const Color& col = colors[k];
    vertices.push_back({c[k].x, c[k].y, c[k].z, us[k], vs[k], ToByte(col.r), ToByte(col.g), ToByte(col.b),
                        ToByte(col.a), shape, param, static_cast<uint8_t>(soft ? 1 : 0), 0});
  }
  // Two triangles share the diagonal from corner 0 to corner 2: base 4 gives 4, 5, 6 and 4, 6, 7.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  runs.back().indexCount += 6;
}

}  // namespace pel
