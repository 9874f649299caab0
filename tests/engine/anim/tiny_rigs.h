// Small skeletons made of plain scene objects, as a model builder would make
// them: a villager 2 units tall (hips at 1) and a four-legged animal.
#pragma once
#include <string>

#include "engine/anim/humanoid_rig.h"
#include "engine/anim/quadruped_rig.h"
#include "engine/scene/scene.h"

namespace pel::test {

// A null parent makes a top-level object. The returned pointer points into the new GameObject, so
// it is good only while that object exists.
inline Transform* Part(Scene& s, const std::string& name, Transform* parent, Vec3 local) {
  GameObject* o = s.CreateObject(name, parent ? &parent->gameObject() : nullptr);
  o->transform.localPosition = local;
  return &o->transform;
}

// Upper arms 0.3, forearms 0.3 (wrist to shoulder 0.6); thighs and shins 0.5.
struct TinyHuman {
  GameObject* object = nullptr;
  HumanoidRig rig;

  // Offsets are local and add up along the chain: the shoulders end at height 1 + 0.2 + 0.4 = 1.6,
  // the head at 1.7 and the hands at 1.0. Tests with fixed world goals rely on these sums.
  TinyHuman(Scene& s, const std::string& name = "Villager") {
    object = s.CreateObject(name);
    Transform* root = Part(s, "Model", &object->transform, {});
    rig.root = root;
    rig.hips = Part(s, "Hips", root, {0, 1, 0});
    rig.spine = Part(s, "Spine", rig.hips, {0, 0.2f, 0});
    rig.head = Part(s, "Head", rig.spine, {0, 0.5f, 0});
    for (int side = 0; side < 2; ++side) {
      // Side 0 lies at negative x and side 1 at positive x, for arms and legs alike.
      float x = side == 0 ? -1.0f : 1.0f;
      HumanoidRig::Arm& arm = rig.arms[side];
      arm.upperArm = Part(s, "UpperArm", rig.spine, {0.25f * x, 0.4f, 0});
      arm.forearm = Part(s, "Forearm", arm.upperArm, {0, -0.3f, 0});
      arm.hand = Part(s, "Hand", arm.forearm, {0, -0.3f, 0});
      HumanoidRig::Leg& leg = rig.legs[side];
      leg.thigh = Part(s, "Thigh", rig.hips, {0.1f * x, 0, 0});
      leg.shin = Part(s, "Shin", leg.thigh, {0, -0.5f, 0});
      leg.foot = Part(s, "Foot", leg.shin, {0, -0.5f, 0});
    }
    // Must come last, when every part is assigned and stands at its rest offset. Tests put bones
    // back from rig.rest.
    rig.CaptureRest();
  }
};

struct TinyAnimal {
  GameObject* object = nullptr;
  QuadrupedRig rig;

  // The body is at height 0.5 and the feet at 0.5 - 0.05 - 0.2 - 0.2 = 0.05.
  explicit TinyAnimal(Scene& s) {
    object = s.CreateObject("Animal");
    Transform* root = Part(s, "Model", &object->transform, {});
    rig.root = root;
    rig.body = Part(s, "Body", root, {0, 0.5f, 0});
    rig.neck = Part(s, "Neck", rig.body, {0, 0.1f, 0.3f});
    rig.head = Part(s, "Head", rig.neck, {0, 0.1f, 0.1f});
    rig.tail = Part(s, "Tail", rig.body, {0, 0.05f, -0.35f});
    // Listed in leg index order: the pair at positive z first, and within each pair the leg at
    // negative x first.
    const Vec3 hips[kQuadLegCount] = {{-0.15f, -0.05f, 0.3f}, {0.15f, -0.05f, 0.3f},
                                      {-0.15f, -0.05f, -0.3f}, {0.15f, -0.05f, -0.3f}};
    for (int i = 0; i < kQuadLegCount; ++i) {
      rig.legs[i].upper = Part(s, "Leg", rig.body, hips[i]);
      rig.legs[i].lower = Part(s, "Lower", rig.legs[i].upper, {0, -0.2f, 0});
      rig.legs[i].foot = Part(s, "Foot", rig.legs[i].lower, {0, -0.2f, 0});
    }
    rig.CaptureRest();
  }
};

// False as soon as one component is NaN or infinite.
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace pel::test
