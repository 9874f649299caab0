/*
 * Packs a frame's draw requests into flat arrays: a mesh or line record keeps a start offset and a
 * count into a shared material or point array instead of owning a list. Clear empties those arrays
 * together, so no record outlives the entries it indexes, and the vectors keep their capacity for
 * the next frame.
 */
#include "engine/gfx/draw_list.h"

namespace pel {

void DrawList::Clear() {
  meshes_.clear();
  materials_.clear();
  sprites_.clear();
  lines_.clear();
  points_.clear();
  particles_.clear();
  shadows_.clear();
}

void DrawList::AddMesh(const Mesh& mesh, const Mat4& world, const std::vector<MaterialPtr>& materials,
                       MeshFlags flags) {
  // The start is read before the materials go in: with 5 stored and 2 added, the record holds 5
  // and 2.
  MeshDraw d{&mesh, world, static_cast<uint32_t>(materials_.size()), static_cast<uint32_t>(materials.size()), flags};
  for (const auto& m : materials) materials_.push_back(m.get());
  meshes_.push_back(d);
}

void DrawList::AddMesh(const Mesh& mesh, const Mat4& world, const Material* material, MeshFlags flags) {
  meshes_.push_back({&mesh, world, static_cast<uint32_t>(materials_.size()), 1, flags});
  materials_.push_back(material);
}

void DrawList::AddMesh(const Mesh& mesh, const Mat4& world, const Material* const* materials, size_t count,
                       MeshFlags flags) {
  meshes_.push_back({&mesh, world, static_cast<uint32_t>(materials_.size()), static_cast<uint32_t>(count), flags});
  materials_.insert(materials_.end(), materials, materials + count);
}

void DrawList::AddLine(const Vec3* points, int count, float width, Color start, Color end, LineAlignment alignment) {
  // A ribbon needs at least one segment, so a rejected request leaves both the points and the
  // lines untouched.
  if (!points || count < 2 || width <= 0) return;
  LineDraw l{static_cast<uint32_t>(points_.size()), static_cast<uint32_t>(count), width, start, end, alignment};
  points_.insert(points_.end(), points, points + count);
  lines_.push_back(l);
}

void DrawList::AddLine(Vec3 from, Vec3 to, float width, Color color, LineAlignment alignment) {
  Vec3 p[2] = {from, to};
  AddLine(p, 2, width, color, color, alignment);
}

void DrawList::AddContactShadow(Vec3 groundPoint, float radius, float strength) {
  if (radius <= 0 || strength <= 0) return;
  shadows_.push_back({groundPoint, radius, Clamp01(strength)});
}

}  // namespace pel
