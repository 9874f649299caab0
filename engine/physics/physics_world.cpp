#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/loop.h"
#include "engine/physics/ground_push.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {
PhysicsWorld* gWorld = nullptr;
constexpr size_t kLine = 64;  // bytes in a cache line
// Asks for every cache line of [p, p + bytes).
inline void PrefetchLines(const void* p, size_t bytes) {
  const char* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += kLine) __builtin_prefetch(c + at);
}
constexpr int kPushPasses = 2;
// Broad-phase boxes are this much larger (units), so that the pairs found
// before the pushes still hold every pair after pushes up to that size.
constexpr float kPushMargin = 0.2f;
// PhysicsWorld::Inflated for bounds at hand in lanes: the same sums.
inline void GrownBox(const shape_lanes::Bounds& b, Aabb* box) {
  const shape_lanes::Lanes margin = shape_lanes::Make(kPushMargin, kPushMargin, kPushMargin);
  shape_lanes::StoreOver(&box->min, b.min - margin);
  shape_lanes::Store(&box->max, b.max + margin);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  std::fill(std::begin(matrix_), std::end(matrix_), LayerMask::kAll);
  // Deactivating a collider's object ends its overlaps, even when it is
  // active again before the next step.
  scene_.Hooks<Collider>().disable = [](void* p) { static_cast<Collider*>(p)->ForgetContacts(); };
  gWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
  if (gWorld == this) gWorld = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() { return *gWorld; }
bool PhysicsWorld::HasCurrent() { return gWorld != nullptr; }

void PhysicsWorld::Install(Loop& loop) {
  loop.physicsStep = [this](float dt) { Step(dt); };
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= LayerMask::kCount || b >= LayerMask::kCount) return;
  auto set = [collide](uint32_t& row, int bit) {
    if (collide)
      row |= 1u << bit;
    else
      row &= ~(1u << bit);
  };
  set(matrix_[a], b);
  set(matrix_[b], a);
  gathered_ = false;  // the keys change
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= LayerMask::kCount || b >= LayerMask::kCount) return false;
  return (matrix_[a] >> b) & 1u;
}

Aabb PhysicsWorld::Inflated(const Aabb& b) {
  Vec3 m{kPushMargin, kPushMargin, kPushMargin};
  return {b.min - m, b.max + m};
}

GameObject* PhysicsWorld::OwnerOf(const Collider& c) const {
  if (!c.owner_) c.owner_ = scene_.OwnerOf(&c);
  return c.owner_;
}

// ------------------------------------------------------------------- step --
void PhysicsWorld::Step(float dt) {
  // Numbered across every world, so a body's index from another world's
  // step is never taken for this one's.
  static uint64_t steps = 0;
  step_ = ++steps;
  MoveBodies(dt);
  Gather();
  FindPairs();
  if (PushApart() > kPushMargin) {
    for (size_t i = 0; i < entries_.size(); ++i) boxes_[i] = Inflated(entries_[i].shape->bounds);
    FindPairs();
  }
  FindContacts();
  ReportEntries();
}

void PhysicsWorld::FindPairs() {
  // Volumes without a body never meet one another: with no body at all
  // there is nothing to look for.
  if (bodyCount_ == 0) {
    solidPairs_.clear();
    triggerPairs_.clear();
    return;
  }
  pairs_.FindPairs(boxes_, keys_, &solidPairs_, &triggerPairs_, !keysChanged_);
  keysChanged_ = false;
}

// Inlined into the passes over the colliders: most calls take one of the
// first two ways out, cheaper than the call itself.
[[gnu::always_inline]] inline const WorldShape& PhysicsWorld::ShapeOf(Collider& c, const Transform& t, uint32_t stamp,
                                                                      Aabb* box) {
  const Transform::WorldPose& pose = t.PoseAt(stamp);
  const uint64_t version = t.poseVersion();
  if (c.shapePose_ == version && c.SameFields(c.shapeFields_)) {
    if (box) *box = Inflated(c.shape_.bounds);
    return c.shape_;
  }
  c.shapePose_ = version;
  if (c.shapeTurn_ == t.poseLinearVersion() && c.SameFields(c.shapeFields_)) {
    const shape_lanes::Bounds placed = c.shape_.PlaceLanes(c.shapeOffset_, pose.localToWorld);
    // Here, from the bounds just placed still at hand: read back from memory
    // at once, they would wait for their stores to land.
    if (box) GrownBox(placed, box);
    return c.shape_;
  }
  c.shapeTurn_ = t.poseLinearVersion();
  if (c.shape == ColliderShape::Sphere && c.SameFields(c.shapeFields_)) {
    // Turned with its object (a child of a body that turned): a sphere has
    // no turn of its own, only a new place.
    c.shape_.SphereOf(c, pose.localToWorld, pose.lossyScale, &c.shapeOffset_);
  } else {
    WorldShape::Of(c, pose.localToWorld, pose.rotation, pose.lossyScale, &c.shape_, &c.shapeOffset_);
    c.shapeFields_ = c.FieldsNow();
  }
  if (box) *box = Inflated(c.shape_.bounds);
  return c.shape_;
}

