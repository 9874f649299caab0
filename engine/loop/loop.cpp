/*
 * Runs a frame by letting the clock turn real seconds into game time, then giving scene hooks and
 * optional engine callbacks their turns.
 */
#include "engine/loop/loop.h"

namespace pel {

Loop::Loop(Scene& s) : scene(s) { current_ = this; }
Loop::~Loop() {
  // Destroying an older loop leaves a newer one current.
  if (current_ == this) current_ = nullptr;
}

void Loop::Frame(float realSeconds) {
  float gameDt = clock.BeginFrame(realSeconds);
  scene.gameTimeNow = clock.gameTime;
  scene.RunStarts();

  if (dispatchTaps) dispatchTaps();
  scene.RunStarts();

  fixedStepsLastFrame = 0;
  // A frame may run no step or several: 0.05 s owed gives two and leaves 0.01 s for later.
  while (clock.TakeFixedStep()) {
    scene.RunHooks(HookMoment::FixedStep);
    if (physicsStep) physicsStep(Clock::kFixedStep);
    scene.RunStarts();
    ++fixedStepsLastFrame;
  }

  if (updateTweens) updateTweens(gameDt, clock.unscaledDeltaTime);
  scene.RunStarts();
  scene.RunHooks(HookMoment::Update);
  if (updateEngine) updateEngine(gameDt, clock.unscaledDeltaTime);

  if (animate) animate(gameDt);
  if (drawsFrames) scene.RunHooks(HookMoment::IK);  // goals only matter to a pose that is drawn
  if (solveIK) solveIK();
  scene.RunHooks(HookMoment::Late);

  scene.ProcessDestroys(clock.gameTime);
  for (auto& f : endOfFrame)
    if (f) f();
}

}  // namespace pel
