// A scene, its loop and the tween runner, driven by 1/60 s frames.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

namespace pel::testing {

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TweenFixture() : loop(scene) {
    scene.MakeCurrent();
    tweens.Install(loop);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(kFrame);
  }
  // The number of frames after which cond first holds, or -1 within max.
  int FramesUntil(const std::function<bool()>& cond, int max = 1000) {
    for (int i = 1; i <= max; ++i) {
      loop.Frame(kFrame);
      if (cond()) return i;
    }
    return -1;
  }

  Scene scene;
  Loop loop;
  Tweens tweens;
};

}  // namespace pel::testing
