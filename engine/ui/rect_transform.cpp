/*
 * Turns anchors, pivot, offsets and a parent's rectangle into this element's own rectangle, and
 * keeps the Transform's local x and y in step with it. rect() works from the layout fields alone,
 * up the parent chain, and writes no Transform. The setters for offsets, stretch and size change
 * only those fields, so the Transform follows at the next sync. position, SetPosition and Center
 * sync the chain first, because a world position depends on each ancestor's local one.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

namespace pel {

GameObject& RectTransform::gameObject() {
  if (!owner_) owner_ = ObjectOf(this);
  return *owner_;
}

RectTransform* RectTransform::parentRect() {
  // Looked up again only after the hierarchy changed (a re-parent, a component
  // added or removed): rect() walks this chain up to the canvas every call.
  GameObject& o = gameObject();
  uint64_t v = o.scene().hierarchyVersion();
  if (v != parentVersion_) {
    parent_ = RectOf(o.parentObject());
    parentVersion_ = v;
  }
  return parent_;
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
  Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::rect() {
  RectTransform* p = parentRect();
  return RectIn(p ? p->rect() : UiRect{});
}

Vec2 RectTransform::AnchorPointIn(const UiRect& parent) const {
  // The point of the anchors' span that the pivot sits on when the offsets are zero.
  float ax = Lerp(anchorMin.x, anchorMax.x, pivot.x);
  float ay = Lerp(anchorMin.y, anchorMax.y, pivot.y);
  return {parent.x + parent.width * ax, parent.y + parent.height * ay};
}

void RectTransform::Sync(const UiRect& parent) {
  Vec3& local = transform().localPosition;
  Vec2 ref = AnchorPointIn(parent);
  // A direct move counts only while anchoredPosition is untouched since the last sync; if both
  // changed, anchoredPosition wins. With ref.x 500 and anchoredPosition.x 20, local x is written
  // as 520; moved to 560 by hand, it is adopted as 60.
  bool movedDirectly = written_ && anchoredPosition == writtenAnchored_ &&
                       (local.x != writtenLocal_.x || local.y != writtenLocal_.y);
  if (movedDirectly) anchoredPosition = {local.x - ref.x, local.y - ref.y};
  local.x = ref.x + anchoredPosition.x;
  local.y = ref.y + anchoredPosition.y;
  written_ = true;
  writtenAnchored_ = anchoredPosition;
  writtenLocal_ = {local.x, local.y};
}

void RectTransform::SyncUpwards() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  UiRect parent;
  // Root first: each rectangle is the parent of the next one down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->Sync(parent);
    parent = (*it)->RectIn(parent);
  }
}

Vec3 RectTransform::position() {
  SyncUpwards();
  return transform().position();
}

void RectTransform::SetPosition(Vec3 world) {
  SyncUpwards();
  transform().SetPosition(world);
  // Adopt at once, so that anchoredPosition reads back the new place.
  RectTransform* p = parentRect();
  UiRect parent = p ? p->rect() : UiRect{};
  Vec2 ref = AnchorPointIn(parent);
  const Vec3& local = transform().localPosition;
  anchoredPosition = {local.x - ref.x, local.y - ref.y};
  // Recorded as a sync would, so the next Sync does not take this for another direct move.
  written_ = true;
  writtenAnchored_ = anchoredPosition;
  writtenLocal_ = {local.x, local.y};
}

Vec3 RectTransform::Center() {
  SyncUpwards();
  UiRect r = rect();
  Vec2 c = r.center();
  return transform().TransformPoint({c.x, c.y, 0});
}

void RectTransform::SetOffsets(Vec2 lo, Vec2 hi) {
  sizeDelta = hi - lo;
  // Offsets 10 and -30 give a size delta of -40 and, with a pivot of 0.5, a position of -10.
  anchoredPosition = {lo.x + sizeDelta.x * pivot.x, lo.y + sizeDelta.y * pivot.y};
}

void RectTransform::Stretch(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  SetOffsets({0, 0}, {0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
  RectTransform* p = parentRect();
  UiRect parent = p ? p->rect() : UiRect{};
  // The inverse of RectIn; anchoredPosition is kept, so the size changes around the pivot.
  sizeDelta = {size.x - parent.width * (anchorMax.x - anchorMin.x),
               size.y - parent.height * (anchorMax.y - anchorMin.y)};
}

}  // namespace pel
