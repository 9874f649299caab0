// Scene objects, transforms, activation, components with hooks, templates and
// clones, and destroy at the end of the frame.
//
// Sections: GameObject and Transform · hooks · Scene (objects, components,
// destroy, clone) · free helpers used by game code.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/lanes.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace pel {

class Scene;
class GameObject;
class Collider;
struct ComponentRecord;

// A small integer per component type, handed out on first use: component
// lookups compare these instead of type names.
using ComponentTypeId = uint32_t;
ComponentTypeId NextComponentTypeId();
template <typename T>
ComponentTypeId TypeIdOf() {
  static const ComponentTypeId id = NextComponentTypeId();
  return id;
}

// ---------------------------------------------------------------- Transform --
// Local position, rotation and scale of an object; world values are derived
// from the parents on demand. The local values are plain fields that anyone
// may write, so a kept world map is checked against them (and its parents')
// before it is used again.
class Transform {
 public:
  // Side by side in this order: a kept result is checked against the three
  // as one run of bytes.
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale = Vec3::One();

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int i) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Keeps the world position, rotation and (as far as it can) scale when
  // worldPositionStays is true, as a re-parent in an editor does.
  void SetParent(Transform* p, bool worldPositionStays = true);

  Mat4 LocalToWorld() const { return CachedLocalToWorld(); }
  Mat4 WorldToLocal() const { return CachedWorldToLocal(); }
  Vec3 position() const;  // inline, below GameObject
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation); }
  void SetLocalEulerAngles(Vec3 e) { localRotation = Euler(e); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 TransformPoint(Vec3 local) const { return CachedLocalToWorld().MultiplyPoint3x4(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return CachedWorldToLocal().MultiplyPoint3x4(world); }
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::Up());

  // The world map, rotation and scale, worked out once per pass: a pass that
  // moves nothing takes a fresh stamp (NewPoseStamp) and asks every object
  // with it, so that parents shared by many objects are computed once. The
  // values are those of LocalToWorld(), rotation() and lossyScale() (the map
  // may differ from LocalToWorld() in the last bits of rounding).
  struct WorldPose {
    Mat4 localToWorld;
    Quat rotation;
    Vec3 lossyScale;
  };
  const WorldPose& PoseAt(uint32_t stamp) const { return poseStamp_ == stamp ? pose_ : PoseAfresh(stamp); }
  static uint32_t NewPoseStamp();
  // Changes whenever the pose PoseAt gives may have changed (a local value
  // of this transform or of a parent, or a parent itself); valid after a
  // call to PoseAt. Never 0.
  uint64_t poseVersion() const { return poseFrom_.version; }
  // Changes only when the turn and scale of the pose may have changed (the
  // map's first three columns, rotation, lossyScale): a pose that only moved
  // keeps it. Valid after a call to PoseAt. Never 0.
  uint64_t poseLinearVersion() const { return linearVersion_; }

 private:
  friend class GameObject;
  friend class Scene;
  // The local values a derived result was worked out from, and the parent
  // and its result's version at the time: while all of them are the same,
  // so is the result (the same operations on the same bits).
  struct Derived {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    const Transform* parent = nullptr;
    uint64_t parentVersion = 0;
    uint64_t version = 0;  // 0: never worked out
  };
  bool Unchanged(const Derived& d, const Transform* parent, uint64_t parentVersion) const;
  // PoseAt for a stamp this transform has not seen yet.
  const WorldPose& PoseAfresh(uint32_t stamp) const;
  // The pose's turn and scale (all but its place), for a parent's pose pp
  // (none for a root) whose poseLinearVersion is parentLinear.
  [[gnu::noinline]] void TurnAfresh(const WorldPose* pp, uint64_t parentLinear) const;
  void Remember(Derived* d, const Transform* parent, uint64_t parentVersion) const;
  // LocalToWorld() and WorldToLocal(), kept between calls.
  const Mat4& CachedLocalToWorld() const;
  const Mat4& CachedWorldToLocal() const;
  // A root with the local values of an object never moved, turned or scaled
  // (every zero a positive one): the map and the inverse kept for it are
  // the identity, bit for bit, so a child can use the constant instead of
  // checking and reading them. Most objects of the world sit under such a root.
  bool IsPlainRoot() const;
  bool HasPlainTurn() const;  // the same for the rotation alone
  // position(), rotation() and SetPosition() under any other parent.
  Vec3 PositionUnder(const Transform& parent) const;
  Quat RotationUnder(const Transform& parent) const;
  void SetPositionUnder(const Transform& parent, Vec3 world);

  GameObject* owner_ = nullptr;
  mutable uint32_t poseStamp_ = 0;
  mutable WorldPose pose_;
  mutable Derived poseFrom_;
  // Of the pose's turn and scale: its version, the parent's at the time, and
  // the parent's map turned onto localPosition (the map's last column
  // before the parent's own place is added).
  mutable uint64_t linearVersion_ = 0;
  mutable uint64_t linearFrom_ = 0;
  mutable Vec3 reach_;
  // Set only while the pose is the identity map, bit for bit (a plain root's).
  mutable bool plainPose_ = false;
  mutable Mat4 localToWorld_, worldToLocal_;
  mutable Derived matrixFrom_;
  mutable uint64_t inverseOf_ = 0;  // the matrix version worldToLocal_ inverts
};

