/*
 * Creates and copies shared materials; Make marks any colour with alpha below 1 as transparent, so
 * 0.99 already counts.
 */
#include "engine/gfx/material.h"

namespace pel {

std::shared_ptr<Material> Material::Make(Color color, Shading shading, std::string name) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->shading = shading;
  m->name = std::move(name);
  m->transparent = color.a < 1.0f;
  return m;
}

std::shared_ptr<Material> Material::Clone() const { return std::make_shared<Material>(*this); }

}  // namespace pel
