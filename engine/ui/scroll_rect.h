// ScrollRect: a vertical scroll view. Its content (a child of the viewport,
// normally anchored at the viewport's top) moves up and down under a drag,
// keeps gliding after the release (inertia), springs back when dragged past an
// end (elastic) and steps with the mouse wheel. Positions are the viewport's
// units; times are seconds of real time, so a paused game still scrolls.
//
// verticalNormalizedPosition is 1 with the content's top at the viewport's
// top and 0 with its bottom at the viewport's bottom; content that fits in
// the viewport reads 1.
#pragma once
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/scene.h"

namespace pel {

class RectTransform;

enum class ScrollMovement {
  Unrestricted,  // no bounds
  Elastic,       // past an end, a drag gives less and the content springs back
  Clamped,       // never past an end
};

class ScrollRect {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: this object's own rectangle
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;         // seconds the spring takes, about
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the speed kept after one second
  float scrollSensitivity = 60;    // viewport units per wheel notch
  float velocity = 0;              // of the content, viewport units per second, up

  float verticalNormalizedPosition();
  // Clamped to [0, 1]; stops any glide.
  void SetVerticalNormalizedPosition(float value);
  void StopMovement() { velocity = 0; }
  bool dragging() const { return dragging_; }

  // Pointer input in screen pixels, from the interface system.
  void BeginDrag(Vec2 screen);
  void Drag(Vec2 screen);
  void EndDrag() { dragging_ = false; }
  // Wheel notches, positive away from the user: towards the content's top.
  // The wheel never goes past an end.
  void Scroll(float notches);
  // Glide, spring back, and while dragging measure the speed.
  void Tick(float realSeconds);

  GameObject& gameObject();
  void BindOwner(GameObject* owner) { owner_ = owner; }

 private:
  struct Bounds {
    float viewMin = 0, viewMax = 0, contentMin = 0, contentMax = 0;
  };
  RectTransform* View();
  bool Measure(float contentY, Bounds& out);
  // What to add to the content's y to bring it back within the bounds.
  float OffsetFor(float contentY);
  float PointerY(Vec2 screen);
  void SetContentY(float y);

  GameObject* owner_ = nullptr;
  bool dragging_ = false;
  float pointerStart_ = 0;
  float contentStart_ = 0;
  float previousY_ = 0;
  bool hasPrevious_ = false;
};

}  // namespace pel
