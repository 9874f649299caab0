// WorldAssets: the meshes and materials of the world, owned in one place so
// that renderers and templates can point at them. Addresses stay put for the
// assets' whole life; templates keep the assets alive through a shared
// pointer, so a clone made late still finds its meshes.
#pragma once
#include <array>
#include <deque>
#include <string>

#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"

namespace scene {

inline constexpr int kCompatibilityCount = 5;
inline constexpr int kRankCount = 5;

class WorldAssets {
 public:
  WorldAssets();
  WorldAssets(const WorldAssets&) = delete;
  WorldAssets& operator=(const WorldAssets&) = delete;

  pel::Material* NewMaterial(const std::string& name, pel::Color color,
                             pel::Shading shading = pel::Shading::Flat);
  const pel::Mesh* AddMesh(pel::Mesh mesh);

  // The game's materials: marker materials of the hair models and the
  // palettes it recolours villagers with.
  pel::Material* hairMarker = nullptr;
  pel::Material* skinMarker = nullptr;
  std::array<pel::Material*, kCompatibilityCount> hair{};   // by Compatibility
  std::array<pel::Material*, kCompatibilityCount> skin{};   // by Compatibility
  std::array<pel::Material*, kRankCount> shirt{};           // by Rank

  // White: meshes built with vertex colours show exactly those.
  pel::Material* vertexColour = nullptr;
  // Unlit white for glowing things (embers, flames).
  pel::Material* glow = nullptr;
  // Water: vertex colours with soft light.
  pel::Material* water = nullptr;
  // Clouds: vertex colours, softly lit and a little self-lit so they stay bright on the shaded side.
  pel::Material* cloud = nullptr;
  // The villager's parts that no game rule recolours.
  pel::Material* shorts = nullptr;
  pel::Material* eyes = nullptr;
  pel::Material* bone = nullptr;
  pel::Material* feather = nullptr;
  pel::Material* cheek = nullptr;

  size_t meshCount() const { return meshes_.size(); }

 private:
  std::deque<pel::Material> materials_;
  std::deque<pel::Mesh> meshes_;
};

}  // namespace scene
