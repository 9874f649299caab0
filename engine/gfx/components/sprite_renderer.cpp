/*
 * Combines a renderer's picture, tint and placement with its object's world matrix into one
 * Sprite.
 */
#include "engine/gfx/components/sprite_renderer.h"

namespace pel {

namespace {
// The length of a matrix column is the world scale along that axis, whatever the rotation; a
// mirrored axis still gives a positive length.
float AxisLength(const Mat4& m, int col) {
  return Vec3{m.At(0, col), m.At(1, col), m.At(2, col)}.Magnitude();
}
}  // namespace

Sprite SpriteRenderer::ToSprite(const Mat4& world) const {
  Sprite s;
  s.position = world.MultiplyPoint3x4({}) + offset;
  bool up = facing == SpriteFacing::Up;
  s.size = {size.x * AxisLength(world, 0), size.y * AxisLength(world, up ? 2 : 1)};
  s.facing = facing;
  s.angle = angle;
  s.color = {sprite.color.r * color.r, sprite.color.g * color.g, sprite.color.b * color.b,
             sprite.color.a * color.a};
  s.shape = sprite.shape;
  s.strokeWidth = sprite.strokeWidth;
  s.texture = sprite.texture;
  s.uv = sprite.uv;
  s.onTop = onTop;
  return s;
}

}  // namespace pel
