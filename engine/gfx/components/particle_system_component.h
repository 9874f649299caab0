// ParticleSystemComponent: a particle emitter that rides on its object. The
// emitter follows the object's world transform; particles already emitted
// live in world space. With playOnAwake it starts as soon as its object is
// active for the first time (a clone of an effect template plays by itself)
// and again whenever the object is re-activated (set it when the component
// is made: activations are watched only while it is set or particles live).
// An idle emitter (not emitting, nothing alive) costs next to nothing a frame.
#pragma once
#include "engine/gfx/particles.h"

namespace pel {

class Loop;
class Scene;
class GameObject;

class ParticleSystemComponent {
 public:
  // Ahead of the system: the pass over idle emitters reads these and the
  // system's first fields only.
  bool playOnAwake = false;
  bool enabled = true;
  ParticleSystem system;

  void Play() { system.Play(); }
  // Stops emitting, with the child emitters; live particles finish their life.
  void Stop() { system.Stop(); }
  // Stops and removes every particle at once.
  void StopAndClear();
  bool IsAlive() const { return system.IsAlive(); }
  bool IsEmitting() const { return system.IsEmitting(); }

  // One frame of dt seconds with the object at `world`; a first frame after
  // the object became active plays when playOnAwake is set.
  void Advance(float dt, const Mat4& world, bool active);

  // Every emitter of the scene, each with its own object's transform; emitters
  // on inactive objects are not advanced.
  static void UpdateAll(Scene& scene, float dt);
  // Fills loop.updateEngine with UpdateAll, on the frames the loop draws
  // only: particles are effects and draw their own random numbers, so a run
  // that draws no frame is the same game without them.
  static void Install(Loop& loop);

 private:
  bool wasActive_ = false;
};

}  // namespace pel