void PhysicsWorld::MoveBodies(float dt) {
  const std::vector<ComponentRecord*>& bodies = scene_.RecordsOf<Rigidbody>();
  const size_t count = bodies.size();
  for (size_t i = 0; i < count; ++i) {
    // As in Gather: the records, bodies and objects are asked for early.
    if (i + 8 < count) __builtin_prefetch(bodies[i + 8]);
    if (i + 4 < count) {
      const ComponentRecord* ahead = bodies[i + 4];
      PrefetchLines(ahead->ptr, sizeof(Rigidbody));
      // The local values the move writes, and the parent and the activation
      // that follow the transform.
      __builtin_prefetch(&ahead->owner->transform);
      PrefetchLines(&ahead->owner->transform + 1, 2 * kLine);
    }
    const ComponentRecord* r = bodies[i];
    if (r->dead || !r->owner->activeInHierarchy()) continue;
    auto* rb = static_cast<Rigidbody*>(r->ptr);
    rb->owner_ = r->owner;
    rb->Integrate(dt);
  }
}

// Inlined into Gather, which takes each body once a step.
[[gnu::always_inline]] inline int PhysicsWorld::AddBody(Rigidbody* rb) {
  if (bodyCount_ == bodies_.size()) bodies_.emplace_back();
  rb->step_ = step_;
  rb->stepIndex_ = static_cast<int>(bodyCount_);
  Body& b = bodies_[bodyCount_++];
  b.rb = rb;
  StartBody(b);
  b.firstEntry = b.lastEntry = -1;
  return rb->stepIndex_;
}

inline void PhysicsWorld::StartBody(Body& b) {
  const Rigidbody* rb = b.rb;
  b.inverseMass = rb->isKinematic || rb->mass <= 0 ? 0.0f : 1.0f / rb->mass;
  b.push = {};
  b.movedAt = 0;
}

inline int PhysicsWorld::BodyIndex(Rigidbody* rb) {
  if (!rb) return -1;
  if (rb->step_ == step_) return rb->stepIndex_;
  return AddBody(rb);
}

void PhysicsWorld::Gather() {
  // Nothing moves while the volumes are gathered: each object's world pose
  // is worked out once, parents shared by many colliders included.
  const uint32_t stamp = Transform::NewPoseStamp();
  const uint64_t hierarchy = scene_.hierarchyVersion();
  const size_t records = scene_.RecordsOf<Collider>().size();
  // A pass that gives up part way is followed by a full one: the volumes it
  // made are kept, so the full pass finds them made.
  const uint64_t activation = scene_.activationVersion(), enables = Collider::enableChanges();
  if (gathered_ && gatheredHierarchy_ == hierarchy && gatheredRecords_ == records) {
    if (gatheredActivation_ == activation && gatheredEnables_ == enables && GatherEntries(stamp)) return;
    if (GatherPass<true>(stamp, hierarchy)) {
      gatheredActivation_ = activation;
      gatheredEnables_ = enables;
      return;
    }
  }
  GatherPass<false>(stamp, hierarchy);
  gathered_ = true;
  gatheredHierarchy_ = hierarchy;
  gatheredRecords_ = records;
  gatheredActivation_ = activation;
  gatheredEnables_ = enables;
}

bool PhysicsWorld::GatherEntries(uint32_t stamp) {
  const size_t count = entries_.size();
  Entry* entries = entries_.data();
  for (size_t k = 0; k < count; ++k) {
    // As in a full pass, the colliders and objects are asked for early.
    if (k + 4 < count) {
      const Entry& ahead = entries[k + 4];
      __builtin_prefetch(ahead.record);
      PrefetchLines(ahead.collider, sizeof(Collider));
      PrefetchLines(&ahead.object->transform, sizeof(Transform) - 3 * sizeof(Mat4));
      PrefetchLines(&ahead.object->transform + 1, 2 * kLine);
    }
    const Entry& e = entries[k];
    Collider* c = e.collider;
    GameObject* o = e.object;
    if (scene_.RecordDestroyPending(*e.record) || o->layer != e.layer || c->isTrigger != e.trigger) return false;
    ShapeOf(*c, o->transform, stamp, &boxes_[k]);
  }
  for (size_t i = 0; i < bodyCount_; ++i) StartBody(bodies_[i]);
  return true;
}

