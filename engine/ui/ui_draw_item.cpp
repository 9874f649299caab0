#include "engine/ui/ui_draw_item.h"

#include <cmath>

#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace pel {

namespace {

// The element's rectangle as the overlay wants it: unrotated, pixels, and the
// rotation and scale taken from its world map.
UiDrawItem Place(const UiElement& e) {
  UiDrawItem d;
  d.object = e.object;
  float ax = e.world.At(0, 0), ay = e.world.At(1, 0);  // the x axis on screen
  float bx = e.world.At(0, 1), by = e.world.At(1, 1);  // the y axis on screen
  float sx = std::sqrt(ax * ax + ay * ay), sy = std::sqrt(bx * bx + by * by);
  d.rotation = std::atan2(ay, ax) * kRad2Deg;
  d.scale = sx;
  Vec2 origin{e.world.At(0, 3), e.world.At(1, 3)};  // the pivot on screen
  float w = e.local.width * sx, h = e.local.height * sy;
  d.pivot = e.local.width != 0 && e.local.height != 0
                ? Vec2{-e.local.x / e.local.width, -e.local.y / e.local.height}
                : Vec2{0.5f, 0.5f};
  d.rect = {origin.x - d.pivot.x * w, origin.y - d.pivot.y * h, w, h};
  d.clipped = e.clipped;
  d.clip = e.clip;
  return d;
}

}  // namespace

std::vector<UiDrawItem> CollectDrawItems(const UiTree& tree) {
  std::vector<UiDrawItem> out;
  for (size_t i = 0; i < tree.elements().size(); ++i) {
    const UiElement& e = tree.elements()[i];
    if (!e.rect || e.alpha <= 0) continue;
    bool shows = !e.local.Empty() && !tree.VisibleBounds(static_cast<int>(i)).Empty();
    if (shows && e.image && e.image->enabled && e.image->color.a > 0) {
      UiDrawItem d = Place(e);
      d.kind = UiDrawItem::Kind::Image;
      d.image = e.image;
      d.color = e.image->color;
      d.color.a *= e.alpha;
      d.alpha = e.alpha;
      out.push_back(d);
    }
    // Text may run past its rectangle, so only the clip (by scissor) cuts it.
    if (e.label && !e.label->Text().empty() && !(e.clipped && e.clip.Empty())) {
      UiDrawItem d = Place(e);
      d.kind = UiDrawItem::Kind::Text;
      d.label = e.label;
      d.color = e.label->GetColor();
      d.color.a *= e.alpha;
      d.alpha = e.alpha;
      out.push_back(d);
    }
  }
  return out;
}

}  // namespace pel