// --------------------------------------------------------------- GameObject --
class GameObject {
  // What every pass over the objects reads first (the parent and the
  // activation), at the front beside the transform's local values, so that
  // an object looked at in passing costs few cache lines.
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;  // the end of this frame destroys it

 public:
  int layer = 0;
  Transform transform;
  std::string name;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  GameObject* parentObject() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  Scene& scene() const { return *scene_; }
  const LifeHandle& life() const { return life_; }
  bool destroyed() const { return !life_->alive; }
  bool isTemplate() const { return static_cast<bool>(prefab_); }
  uint64_t serial() const { return serial_; }

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* AddComponent();
  // A reference to one of this object's components that tests as none once
  // the component or the object is destroyed; to anything else the object
  // holds, one that lives as long as the object.
  template <typename T>
  Ref<T> RefTo(T* c) const {
    return Ref<T>(c, LifeOfPart(c));
  }
  Ref<Transform> TransformRef() { return Ref<Transform>(&transform, life_); }
  Ref<GameObject> ObjectRef() { return Ref<GameObject>(this, life_); }
  GameObject* Find(const std::string& childName) const;  // direct children, then depth first

 private:
  friend class Scene;
  friend class Transform;
  struct ComponentSlot {
    ComponentTypeId type;
    void* ptr;
    ComponentRecord* record;
  };
  void* FindComponent(ComponentTypeId t) const {
    for (const ComponentSlot& s : components_)
      if (s.type == t) return s.ptr;
    return nullptr;
  }
  const LifeHandle& LifeOfPart(const void* part) const;
  void RefreshActive(bool parentActive);

  std::vector<GameObject*> children_;
  std::vector<ComponentSlot> components_;
  LifeHandle life_ = std::make_shared<LifeToken>();
  uint64_t serial_ = 0;
  // Set on templates: rebuilds a fresh copy under the given parent.
  std::function<GameObject*(GameObject* parent)> prefab_;
};

// ------------------------------------------- Transform: the inline paths --
namespace detail {
// The map of a plain root and its inverse (see Transform::IsPlainRoot).
inline constexpr Mat4 kPlainMap{};
// A plain root's local position, rotation and scale as they lie in memory.
inline constexpr float kPlainLocals[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
}  // namespace detail

inline bool Transform::IsPlainRoot() const {
  return !owner_->parent_ && lanes::SameRun<40>(&localPosition, detail::kPlainLocals);
}
inline bool Transform::HasPlainTurn() const {
  return !owner_->parent_ && lanes::SameRun<16>(&localRotation, detail::kPlainLocals + 3);
}
inline Vec3 Transform::position() const {
  const GameObject* p = owner_->parent_;
  if (!p) return localPosition;
  if (p->transform.IsPlainRoot()) return detail::kPlainMap.MultiplyPoint3x4(localPosition);
  return PositionUnder(p->transform);
}
inline void Transform::SetPosition(Vec3 world) {
  const GameObject* p = owner_->parent_;
  if (!p)
    localPosition = world;
  else if (p->transform.IsPlainRoot())
    localPosition = detail::kPlainMap.MultiplyPoint3x4(world);
  else
    SetPositionUnder(p->transform, world);
}
inline Quat Transform::rotation() const {
  const GameObject* p = owner_->parent_;
  if (!p) return localRotation;
  if (p->transform.HasPlainTurn()) return Quat::Identity() * localRotation;
  return RotationUnder(p->transform);
}

// ------------------------------------------------------------------- hooks --
// The engine moments a component type can take part in. Every member is
// optional; the scene calls the hooks of active components in creation order.
struct HookSet {
  std::function<void(void*)> start, enable, disable, fixedStep, update, ik, late, destroy;
  std::function<void(void*, Collider&)> triggerEnter;
};

// One component of one object. Engine passes read these through
// Scene::RecordsOf and skip the dead ones.
// What a hook pass reads comes first, in one short run.
struct ComponentRecord {
  GameObject* owner = nullptr;
  void* ptr = nullptr;
  const HookSet* hooks = nullptr;
  bool started = false;
  bool enabledNotified = false;
  bool dead = false;
  bool destroyPending = false;  // asked for by DestroyComponent
  ComponentTypeId type = 0;
  uint64_t serial = 0;
  void (*deleter)(void*) = nullptr;
  LifeHandle life;  // made with the first reference to the component
};

enum class HookMoment { FixedStep, Update, IK, Late };
inline constexpr int kHookMomentCount = 4;

// -------------------------------------------------------------------- Scene --
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene that game code addresses through the free helpers below.
  static Scene& Current();
  static bool HasCurrent();
  void MakeCurrent();

  GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
  // A template: a hidden object built by prefab; Clone() builds copies with it.
  GameObject* CreateTemplate(const std::string& name, GameObject* parent,
                             std::function<void(GameObject*)> build);
  GameObject* Clone(GameObject* tmpl, GameObject* parent);
  const std::vector<GameObject*>& roots() const { return roots_; }
  GameObject* FindObject(const std::string& name) const;  // depth first, active or not
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // The hooks of a type; the lists of components to call are brought up to
  // date before the next hook pass.
  template <typename T>
  HookSet& Hooks() {
    hookListsDirty_ = true;
    return Type(TypeIdOf<std::remove_cv_t<T>>()).hooks;
  }
  template <typename T>
  void OnStart(void (T::*m)()) { Hooks<T>().start = [m](void* p) { (static_cast<T*>(p)->*m)(); }; }
  template <typename T>
  void OnEnable(void (T::*m)()) { Hooks<T>().enable = [m](void* p) { (static_cast<T*>(p)->*m)(); }; }
  template <typename T>
  void OnFixedStep(void (T::*m)()) { Hooks<T>().fixedStep = [m](void* p) { (static_cast<T*>(p)->*m)(); }; }
  template <typename T>
  void OnIK(void (T::*m)()) { Hooks<T>().ik = [m](void* p) { (static_cast<T*>(p)->*m)(); }; }
  template <typename T>
  void OnLate(void (T::*m)()) { Hooks<T>().late = [m](void* p) { (static_cast<T*>(p)->*m)(); }; }
  template <typename T>
  void OnTriggerEnter(void (T::*m)(Collider&)) {
    Hooks<T>().triggerEnter = [m](void* p, Collider& c) { (static_cast<T*>(p)->*m)(c); };
  }

  // Components of one type, in creation order, alive or not yet destroyed.
  template <typename T>
  std::vector<T*> All() const;
  // fn(T&) for each live component of one type whose object is active, in
  // creation order, without a copy of the list; what fn adds meanwhile waits
  // for the next pass.
  template <typename T, typename Fn>
  void ForEachActive(Fn fn) const {
    const ComponentTypeId id = TypeIdOf<std::remove_cv_t<T>>();
    if (id >= types_.size() || !types_[id]) return;
    const TypeInfo& type = *types_[id];
    const size_t n = type.records.size();
    // What fn adds is appended past n, and may move the list: it is read
    // afresh for every component.
    const std::vector<Parts>& parts = type.parts;
    auto visit = [&fn](const Parts p) {
      if (p.owner->activeInHierarchy()) fn(*static_cast<T*>(p.ptr));
    };
    // The last few, with none ahead to ask for, in a loop of their own.
    size_t i = 0;
    for (; i + kPassAhead < n; ++i) {
      PrefetchParts(parts[i + kPassAhead].owner, parts[i + kPassAhead].ptr);
      visit(parts[i]);
    }
    for (; i < n; ++i) visit(parts[i]);
  }
  // The records of one type in creation order, the dead ones included until
  // the end of the frame; for engine passes that read the owner and flags
  // without a lookup. Components added while iterating are appended.
  template <typename T>
  const std::vector<ComponentRecord*>& RecordsOf() const {
    static const std::vector<ComponentRecord*> kNone;
    ComponentTypeId id = TypeIdOf<std::remove_cv_t<T>>();
    return id < types_.size() && types_[id] ? types_[id]->records : kNone;
  }

