// SpriteRenderer: a flat picture in the world at its object's place — the
// selection ring under a hunter, the lock-on marker on its prey, the
// exclusion cross. The picture (`sprite`) is a value the game can swap, as it
// does when a lock marker becomes an exclusion marker.
#pragma once
#include "engine/core/math.h"
#include "engine/gfx/bitmap.h"
#include "engine/gfx/draw_list.h"

namespace pel {

// What a sprite shows: a shape, optionally textured, in its own colour.
struct SpriteImage {
  SpriteShape shape = SpriteShape::Quad;
  const Bitmap* texture = nullptr;  // owned elsewhere
  UvRect uv;
  float strokeWidth = 0.2f;  // ring and cross: fraction of the half size
  Color color{1, 1, 1, 1};   // multiplied by the renderer's colour
  bool operator==(const SpriteImage& o) const {
    return shape == o.shape && texture == o.texture && strokeWidth == o.strokeWidth && color == o.color;
  }
};

class SpriteRenderer {
 public:
  SpriteImage sprite;
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};       // world units, times the object's world scale (x and z for Up, x and y for Camera)
  Vec3 offset;           // from the object's origin, world units, not turned with the object
  SpriteFacing facing = SpriteFacing::Up;
  float angle = 0;       // degrees around the facing axis
  bool onTop = false;    // drawn over the scene, ignoring depth
  bool enabled = true;

  // The sprite as the draw list takes it, for an object with this world matrix.
  Sprite ToSprite(const Mat4& world) const;
};

}  // namespace pel
