// Game time and real time. Game time advances by min(real frame time, 1/3 s)
// times the time scale; fixed steps of 0.02 s of game time drain it.
#pragma once
#include <cstdint>

namespace pel {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;        // seconds of game time
  static constexpr float kMaxFrame = 1.0f / 3.0f;   // longest real frame counted, seconds

  // Starts a frame of realSeconds; returns the game seconds it adds.
  float BeginFrame(float realSeconds);
  // True while a whole fixed step is owed; consumes it.
  bool TakeFixedStep();

  float timeScale = 1.0f;
  double gameTime = 0;        // seconds of game time since start
  double realTime = 0;        // seconds of real time since start
  double fixedTime = 0;       // game time at the start of the current fixed step
  float deltaTime = 0;        // game seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  uint64_t frameCount = 0;

 private:
  double owed_ = 0;  // game seconds not yet stepped
};

// What game code reads and sets, on the running loop's clock.
namespace Time {
float timeScale();
void SetTimeScale(float scale);
float deltaTime();
float unscaledDeltaTime();
inline float fixedDeltaTime() { return Clock::kFixedStep; }
double time();
double unscaledTime();
uint64_t frameCount();
}  // namespace Time

}  // namespace pel
