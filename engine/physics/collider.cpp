#include "engine/physics/collider.h"

#include <cstring>

#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace pel {

void Collider::SetEnabled(bool on) {
  if (enabled_ && !on) ForgetContacts();
  enabled_ = on;
}

bool Collider::SameFields(const ShapeFields& f) const {
  // Bit for bit, as the shape's arithmetic sees them.
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
  return f.shape == shape && same(f.center, center) && same(f.size, size) && same(f.radius, radius) &&
         same(f.height, height) && f.direction == direction;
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
