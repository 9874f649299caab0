// Canvas: the root of a screen overlay. It scales its tree uniformly from a
// reference resolution to the screen, and its root object's local scale is that
// scale on all three axes (screen widgets read the z component). The root sits
// with its pivot at the screen's centre, so world positions below it are
// screen pixels from the bottom left.
#pragma once
#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace pel {

enum class CanvasScaleMode {
  ConstantPixelSize,    // scaleFactor, whatever the screen
  ScaleWithScreenSize,  // from referenceResolution by screenMatchMode
};

enum class ScreenMatchMode {
  // Blend of the width ratio (0) and the height ratio (1), taken in log space
  // so that a match of 0.5 treats halving and doubling alike.
  MatchWidthOrHeight,
  // The smaller ratio: the reference area always fits inside the screen, in
  // portrait (width decides) and in landscape (height decides) alike.
  Expand,
  // The larger ratio: the reference area always covers the screen.
  Shrink,
};

class Canvas {
 public:
  Vec2 referenceResolution{1080, 1920};  // canvas units
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // 0: width, 1: height (MatchWidthOrHeight only)
  float scaleFactor = 1;         // ConstantPixelSize only
  int sortOrder = 0;             // higher is drawn later, over lower ones

  // Pixels per canvas unit on a screen of that many pixels.
  float ScaleFor(Vec2 screenPixels) const;
  // The scale last applied.
  float scale() const { return scale_; }
  // The canvas's size in its own units, last applied.
  Vec2 size() const { return size_; }

  // Sets the root object's RectTransform and local scale for the screen.
  void Apply(Vec2 screenPixels);
  // Whether the last Apply was for this screen with the settings as they are
  // now, bit for bit: another would write the same, unless the root was moved.
  bool AppliedFor(Vec2 screenPixels) const;

  GameObject& gameObject();
  void BindOwner(GameObject* owner) { owner_ = owner; }

 private:
  GameObject* owner_ = nullptr;
  float scale_ = 1;
  Vec2 size_;
  // What the last Apply read.
  struct Applied {
    Vec2 screen, referenceResolution;
    CanvasScaleMode scaleMode;
    ScreenMatchMode screenMatchMode;
    float matchWidthOrHeight, scaleFactor;
  };
  Applied ReadApplied(Vec2 screenPixels) const {
    return {screenPixels, referenceResolution, scaleMode, screenMatchMode, matchWidthOrHeight, scaleFactor};
  }
  Applied applied_{};
  bool hasApplied_ = false;
};

}  // namespace pel
