/*
 * Keeps one table of layer names, shared by the whole program, and searches it in order to turn
 * names into indices and mask bits.
 */
#include "engine/physics/layer_mask.h"

#include <array>

namespace pel {

namespace {
// The commercial engines' built-in layers, so that scene data reads the same.
std::array<std::string, LayerMask::kCount>& Names() {
  static std::array<std::string, LayerMask::kCount> names = [] {
    std::array<std::string, LayerMask::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kCount) return;
  // A name belongs to one layer only.
  for (std::string& n : Names())
    if (!name.empty() && n == name) n.clear();
  Names()[static_cast<size_t>(layer)] = name;
}

int LayerMask::NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 at start.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return "";
  return Names()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
  uint32_t mask = 0;
  // An unknown name gives -1, for which Bit is 0; with the starting names, "Water" and "UI" give
  // 0x30.
  for (const char* n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

}  // namespace pel
