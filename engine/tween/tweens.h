// The runner of every tween, sequence and delayed call. Once a frame, after
// the fixed steps, it moves the game-time ones by the frame's game seconds
// and the real-time ones by its real seconds, in the order they were made.
// What is made during that update (in a callback) joins at the next one.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween_state.h"

namespace pel {

class Loop;
class GameObject;

class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;
  static Tweens& Current();
  static bool HasCurrent();

  // Runs Update in the loop's tween phase.
  void Install(Loop& loop);
  void Update(float gameSeconds, float realSeconds);

  void Add(std::shared_ptr<TweenState> tween);
  // Stops, without callbacks, every tween bound to the object.
  int KillTweensOf(GameObject* target);
  void KillAll();
  size_t activeCount() const;  // made and not yet finished, sequences' children not counted

 private:
  std::vector<std::shared_ptr<TweenState>> active_;
  std::vector<std::shared_ptr<TweenState>> joining_;
};

}  // namespace pel
