#include "engine/physics/collider.h"

#include <cstring>

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace pel {

void Collider::SetEnabled(bool on) {
  if (enabled_ == on) return;
  if (!on) ForgetContacts();
  enabled_ = on;
  ++enableChanges_;
}

bool Collider::SameFields(const ShapeFields& f) const {
  // The shape fields are declared side by side in the order of ShapeFields,
  // each of float alignment, so one comparison of the run covers them all,
  // bit for bit as the shape's arithmetic sees them.
  static_assert(sizeof(ShapeFields) == sizeof(ColliderShape) + 2 * sizeof(Vec3) + 2 * sizeof(float) + sizeof(int) &&
                    sizeof(ColliderShape) == sizeof(float) && alignof(Vec3) == alignof(float),
                "shape fields without padding");
  return std::memcmp(&f, &shape, sizeof f) == 0;
}

GameObject& Collider::gameObject() const {
  if (!owner_) owner_ = ObjectOf(this);
  return *owner_;
}

Transform& Collider::transform() const { return gameObject().transform; }
int Collider::layer() const { return gameObject().layer; }
Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Collider& Collider::SetSphere(float r, Vec3 c) {
  shape = ColliderShape::Sphere;
  radius = r;
  center = c;
  return *this;
}

Collider& Collider::SetBox(Vec3 edges, Vec3 c) {
  shape = ColliderShape::Box;
  size = edges;
  center = c;
  return *this;
}

Collider& Collider::SetCapsule(float r, float h, Vec3 c, int axis) {
  shape = ColliderShape::Capsule;
  radius = r;
  height = h;
  center = c;
  direction = axis;
  return *this;
}

}  // namespace pel
