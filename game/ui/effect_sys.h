// EffectSys: short-lived particle effects at a world position or on an
// object, made after a real-time delay and destroyed 5 s of game time later.
#pragma once
#include "engine/core/math.h"

namespace pel {
class GameObject;
class Transform;
}  // namespace pel

namespace game {

class Manager;

class EffectSys {
 public:
  // Effect templates: hidden objects whose root carries a particle system.
  pel::GameObject* TransEffectUp = nullptr;
  pel::GameObject* TransEffectHit = nullptr;
  pel::GameObject* TransEffectBuild = nullptr;
  game::Manager* Manager = nullptr;

  // After FLOAT遅延 seconds of real time, a copy of TRANSEFFECT at POS.
  void SetEffectPos(pel::Vec3 POS, pel::GameObject* TRANSEFFECT, float FLOAT遅延);
  // After FLOAT遅延 seconds of real time, a copy of TRANSEFFECT on TRANS's
  // origin that moves with it. Nothing is made if TRANS is gone by then.
  void SetEffectParent(pel::Transform* TRANS, pel::GameObject* TRANSEFFECT, float FLOAT遅延);
};

}  // namespace game
