/*
 * Splits each frame into real seconds, counted in full, and game seconds, capped and scaled, which
 * also pile up in owed_ until TakeFixedStep draws them off in whole steps. The Time functions need
 * a current Loop.
 */
#include "engine/loop/clock.h"

#include <algorithm>

#include "engine/loop/loop.h"

namespace pel {

float Clock::BeginFrame(float realSeconds) {
  realSeconds = std::max(realSeconds, 0.0f);
  unscaledDeltaTime = realSeconds;
  realTime += realSeconds;
  float scale = std::max(timeScale, 0.0f);
  // The cap comes before the scale: at scale 2, a 0.5 s frame adds 0.667 game seconds.
  deltaTime = std::min(realSeconds, kMaxFrame) * scale;
  gameTime += deltaTime;
  owed_ += deltaTime;
  ++frameCount;
  return deltaTime;
}

bool Clock::TakeFixedStep() {
  // The tolerance keeps 1/60 s frames from losing a step to rounding.
  if (owed_ + 1e-7 < kFixedStep) return false;
  owed_ -= kFixedStep;
  fixedTime += kFixedStep;
  return true;
}

namespace Time {
namespace {
Clock& C() { return Loop::Current().clock; }
}  // namespace
float timeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
float deltaTime() { return C().deltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
double time() { return C().gameTime; }
double unscaledTime() { return C().realTime; }
uint64_t frameCount() { return C().frameCount; }
}  // namespace Time

}  // namespace pel
