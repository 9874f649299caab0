// What the interface draws this frame, in draw order: later items cover
// earlier ones. Rectangles are screen pixels from the bottom left, before the
// item's rotation about its pivot; alphas already carry the canvas groups.
#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace pel {

class GameObject;
class Image;
class Label;
class UiTree;

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const GameObject* object = nullptr;
  const Image* image = nullptr;  // Kind::Image: sprite, fill and corners come from here
  const Label* label = nullptr;  // Kind::Text
  UiRect rect;                   // pixels, unrotated
  Vec2 pivot{0.5f, 0.5f};        // fraction of rect the rotation turns about
  float rotation = 0;            // degrees, counter-clockwise
  float scale = 1;               // pixels per unit of the element (corner radius, text)
  Color color;                   // the image's colour, alpha times the groups (images)
  float alpha = 1;               // the groups' product (text multiplies its own colours)
  bool clipped = false;
  UiRect clip;                   // pixels, when clipped
};

// The draw items of a built tree: each element's image, then its label, then
// its children. Disabled images, empty texts, transparent and fully clipped or
// off-screen items are left out.
std::vector<UiDrawItem> CollectDrawItems(const UiTree& tree);

}  // namespace pel