template <bool kKept>
bool PhysicsWorld::GatherPass(uint32_t stamp, uint64_t hierarchy) {
  const std::vector<ComponentRecord*>& colliders = scene_.RecordsOf<Collider>();
  const size_t count = colliders.size();
  // Kept, the lists hold last pass's entries; else room for every collider,
  // written in place and cut to the number taken at the end: the lengths
  // rarely change from step to step.
  const size_t keptCount = entries_.size();
  if (!kKept) {
    bodyCount_ = 0;
    entries_.resize(count);
    boxes_.resize(count);
    keys_.resize(count);
  }
  size_t taken = 0;
  for (size_t k = 0; k < count; ++k) {
    // Records, colliders and objects lie apart in memory, and a frame's
    // other work has pushed them out of the caches: ask for them early.
    if (k + 8 < count) __builtin_prefetch(colliders[k + 8]);
    if (k + 4 < count) {
      const ComponentRecord* ahead = colliders[k + 4];
      PrefetchLines(ahead->ptr, sizeof(Collider));
      // The object's transform with its kept pose, and the parent and the
      // activation that follow it.
      PrefetchLines(&ahead->owner->transform, sizeof(Transform) - 3 * sizeof(Mat4));
      PrefetchLines(&ahead->owner->transform + 1, 2 * kLine);
    }
    // The body of a collider asked for above, by now at hand (a kept pass
    // does not look at it).
    if (!kKept && k + 2 < count) {
      const Rigidbody* near = static_cast<const Collider*>(colliders[k + 2]->ptr)->body_;
      if (near) PrefetchLines(near, sizeof(Rigidbody));
    }
    const ComponentRecord* r = colliders[k];
    if (r->dead) continue;
    auto* c = static_cast<Collider*>(r->ptr);
    GameObject* o = r->owner;
    c->owner_ = o;
    if (!c->enabled() || !o->activeInHierarchy() || scene_.RecordDestroyPending(*r)) continue;
    if (c->contactId_ == 0) c->contactId_ = nextId_++;
    if (kKept) {
      // In the same hierarchy, the body is the one found before.
      if (taken == keptCount) return false;
      const Entry& e = entries_[taken];
      if (e.collider != c || e.id != c->contactId_ || e.layer != o->layer || e.trigger != c->isTrigger) return false;
      ShapeOf(*c, o->transform, stamp, &boxes_[taken]);
      ++taken;
      continue;
    }
    if (c->bodyVersion_ != hierarchy) {
      c->body_ = o->GetComponentInParent<Rigidbody>();
      c->bodyVersion_ = hierarchy;
    }
    const int body = BodyIndex(c->body_);
    const int index = static_cast<int>(taken);
    if (body >= 0) {
      Body& b = bodies_[static_cast<size_t>(body)];
      if (b.lastEntry >= 0)
        entries_[static_cast<size_t>(b.lastEntry)].nextOfBody = index;
      else
        b.firstEntry = index;
      b.lastEntry = index;
    }
    ShapeOf(*c, o->transform, stamp, &boxes_[taken]);
    const int layer = o->layer;
    entries_[taken] = {c, o, r, c->contactId_, &c->shape_, body, -1, layer, c->isTrigger};
    // The broad phase pairs only what Meet() would let meet.
    const bool known = layer >= 0 && layer < LayerMask::kCount;
    keys_[taken] = {LayerMask::Bit(layer), known ? matrix_[layer] : 0u, body, !c->isTrigger};
    ++taken;
  }
  if (kKept) {
    if (taken != keptCount) return false;
    // The bodies' lists stand; what a body's fields give is read anew.
    for (size_t i = 0; i < bodyCount_; ++i) StartBody(bodies_[i]);
    return true;
  }
  entries_.resize(taken);
  boxes_.resize(taken);
  keys_.resize(taken);
  keysChanged_ = true;
  return true;
}

bool PhysicsWorld::Meet(const Entry& a, const Entry& b) const {
  // One body's colliders never meet; neither do two volumes without a body.
  return a.body != b.body && GetLayerCollision(a.object->layer, b.object->layer);
}

