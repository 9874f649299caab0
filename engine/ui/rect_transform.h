// RectTransform: where an interface element sits inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle (equal anchors pin a
// point, different ones stretch); the pivot is a fraction of this rectangle;
// anchoredPosition is the pivot's offset from the anchor point in the parent's
// units; sizeDelta is the size added to the anchors' span. Scale and rotation
// are the object's Transform.
//
// anchoredPosition is the stored value: every sync writes the Transform's local
// x and y from it. A direct move of the Transform (localPosition or
// SetPosition) made since the last sync is adopted instead, so both ways of
// placing an element work. In a screen canvas world positions are pixels from
// the bottom left of the screen.
#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"

namespace pel {

class RectTransform {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;      // parent's units
  Vec2 sizeDelta{100, 100};   // parent's units

  // The owning object; found through the current scene when not bound yet.
  GameObject& gameObject();
  Transform& transform() { return gameObject().transform; }
  void BindOwner(GameObject* owner) { owner_ = owner; }
  // The parent's RectTransform, or null at a canvas root.
  RectTransform* parentRect();

  // This rectangle in its own space: the pivot is the origin.
  UiRect rect();
  UiRect RectIn(const UiRect& parentRect) const;
  // The anchor reference point (pivot-weighted) in the parent's space.
  Vec2 AnchorPointIn(const UiRect& parentRect) const;

  // World position of the pivot (screen pixels in a screen canvas).
  Vec3 position();
  void SetPosition(Vec3 world);
  // World position of the rectangle's centre.
  Vec3 Center();
  Vec3 lossyScale() { return transform().lossyScale(); }

  // Edges relative to the anchors, as an editor shows them for stretched elements.
  Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vec2 offsetMax() const {
    return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
  }
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
  // Anchors to the parent's corners with no offsets: fills the parent.
  void Stretch(Vec2 min = {0, 0}, Vec2 max = {1, 1});
  void SetSizeWithCurrentAnchors(Vec2 size);

  // Writes the Transform's local position from the parent's rectangle (see
  // the header). The tree pass calls it top down; SyncUpwards brings the
  // chain from the canvas root down to this element up to date on demand.
  void Sync(const UiRect& parentRect);
  void SyncUpwards();

 private:
  GameObject* owner_ = nullptr;
  // The parent's rectangle as found at that hierarchy version of the scene.
  RectTransform* parent_ = nullptr;
  uint64_t parentVersion_ = 0;
  bool written_ = false;
  Vec2 writtenAnchored_;
  Vec2 writtenLocal_;
};

// The RectTransform of an object, or null.
inline RectTransform* RectOf(GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

}  // namespace pel
