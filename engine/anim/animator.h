// An animation controller's parameters: named booleans that the game sets
// and a pose controller reads, and one-shot triggers ("Action") that the
// controller consumes when it plays them. The controller itself is plugged
// in by whoever builds the poses: once a frame, before the IK hooks, the
// animation pass calls it for every enabled animator of an active object,
// and on frames that are drawn it then has the bones written (writePose).
// On a frame nobody draws, a controller that can coast (coast) is not called
// while nothing it reads has changed: the animator keeps the seconds and
// hands them over, in order, before the controller next runs or poses.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

 private:
  // What the pass reads on a frame nobody draws, beside the two above.
  bool poseOwed_ = false;  // advanced since its bones were last written
  // The controller has not been called by the pass since a boolean last
  // changed (boolsVersion_ != seenVersion_), or a trigger waits.
  bool unseen_ = true;
  int owedFrames_ = 0;  // passes let coast, each of owedSeconds_, not yet handed over
  float owedSeconds_ = 0;
  uint64_t boolsVersion_ = NewVersion();
  uint64_t seenVersion_ = 0;  // boolsVersion_ when the controller was last called by the pass
  std::vector<std::string> triggers_;

 public:
  // Advances the controller by `frames` passes of `seconds` each, exactly as
  // that many calls of the controller would with the booleans as they were
  // at its last call and no trigger set, touching nothing of the animator:
  // such a pass changes nothing the game reads. May be empty (the controller
  // is then called every pass). Set it beside the controller.
  std::function<void(float seconds, int frames)> coast;
  // Called by the animation pass with the animator and the seconds of
  // animation this frame (game seconds times speed). Set it from a component
  // of the same object, so that both live and die together.
  std::function<void(Animator&, float seconds)> controller;
  // Writes the bones for the state the controller has reached; may be empty.
  // Called after the controller on frames a front-end draws, and on the first
  // drawn frame after undrawn ones for an animator the controller advanced
  // meanwhile but no longer runs (disabled), so the bones always show the
  // last state reached. Set it beside the controller.
  std::function<void(Animator&)> writePose;

  // Unknown names read as false, as an unset parameter does. Names are
  // views, so that a literal is compared where it is, never copied.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Sets every boolean that has been set so far to false.
  void ResetBools();

  // A one-shot: set until a controller consumes it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasTrigger(std::string_view name) const;
  // True once per SetTrigger: clears it.
  bool ConsumeTrigger(std::string_view name) { return !triggers_.empty() && TakeTrigger(name); }

  // Every boolean set so far, in the order first set.
  const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }
  // The value of bools()[slot], from a small array of its own: a controller
  // reading several booleans a frame touches one short run of memory.
  bool BoolAt(size_t slot) const { return values_[slot] != 0; }
  // Moves whenever a boolean is first set or changes its value, to a number
  // no animator has had before: a controller may keep what it read from the
  // booleans for as long as this stays.
  uint64_t boolsVersion() const { return boolsVersion_; }
  // Hands the controller the passes it was let coast (none: nothing to do).
  // The pass does it before it calls the controller or writes the bones; a
  // controller's own readers call it before they show its state.
  void CatchUp() {
    if (owedFrames_ > 0) PayOwed();
  }

  // The animation pass: the controllers of the scene's animators, and their
  // bones written when `writeBones` (a frame that is drawn).
  static void AnimateAll(Scene& scene, float gameSeconds, bool writeBones = true);
  // Puts AnimateAll in the loop's animation slot, writing bones while the
  // loop's frames are drawn.
  static void Install(Loop& loop);

 private:
  static uint64_t NewVersion();
  void BoolsChanged() {
    boolsVersion_ = NewVersion();
    unseen_ = true;
  }
  void TriggersChanged() { unseen_ = boolsVersion_ != seenVersion_ || !triggers_.empty(); }
  bool TakeTrigger(std::string_view name);
  // One animator's part of AnimateAll.
  void Pass(float seconds, bool writeBones);
  void PayOwed();

  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<unsigned char> values_;  // bools_[i].second, in the same order
};

// One boolean of one animator, found by its name once: a boolean keeps its
// place once set, so a name is looked for again only while it is unset, and
// then only among the booleans set since the last look. For controllers that
// read the same names every frame.
class BoolLookup {
 public:
  explicit BoolLookup(const char* name) : name_(name) {}
  // The same as animator.GetBool(name).
  bool Get(const Animator& animator) {
    if (&animator == animator_ && (slot_ >= 0 || animator.bools().size() == looked_))
      return slot_ >= 0 && animator.BoolAt(static_cast<size_t>(slot_));
    return Look(animator);
  }

 private:
  bool Look(const Animator& animator);

  const char* name_;
  const Animator* animator_ = nullptr;
  int slot_ = -1;
  size_t looked_ = 0;  // booleans the animator had at the last look
};

}  // namespace pel
