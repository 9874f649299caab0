/*
 * Sizes a canvas's root object to the screen. Apply works out the scale, gives the root rect the
 * screen size in canvas units and sets the root's scale; AppliedFor compares the present inputs
 * with those of the last Apply, so a caller can tell whether anything changed.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <cstring>

#include "engine/ui/rect_transform.h"

namespace pel {

GameObject& Canvas::gameObject() {
  if (!owner_) owner_ = ObjectOf(this);
  return *owner_;
}

float Canvas::ScaleFor(Vec2 screen) const {
  // A screen or reference of zero pixels would give no scale or an infinite one.
  float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  float rw = w / std::max(referenceResolution.x, 1.0f);
  float rh = h / std::max(referenceResolution.y, 1.0f);
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // The smaller ratio keeps the whole reference in view: 1600x1200 over 800x400 gives 2, a
      // canvas of 800x600.
      return std::min(rw, rh);
    case ScreenMatchMode::Shrink:
      return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float m = Clamp01(matchWidthOrHeight);
  // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at m = 0.5 give 1,
  // where a plain mean gives 1.25.
  return std::exp2(Lerp(std::log2(rw), std::log2(rh), m));
}

namespace {
// Bitwise, so that an unchanged NaN equals itself and does not look like a change.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vec2 a, Vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
}  // namespace

bool Canvas::AppliedFor(Vec2 screen) const {
  const Applied now = ReadApplied(screen);
  const Applied& was = applied_;
  return hasApplied_ && SameBits(now.screen, was.screen) &&
         SameBits(now.referenceResolution, was.referenceResolution) && now.scaleMode == was.scaleMode &&
         now.screenMatchMode == was.screenMatchMode && SameBits(now.matchWidthOrHeight, was.matchWidthOrHeight) &&
         SameBits(now.scaleFactor, was.scaleFactor);
}

void Canvas::Apply(Vec2 screen) {
  applied_ = ReadApplied(screen);
  hasApplied_ = true;
  scale_ = ScaleFor(screen);
  size_ = {std::max(screen.x, 0.0f) / scale_, std::max(screen.y, 0.0f) / scale_};
  GameObject& root = gameObject();
  RectTransform* rt = RectOf(&root);
  if (!rt) {
    rt = root.AddComponent<RectTransform>();
    rt->BindOwner(&root);
  }
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = size_;
  // In screen pixels, not divided by scale_: the root's own scale acts on its size, not on its
  // position.
  rt->anchoredPosition = {screen.x * 0.5f, screen.y * 0.5f};
  root.transform.localScale = {scale_, scale_, scale_};
  root.transform.localRotation = Quat::Identity();
  rt->Sync(UiRect{});
}

}  // namespace pel
