/*
 * Fills the world's shared store of materials and meshes. The constructor makes the fixed
 * materials through NewMaterial, and builders add their meshes through AddMesh; both append to a
 * deque and return the address of the new entry. Appending to a deque leaves earlier entries where
 * they are, which a vector would not, so the pointers held by renderers stay good.
 */
#include "scene/world/world_assets.h"

#include "scene/world/world_palette.h"

namespace scene {

namespace pal = palette;
using pel::Color;

WorldAssets::WorldAssets() {
  hairMarker = NewMaterial("MaterialHair判定用", pal::kHairMarker);
  skinMarker = NewMaterial("MaterialSkin判定用", pal::kSkinMarker);
  for (int c = 0; c < kCompatibilityCount; ++c) {
    hair[c] = NewMaterial("Hair" + std::to_string(c), pal::kHair[c]);
    skin[c] = NewMaterial("Skin" + std::to_string(c), pal::kSkin[c]);
  }
  for (int r = 0; r < kRankCount; ++r) shirt[r] = NewMaterial("Shirt" + std::to_string(r), pal::kShirt[r]);
  vertexColour = NewMaterial("VertexColour", Color{1, 1, 1, 1});
  glow = NewMaterial("Glow", Color{1, 1, 1, 1}, pel::Shading::Unlit);
  water = NewMaterial("Water", Color{1, 1, 1, 1}, pel::Shading::Gentle);
  water->emission = {0.05f, 0.08f, 0.1f, 1};
  cloud = NewMaterial("Cloud", Color{1, 1, 1, 1}, pel::Shading::Gentle);
  cloud->emission = {0.25f, 0.24f, 0.22f, 1};
  shorts = NewMaterial("Shorts", pal::kShorts);
  eyes = NewMaterial("Eyes", pal::kEyes);
  bone = NewMaterial("Bone", pal::kBone);
  feather = NewMaterial("Feather", pal::kFeather);
  cheek = NewMaterial("Cheek", pal::kCheek);
}

// The returned material is shared: changing it shows on everything that points at it. Names are
// not checked for duplicates.
pel::Material* WorldAssets::NewMaterial(const std::string& name, Color color, pel::Shading shading) {
  pel::Material m;
  m.name = name;
  m.color = color;
  m.shading = shading;
  materials_.push_back(std::move(m));
  return &materials_.back();
}

const pel::Mesh* WorldAssets::AddMesh(pel::Mesh mesh) {
  meshes_.push_back(std::move(mesh));
  return &meshes_.back();
}

}  // namespace scene
