// The frame: one call per displayed frame runs every phase in this order —
// taps dispatched, fixed steps (component hooks, then physics), tweens and
// delayed calls, per-frame engine updates, animation, the IK hooks and the
// IK solve, late hooks, destroys that are due, then the end-of-frame work (render, store).
// The order is the same whether or not the frames are drawn (drawsFrames);
// on a frame that is not drawn the IK hooks are not called.
#pragma once
#include <functional>
#include <vector>

#include "engine/loop/clock.h"
#include "engine/scene/scene.h"

namespace pel {

class Loop {
 public:
  explicit Loop(Scene& scene);
  ~Loop();
  // Inline: game code asks for the running loop's clock many times a frame.
  static Loop& Current() { return *current_; }
  static bool HasCurrent() { return current_ != nullptr; }

  void Frame(float realSeconds);

  Scene& scene;
  Clock clock;

  // Phases provided by the engine modules; each may be empty.
  std::function<void()> dispatchTaps;
  std::function<void(float step)> physicsStep;  // after the fixed-step hooks
  std::function<void(float gameSeconds, float realSeconds)> updateTweens;
  std::function<void(float gameSeconds, float realSeconds)> updateEngine;  // particles, audio, canvases
  std::function<void(float gameSeconds)> animate;                          // animators, before the IK hooks
  std::function<void()> solveIK;                  // after the IK hooks set goals, before the late hooks
  std::vector<std::function<void()>> endOfFrame;  // render, capture, store commit

  // Whether a front-end draws the frames this loop runs. The animation pass
  // advances every animator each frame either way; the bones (poses, the IK
  // hooks that set goals and the IK solve) are written, and particles
  // advanced, only on frames that are drawn, since nothing else reads them.
  // The window and the web page draw every frame; the headless runner only
  // with --render.
  bool drawsFrames = true;

  int fixedStepsLastFrame = 0;

 private:
  static inline Loop* current_ = nullptr;  // the loop made last, until it goes
};

}  // namespace pel