  void Destroy(GameObject* obj);               // at the end of this frame
  void Destroy(GameObject* obj, float gameSeconds);  // after that much game time
  template <typename T>
  void DestroyComponent(T* c) {                // at the end of this frame
    DestroyComponentRaw(c);
  }
  // Whether the end of this frame will destroy the object (itself or through
  // a parent), or the component (itself or through its object).
  static bool ObjectDestroyPending(const GameObject* obj) {
    for (const GameObject* o = obj; o; o = o->parent_)
      if (o->destroyPending_) return true;
    return false;
  }
  bool ComponentDestroyPending(const void* component) const;
  // The same for a record of this scene: with no object waiting to be
  // destroyed, no walk up the parents is needed.
  bool RecordDestroyPending(const ComponentRecord& r) const {
    return r.destroyPending || ((!pendingDestroy_.empty() || destroyingBatch_) && ObjectDestroyPending(r.owner));
  }

  // Frame phases; the loop calls them in order.
  void RunStarts();
  void RunHooks(HookMoment m);
  void SendTriggerEnter(GameObject& obj, Collider& other);
  // Destroys what is due: every end-of-frame request and the timed ones whose
  // game time has come (gameTime = game seconds since the clock started).
  void ProcessDestroys(double gameTime);
  double gameTimeNow = 0;  // kept current by the loop, read by timed destroys

  size_t objectCount() const { return objectCount_; }
  GameObject* OwnerOf(const void* component) const;
  // The component's own life: it ends when the component or its object is
  // destroyed. None for something that is not a live component.
  LifeHandle LifeOf(const void* component);

  // Counters that move whenever the hierarchy (objects made, destroyed,
  // re-parented or reordered, components added or removed) or any object's
  // own activation changes; caches compare them to know they still hold.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  uint64_t activationVersion() const { return activationVersion_; }

 private:
  friend class GameObject;
  friend class Transform;
  // A record's object and component, as the record holds them while it is
  // not dead, in a list beside the records: a pass can ask for the next
  // ones before the records themselves have arrived. Once the record is
  // dead, the object is GoneOwner() (never active) and the component null,
  // so that a pass that looks for active objects need not read the record.
  struct Parts {
    GameObject* owner;
    void* ptr;
  };
  struct TypeInfo {
    HookSet hooks;
    std::vector<ComponentRecord*> records;  // creation order
    std::vector<Parts> parts;               // records[i]'s in parts[i]
    // The records of the type lie side by side, as its components do.
    BlockPool recordPool{sizeof(ComponentRecord), alignof(ComponentRecord)};
  };
  TypeInfo& Type(ComponentTypeId id);
  static GameObject& GoneOwner();
  void* AddComponentRaw(GameObject* obj, ComponentTypeId t, void* ptr, void (*deleter)(void*));
  void DestroyComponentRaw(const void* component);
  void DestroyNow(GameObject* obj);
  void RemoveComponentNow(ComponentRecord* r);
  void FreeRecord(ComponentRecord* r);
  void FreeObject(GameObject* o);
  void NotifyActiveChange(GameObject* obj, bool nowActive);
  void NotifyActiveWalk(GameObject* obj, bool nowActive);
  void Detach(GameObject* obj);
  void RebuildHookLists();
  void HierarchyChanged();
  void ActivationChanged();
  static const std::function<void(void*)>& HookFor(const HookSet& h, HookMoment m);
  // A pass over the parts touches each object and component once, and they
  // lie wherever they were allocated: while one is being worked on, the
  // ones kPassAhead on are asked for, so that they arrive meanwhile. A hint
  // only: nothing is read. Inlined by force: a function left with nothing
  // but hints looks free of effects to the optimiser, which would drop its
  // calls.
  static constexpr size_t kPassAhead = 8;
  [[gnu::always_inline]] static void PrefetchParts(const GameObject* owner, const void* ptr) {
    // The object's first two lines: its parent, activation and transform.
    __builtin_prefetch(owner);
    __builtin_prefetch(reinterpret_cast<const char*>(owner) + 64);
    __builtin_prefetch(ptr);
  }