float PhysicsWorld::PushApart() {
  float largest = 0;
  uint32_t moves = 0;
  const size_t pairs = solidPairs_.size();
  pairLooked_.resize(pairs);
  // The lists as locals: the pushes store floats and counts through other
  // pointers, which might otherwise be the lists' own.
  const std::pair<int, int>* solid = solidPairs_.data();
  uint32_t* looked = pairLooked_.data();
  Entry* entries = entries_.data();
  Body* bodies = bodies_.data();
  auto movedAt = [bodies](int body) { return body >= 0 ? bodies[body].movedAt : 0u; };
  for (int pass = 0; pass < kPushPasses; ++pass) {
    for (size_t k = 0; k < pairs; ++k) {
      const auto [i, j] = solid[k];
      Entry& a = entries[i];
      Entry& b = entries[j];
      if (pass > 0 && movedAt(a.body) <= looked[k] && movedAt(b.body) <= looked[k]) continue;
      looked[k] = moves;
      float wa = a.body >= 0 ? bodies[a.body].inverseMass : 0.0f;
      float wb = b.body >= 0 ? bodies[b.body].inverseMass : 0.0f;
      if (wa + wb <= 0) continue;
      Vec2 push;
      if (!ShapesOverlap(*a.shape, *b.shape) || !GroundSeparation(*a.shape, *b.shape, &push)) continue;
      auto move = [&](int body, Vec2 d) {
        if (body < 0 || (d.x == 0 && d.y == 0)) return;
        Body& moved = bodies[body];
        moved.movedAt = ++moves;
        moved.push += d;
        for (int e = moved.firstEntry; e >= 0;) {
          Entry& pushed = entries[e];
          e = pushed.nextOfBody;
          pushed.shape->Translate({d.x, 0, d.y});
          // Moved by hand, not made from the pose: made anew next step.
          pushed.collider->shapePose_ = 0;
        }
      };
      move(a.body, push * (wa / (wa + wb)));
      move(b.body, push * (-wb / (wa + wb)));
    }
  }
  for (size_t i = 0; i < bodyCount_; ++i) {
    Body& b = bodies[i];
    if (b.push.x == 0 && b.push.y == 0) continue;
    b.rb->SetPosition(b.rb->position() + Vec3{b.push.x, 0, b.push.y});
    largest = std::max({largest, std::fabs(b.push.x), std::fabs(b.push.y)});
  }
  return largest;
}

void PhysicsWorld::FindContacts() {
  const ContactSet& before = contacts_[now_];
  now_ ^= 1;
  ContactSet& now = contacts_[now_];
  now.Reset(triggerPairs_.size());
  entered_.clear();
  for (const auto& [i, j] : triggerPairs_) {
    const Entry& a = entries_[static_cast<size_t>(i)];
    const Entry& b = entries_[static_cast<size_t>(j)];
    if (!ShapesOverlap(*a.shape, *b.shape)) continue;
    const Contact c = a.id < b.id ? Contact{a.id, b.id, i, j} : Contact{b.id, a.id, j, i};
    const size_t hash = ContactSet::Hash(c.a, c.b);
    if (now.Insert(c.a, c.b, hash) && !before.Contains(c.a, c.b, hash)) entered_.push_back(c);
  }
  // Reported in the order of the pairs' contact ids, whatever order the
  // broad phase found them in.
  std::sort(entered_.begin(), entered_.end());
}

bool PhysicsWorld::StillThere(const Entry& e) const {
  // A hook earlier in this step may have disabled, deactivated or destroyed it.
  return e.collider->contactId_ == e.id && e.collider->enabled() && e.object->activeInHierarchy() &&
         !scene_.ComponentDestroyPending(e.collider);
}

void PhysicsWorld::ReportEntries() {
  if (entered_.empty()) return;
  // Components made in this step's fixed-step hooks start before they hear
  // of their first overlaps (the scene sends entries to started ones only).
  scene_.RunStarts();
  for (const Contact& c : entered_) {
    const Entry& a = entries_[static_cast<size_t>(c.ea)];
    const Entry& b = entries_[static_cast<size_t>(c.eb)];
    if (!StillThere(a) || !StillThere(b)) continue;
    // The trigger's object hears first; a is the older when both are triggers.
    const Entry& first = a.collider->isTrigger ? a : b;
    const Entry& second = &first == &a ? b : a;
    scene_.SendTriggerEnter(*first.object, *second.collider);
    if (StillThere(first) && StillThere(second)) scene_.SendTriggerEnter(*second.object, *first.collider);
  }
}

// ---------------------------------------------------------------- queries --
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   bool includeTriggers) const {
  std::vector<Collider*> out;
  const uint32_t stamp = Transform::NewPoseStamp();
  for (const ComponentRecord* r : scene_.RecordsOf<Collider>()) {
    if (r->dead) continue;
    auto* c = static_cast<Collider*>(r->ptr);
    GameObject* o = r->owner;
    c->owner_ = o;
    if (!c->enabled() || !o->activeInHierarchy() || scene_.RecordDestroyPending(*r)) continue;
    if (!(LayerMask::Bit(o->layer) & layerMask) || (c->isTrigger && !includeTriggers)) continue;
    if (ShapeOverlapsSphere(ShapeOf(*c, o->transform, stamp, nullptr), center, radius)) out.push_back(c);
  }
  return out;
}

}  // namespace pel
