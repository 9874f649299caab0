// The physics of one scene, run once per fixed step (after the fixed-step
// hooks): bodies move (move-position targets, else velocity), solid bodies
// push each other apart on the ground plane, then overlaps with triggers are
// found and each one that has just begun is reported.
//
// Trigger entries follow the commercial engines: a pair is watched when at
// least one of its colliders is a trigger, their layers meet in the layer
// matrix and they belong to different bodies (two volumes without any body
// never meet). When such a pair starts overlapping, both objects are told,
// each with the other's collider: first the trigger's object (the one made
// first when both are triggers), then the other. Staying inside reports
// nothing; leaving and coming back reports again. A collider that is
// disabled, or whose object is deactivated, leaves its overlaps; one that is
// to be destroyed leaves them at once, quietly, though it stays until the
// frame ends (later fixed steps of the frame do not see it).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact_set.h"
#include "engine/physics/ground_grid.h"
#include "engine/physics/kept_pairs.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/world_shape.h"

namespace pel {

class Scene;
class Loop;
class Rigidbody;
class GameObject;
struct ComponentRecord;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  static PhysicsWorld& Current();
  static bool HasCurrent();

  // Runs Step in the loop's fixed steps.
  void Install(Loop& loop);
  void Step(float dt);

  // Whether colliders on layers a and b meet (all pairs do at first).
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;

  // Enabled colliders of active objects in the mask that touch the sphere, in
  // creation order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, uint32_t layerMask = LayerMask::kAll,
                                       bool includeTriggers = true) const;

  size_t overlapCount() const { return contacts_[now_].size(); }  // watched pairs overlapping now
  // Broad-phase pairs of the last step that may meet.
  size_t candidateCount() const { return solidPairs_.size() + triggerPairs_.size(); }

 private:
  struct Entry {
    Collider* collider;
    GameObject* object;
    const ComponentRecord* record;
    uint64_t id;
    WorldShape* shape;  // the collider's own, moved by this step's pushes
    int body;           // index into bodies_, -1 for none
    int nextOfBody;     // the body's next entry, -1 for its last
    // The object's layer and the collider's kind its key was made from.
    int layer;
    bool trigger;
  };
  struct Body {
    Rigidbody* rb;
    float inverseMass;          // 0: never pushed
    Vec2 push;                  // accumulated (x, z) move of this step
    uint32_t movedAt;           // the push count at its last move this step, 0 for none
    int firstEntry, lastEntry;  // its entries, linked by nextOfBody in gathering order
  };
  struct Contact {
    uint64_t a, b;  // contact ids, a < b
    int ea, eb;     // entries at the time of the step
    bool operator<(const Contact& o) const { return a < o.a || (a == o.a && b < o.b); }
    bool operator==(const Contact& o) const { return a == o.a && b == o.b; }
  };

  GameObject* OwnerOf(const Collider& c) const;
  int BodyIndex(Rigidbody* rb);
  int AddBody(Rigidbody* rb);      // its first collider this step
  static void StartBody(Body& b);  // the fields a step starts from
  void MoveBodies(float dt);
  void Gather();
  // One pass over the colliders. Kept: the entries, keys and bodies of the
  // last pass are taken as they stand, and the pass gives up (false) at the
  // first collider that would not make the same entry.
  template <bool kKept>
  bool GatherPass(uint32_t stamp, uint64_t hierarchy);
  // With no collider or object turned on or off either, the colliders
  // taken are last pass's: only their entries are looked at.
  bool GatherEntries(uint32_t stamp);
  bool Meet(const Entry& a, const Entry& b) const;
  // Returns the largest move of a body along x or z.
  float PushApart();
  static Aabb Inflated(const Aabb& b);
  void FindPairs();
  // The collider's volume for this pass; *box (when given) its broad-phase box.
  static const WorldShape& ShapeOf(Collider& c, const Transform& t, uint32_t stamp, Aabb* box);
  void FindContacts();
  void ReportEntries();
  bool StillThere(const Entry& e) const;

  Scene& scene_;
  uint32_t matrix_[LayerMask::kCount];
  uint64_t nextId_ = 1;
  std::vector<Entry> entries_;
  // What the last full pass was made from: while the scene's hierarchy and
  // the number of collider records stay the same (and the layer matrix), a
  // pass may keep its entries.
  bool gathered_ = false;
  uint64_t gatheredHierarchy_ = 0;
  size_t gatheredRecords_ = 0;
  uint64_t gatheredActivation_ = 0, gatheredEnables_ = 0;
  std::vector<Body> bodies_;
  size_t bodyCount_ = 0;  // in use at the front of bodies_, which keeps its spare records
  uint64_t step_ = 0;     // the current step's number, for the index each body keeps
  std::vector<Aabb> boxes_;
  std::vector<GroundGrid::Key> keys_;  // beside boxes_
  bool keysChanged_ = true;            // written since the last broad phase
  // Broad-phase pairs of two solid colliders, in the grid's order (the
  // pushes depend on it), and those with a trigger.
  GroundGrid::Pairs solidPairs_, triggerPairs_;
  // Per solid pair, the push count when it was last looked at: a pair whose
  // bodies have not moved since gives the same answer again.
  std::vector<uint32_t> pairLooked_;
  // The overlaps of the last step and of this one, taking turns.
  ContactSet contacts_[2];
  int now_ = 0;
  std::vector<Contact> entered_;  // sorted
  KeptPairs pairs_;
};

}  // namespace pel
