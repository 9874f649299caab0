// Scenery helpers built from MeshBuilder shapes: trees and rocks standing on y = 0,
// added through the builder's current transform.
#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/gfx/mesh_builder.h"

namespace pel {

struct TreeStyle {
  enum class Kind { Round, Pine };
  Kind kind = Kind::Round;
  float trunkHeight = 1.2f;
  float trunkRadius = 0.15f;
  float crownRadius = 0.8f;
  int sides = 6;
  Color trunkColor = Color::Rgb(0x7a5234);
  Color crownColor = Color::Rgb(0x6f9a3c);
  int trunkSlot = 0;
  int crownSlot = 0;
  uint32_t seed = 1;  // varies the crown's lumps
};

struct RockStyle {
  Vec3 size{1.0f, 0.6f, 0.8f};
  float roughness = 0.25f;  // fraction of the size the surface wanders by
  Color color = Color::Rgb(0x9a948a);
  int slot = 0;
  uint32_t seed = 1;
};

void AddTree(MeshBuilder& builder, const TreeStyle& style);
void AddRock(MeshBuilder& builder, const RockStyle& style);

}  // namespace pel
