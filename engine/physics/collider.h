// A collision volume on its object: a sphere, a box or a capsule, solid or
// trigger, in its object's layer. Sizes are in the object's local units and
// follow its world scale. The body a collider belongs to is the nearest
// Rigidbody on its object or above it; colliders of one body never meet.
#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace pel {

class GameObject;
class Transform;
class Rigidbody;

class Collider {
 public:
  // shape to direction stay side by side in this order: a kept volume is
  // checked against them as one run of bytes.
  ColliderShape shape = ColliderShape::Sphere;
  Vec3 center;              // local units
  Vec3 size = Vec3::One();  // box edges, local units
  float radius = 0.5f;      // sphere and capsule, local units
  float height = 2.0f;      // capsule, end to end, local units
  int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
  bool isTrigger = false;

  // A disabled collider leaves every overlap; enabling it again reports
  // entries anew for whatever it then overlaps.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Counts every change of any collider's enabled flag: a pass that finds
  // it the same knows no collider was turned on or off since.
  static uint64_t enableChanges() { return enableChanges_; }

  GameObject& gameObject() const;
  Transform& transform() const;
  int layer() const;
  Rigidbody* attachedRigidbody() const;

  // Shape set-ups, for scene code that reads like a list.
  Collider& SetSphere(float r, Vec3 c = {});
  Collider& SetBox(Vec3 edges, Vec3 c = {});
  Collider& SetCapsule(float r, float h, Vec3 c = {}, int axis = 1);
  Collider& SetTrigger(bool on = true) {
    isTrigger = on;
    return *this;
  }

 private:
  friend class PhysicsWorld;
  // Forgets every overlap: the next overlap found is a new entry.
  void ForgetContacts() { contactId_ = 0; }

  bool enabled_ = true;
  static inline uint64_t enableChanges_ = 0;
  uint64_t contactId_ = 0;  // 0 until the physics world counts it in
  mutable GameObject* owner_ = nullptr;
  // The body it belongs to, as of the scene's hierarchy version bodyVersion_.
  Rigidbody* body_ = nullptr;
  uint64_t bodyVersion_ = 0;

  // The volume in world space, kept while neither the object's world pose
  // (its version shapePose_) nor the fields it was made from change: most
  // colliders of a scene never move.
  struct ShapeFields {
    ColliderShape shape;
    Vec3 center, size;
    float radius, height;
    int direction;
  };
  ShapeFields FieldsNow() const { return {shape, center, size, radius, height, direction}; }
  bool SameFields(const ShapeFields& f) const;
  WorldShape shape_;
  ShapeFields shapeFields_{};
  uint64_t shapePose_ = 0;  // 0: to be worked out
  // The pose's turn and scale the volume was made for, and its centre
  // before the pose's place: a body that only moved is placed anew.
  uint64_t shapeTurn_ = 0;
  Vec3 shapeOffset_;
};

}  // namespace pel