  std::vector<GameObject*> roots_;
  // Objects lie side by side in creation order, as components of a type do:
  // a walk down a copy of a template reads on in step.
  BlockPool objectPool_{sizeof(GameObject), alignof(GameObject)};
  std::vector<GameObject*> objects_;  // each from objectPool_
  std::vector<ComponentRecord*> records_;  // creation order, each from its type's recordPool
  std::vector<std::unique_ptr<TypeInfo>> types_;           // by type id
  // Per moment, the components whose type has that hook, in creation order,
  // each with all that a hook pass reads of it besides its object: the hook
  // (in its type's HookSet, which stays put) and whether the component has
  // started and is not dead, kept in step with its record by SetRunnable,
  // so that a pass need not look at the records.
  struct HookEntry {
    ComponentRecord* record;
    GameObject* owner;
    void* ptr;
    const std::function<void(void*)>* hook;
    bool runnable;
  };
  struct HookList {
    std::vector<HookEntry> entries;
    void Add(ComponentRecord* r, HookMoment m) {
      entries.push_back({r, r->owner, r->ptr, &HookFor(*r->hooks, m), r->started && !r->dead});
    }
  };
  HookList hookLists_[kHookMomentCount];
  // After a record's start or death: its entries follow.
  void SetRunnable(const ComponentRecord* r);
  bool hookListsDirty_ = false;
  // Components not started yet, in creation order; looked at again only
  // after a component is added or an object becomes active.
  std::vector<ComponentRecord*> unstarted_;
  bool startsDirty_ = false;
  uint64_t hierarchyVersion_ = 0;
  uint64_t activationVersion_ = 0;
  std::unordered_map<const void*, ComponentRecord*> byPointer_;
  std::vector<GameObject*> pendingDestroy_;
  bool destroyingBatch_ = false;  // ProcessDestroys works through objects still marked as waiting
  std::vector<ComponentRecord*> pendingComponentDestroy_;
  struct Timed {
    double due;
    Ref<GameObject> obj;
  };
  std::vector<Timed> timedDestroy_;
  uint64_t nextSerial_ = 1;
  size_t objectCount_ = 0;
  bool recordsDirty_ = false;
};

// -------------------------------------------------------------- templates --
template <typename T>
T* GameObject::GetComponent() const {
  return static_cast<T*>(FindComponent(TypeIdOf<std::remove_cv_t<T>>()));
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* c = GetComponent<T>()) return c;
  for (GameObject* ch : children_)
    if (T* c = ch->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  const ComponentTypeId id = TypeIdOf<std::remove_cv_t<T>>();
  for (const ComponentSlot& s : components_)
    if (s.type == id) out.push_back(static_cast<T*>(s.ptr));
  for (GameObject* ch : children_) {
    auto sub = ch->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

// Components of one type are made side by side (see BlockPool), whatever
// scene they belong to. The pool of a type outlives every scene.
template <typename T>
BlockPool& ComponentPoolOf() {
  static BlockPool& pool = *new BlockPool(sizeof(T), alignof(T));
  return pool;
}

template <typename T>
T* GameObject::AddComponent() {
  T* c = ComponentPoolOf<T>().template New<T>();
  scene_->AddComponentRaw(this, TypeIdOf<T>(), c, [](void* p) { ComponentPoolOf<T>().Delete(static_cast<T*>(p)); });
  return c;
}

template <typename T>
std::vector<T*> Scene::All() const {
  const std::vector<ComponentRecord*>& records = RecordsOf<T>();
  std::vector<T*> out;
  out.reserve(records.size());
  for (const ComponentRecord* r : records)
    if (!r->dead) out.push_back(static_cast<T*>(r->ptr));
  return out;
}

// ------------------------------------------------------------ free helpers --
// What game code calls, on the current scene.
GameObject* Instantiate(GameObject* tmpl, GameObject* parent = nullptr);  // = Clone
void Destroy(GameObject* obj);
void Destroy(GameObject* obj, float gameSeconds);
// The object that owns a component, or null.
GameObject* ObjectOf(const void* component);

template <typename T>
T* Clone(T* templateComponent, GameObject* parent) {
  GameObject* src = ObjectOf(templateComponent);
  if (!src) return nullptr;
  GameObject* copy = Scene::Current().Clone(src, parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}
// A reference to a component that tests as none once the component or its
// object is destroyed.
template <typename T>
Ref<T> RefOf(T* component) {
  if (!component || !Scene::HasCurrent()) return Ref<T>();
  LifeHandle life = Scene::Current().LifeOf(component);
  return life ? Ref<T>(component, life) : Ref<T>();
}
inline Ref<Transform> RefOf(Transform* t) { return t ? Ref<Transform>(t, t->gameObject().life()) : Ref<Transform>(); }
inline Ref<GameObject> RefOf(GameObject* o) { return o ? o->ObjectRef() : Ref<GameObject>(); }

}  // namespace pel
