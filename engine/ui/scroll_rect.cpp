#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace pel {

namespace {

// Less and less movement the further the content is pulled past an end.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return overStretch;
  float k = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
  return k * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target taking about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    speed = 0;
  }
  return out;
}

constexpr float kSettle = 0.01f;  // viewport units: close enough to an end to stop there
constexpr float kStopSpeed = 1.0f;  // viewport units per second: a glide this slow ends

}  // namespace

GameObject& ScrollRect::gameObject() {
  if (!owner_) owner_ = ObjectOf(this);
  return *owner_;
}

RectTransform* ScrollRect::View() {
  if (RectTransform* v = viewport.Get()) return v;
  return RectOf(&gameObject());
}

bool ScrollRect::Measure(float contentY, Bounds& b) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  UiRect view = v->rect();
  // The content is normally the view's child: its rectangle is then made
  // from the view's, without walking the chain to the canvas again.
  UiRect own = c->parentRect() == v ? c->RectIn(view) : c->rect();
  float sy = c->transform().localScale.y;
  float y = c->AnchorPointIn(view).y + contentY;
  b.viewMin = view.yMin();
  b.viewMax = view.yMax();
  b.contentMin = y + own.yMin() * sy;
  b.contentMax = y + own.yMax() * sy;
  return true;
}

float ScrollRect::OffsetFor(float contentY) {
  Bounds b;
  if (!Measure(contentY, b)) return 0;
  float contentH = b.contentMax - b.contentMin, viewH = b.viewMax - b.viewMin;
  // Content shorter than the view stays at the top.
  if (contentH <= viewH || b.contentMax < b.viewMax) return b.viewMax - b.contentMax;
  if (b.contentMin > b.viewMin) return b.viewMin - b.contentMin;
  return 0;
}

float ScrollRect::verticalNormalizedPosition() {
  RectTransform* c = content.Get();
  Bounds b;
  if (!c || !Measure(c->anchoredPosition.y, b)) return 1;
  float hidden = (b.contentMax - b.contentMin) - (b.viewMax - b.viewMin);
  if (hidden <= 0) return 1;
  return Clamp01((b.viewMin - b.contentMin) / hidden);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* c = content.Get();
  Bounds b;
  if (!c || !Measure(c->anchoredPosition.y, b)) return;
  float hidden = std::max(0.0f, (b.contentMax - b.contentMin) - (b.viewMax - b.viewMin));
  float wantedMin = hidden > 0 ? b.viewMin - Clamp01(value) * hidden : b.viewMax - (b.contentMax - b.contentMin);
  SetContentY(c->anchoredPosition.y + (wantedMin - b.contentMin));
  velocity = 0;
}

float ScrollRect::PointerY(Vec2 screen) {
  RectTransform* v = View();
  if (!v) return screen.y;
  v->SyncUpwards();
  return v->transform().InverseTransformPoint({screen.x, screen.y, 0}).y;
}

void ScrollRect::SetContentY(float y) {
  if (RectTransform* c = content.Get()) c->anchoredPosition.y = y;
}

void ScrollRect::BeginDrag(Vec2 screen) {
  RectTransform* c = content.Get();
  if (!c) return;
  dragging_ = true;
  velocity = 0;
  pointerStart_ = PointerY(screen);
  contentStart_ = c->anchoredPosition.y;
  // The speed is measured from here: a jump made by code before the drag is no fling.
  previousY_ = contentStart_;
  hasPrevious_ = true;
}

void ScrollRect::Drag(Vec2 screen) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  float raw = contentStart_ + (PointerY(screen) - pointerStart_);
  float off = OffsetFor(raw);
  float y = raw;
  if (movementType == ScrollMovement::Clamped) {
    y = raw + off;
  } else if (movementType == ScrollMovement::Elastic && off != 0) {
    Bounds b;
    Measure(raw, b);
    y = raw + off - RubberDelta(off, b.viewMax - b.viewMin);
  }
  SetContentY(y);
}

void ScrollRect::Scroll(float notches) {
  RectTransform* c = content.Get();
  if (!c) return;
  float y = c->anchoredPosition.y - notches * scrollSensitivity;
  if (movementType != ScrollMovement::Unrestricted) y += OffsetFor(y);
  SetContentY(y);
  velocity = 0;
}

void ScrollRect::Tick(float dt) {
  RectTransform* c = content.Get();
  if (!c || dt <= 0) return;
  float y = c->anchoredPosition.y;
  if (dragging_) {
    if (inertia && hasPrevious_) {
      float measured = (y - previousY_) / dt;
      velocity = Lerp(velocity, measured, std::min(1.0f, dt * 10));
    }
  } else {
    float off = OffsetFor(y);
    if (off != 0 && movementType == ScrollMovement::Elastic) {
      float target = y + off;
      y = SmoothDamp(y, target, velocity, elasticity, dt);
      if (std::fabs(target - y) < kSettle) {
        y = target;
        velocity = 0;
      }
    } else if (inertia) {
      // A rate in [0, 1] gives a factor in [0, 1], which leaves a velocity
      // of zero as it is: a list at rest is not slowed down every frame.
      const bool factorKeepsZero = decelerationRate >= 0 && decelerationRate <= 1;
      if (velocity != 0 || !factorKeepsZero) velocity *= std::pow(decelerationRate, dt);
      if (std::fabs(velocity) < kStopSpeed) velocity = 0;
      y += velocity * dt;
    } else {
      velocity = 0;
    }
    if (movementType == ScrollMovement::Clamped) {
      float after = OffsetFor(y);
      if (after != 0) {
        y += after;
        velocity = 0;
      }
    }
    SetContentY(y);
  }
  previousY_ = y;
  hasPrevious_ = true;
}

}  // namespace pel
