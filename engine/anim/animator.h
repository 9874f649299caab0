// An animation controller's parameters: named booleans that the game sets
// and a pose controller reads, and one-shot triggers ("Action") that the
// controller consumes when it plays them. The controller itself is plugged
// in by whoever builds the poses: once a frame, before the IK hooks, the
// animation pass calls it for every enabled animator of an active object.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pel {

class Loop;
class Scene;
class GameObject;

class Animator {
 public:
  float speed = 1.0f;  // multiplies the seconds the controller is given
  bool enabled = true;
  // Called by the animation pass with the animator and the seconds of
  // animation this frame (game seconds times speed). Set it from a component
  // of the same object, so that both live and die together.
  std::function<void(Animator&, float seconds)> controller;

  // Unknown names read as false, as an unset parameter does.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Sets every boolean that has been set so far to false.
  void ResetBools();

  // A one-shot: set until a controller consumes it.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasTrigger(const std::string& name) const;
  // True once per SetTrigger: clears it.
  bool ConsumeTrigger(const std::string& name);

  // Every boolean set so far, in the order first set.
  const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }

  // The animation pass: the controllers of the scene's animators.
  static void AnimateAll(Scene& scene, float gameSeconds);
  static void Install(Loop& loop);

 private:
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> triggers_;
};

}  // namespace pel
