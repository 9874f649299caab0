/*
 * Moves a body by writing its object's transform, where its pose is kept, and uses up pending move
 * targets on each Integrate.
 */
#include "engine/physics/rigidbody.h"

#include "engine/scene/scene.h"

namespace pel {

GameObject& Rigidbody::gameObject() const {
  if (!owner_) owner_ = ObjectOf(this);
  return *owner_;
}

Vec3 Rigidbody::position() const { return gameObject().transform.position(); }
void Rigidbody::SetPosition(Vec3 world) { gameObject().transform.SetPosition(world); }
Quat Rigidbody::rotation() const { return gameObject().transform.rotation(); }
void Rigidbody::SetRotation(Quat world) { gameObject().transform.SetRotation(world); }

void Rigidbody::Integrate(float dt) {
  Transform& t = gameObject().transform;
  // A target replaces the velocity for this step and moves a kinematic body too, which otherwise
  // stays put.
  if (movePosition_) {
    t.SetPosition(*movePosition_);
  } else if (!isKinematic) {
    Vec3 v = velocity;
    if (v.x != 0 || v.y != 0 || v.z != 0) t.SetPosition(t.position() + v * dt);
  }
  if (moveRotation_) t.SetRotation(*moveRotation_);
  // Without the resets the next step would jump back to the old target.
  movePosition_.reset();
  moveRotation_.reset();
}

}  // namespace pel
