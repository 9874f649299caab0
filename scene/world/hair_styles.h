// The villagers' ten hair styles. Each is one mesh in the head bone's space
// (origin at the neck joint, face towards +z) whose material slots hold the
// hair marker, the skin marker (the ears, a bare scalp) or a fixed material
// (a bone pin, a feather). The game swaps the two markers for a villager's
// own hair and skin; fixed slots keep their material.
#pragma once
#include <array>
#include <vector>

#include "engine/gfx/mesh.h"

namespace scene {

enum class HairSlot { Hair, Skin, Bone, Feather };

struct HairStyle {
  const char* name;
  pel::Mesh mesh;
  std::vector<HairSlot> slots;  // what each material slot of the mesh holds
};

inline constexpr int kHairStyles = 10;

// Head proportions shared with the face (head bone space, metres).
inline constexpr float kHeadRadius = 0.23f;
inline constexpr float kHeadCentreY = 0.22f;
inline constexpr float kHeadCentreZ = 0.01f;

std::array<HairStyle, kHairStyles> BuildHairStyles();

}  // namespace scene
