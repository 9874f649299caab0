// Physics layer names and masks. The names are project settings: the scene
// names its layers once at start-up; game code looks them up by name.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace pel {

class LayerMask {
 public:
  static constexpr int kCount = 32;
  static constexpr uint32_t kAll = 0xffffffffu;

  // Gives layer (0..31) a name; an empty name frees it.
  static void SetLayerName(int layer, const std::string& name);
  // The layer with that name, or -1.
  static int NameToLayer(const std::string& name);
  // The name of the layer, or "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask with the bits of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<const char*> names);
  static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
};

}  // namespace pel
