// Material: how a surface answers the light. Shared by pointer, so several
// renderers can show one material and a renderer's slot can be swapped.
#pragma once
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace pel {

enum class Shading {
  Flat,    // one normal per face, taken from the surface itself: the faceted look
  Gentle,  // the mesh's normals with light wrapped around the shadow side
  Unlit,   // the colour as it is (sky props, glowing things)
};

struct Material {
  std::string name;
  Color color;                           // multiplies the vertex colours
  Shading shading = Shading::Flat;
  Color emission{0, 0, 0, 1};            // added after lighting; alpha unused
  bool transparent = false;              // blended, drawn after the opaque scene, back to front

  static std::shared_ptr<Material> Make(Color color, Shading shading = Shading::Flat, std::string name = {});
  // A copy the caller may change without touching the renderers that share this one.
  std::shared_ptr<Material> Clone() const;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace pel
