#include "engine/scene/scene.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace pel {

namespace {
Scene* gCurrent = nullptr;
uint32_t gPoseStamp = 0;
// Versions of kept world maps and poses, unique across every transform.
uint64_t gDerivedVersions = 0;
// One count for every scene, so that no two scenes (one made where another
// was) ever show the same version.
uint64_t gVersions = 0;
}

void Scene::HierarchyChanged() { hierarchyVersion_ = ++gVersions; }
void Scene::ActivationChanged() { activationVersion_ = ++gVersions; }

ComponentTypeId NextComponentTypeId() {
  static ComponentTypeId next = 1;  // 0 stays unused
  return next++;
}

// ---------------------------------------------------------------- Transform --
Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform : nullptr; }
int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }
Transform* Transform::GetChild(int i) const { return &owner_->children_.at(static_cast<size_t>(i))->transform; }

int Transform::GetSiblingIndex() const {
  const auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  auto it = std::find(list.begin(), list.end(), owner_);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int i) {
  auto& list = owner_->parent_ ? owner_->parent_->children_ : owner_->scene_->roots_;
  auto it = std::find(list.begin(), list.end(), owner_);
  if (it == list.end()) return;
  i = std::clamp(i, 0, static_cast<int>(list.size()) - 1);
  if (it - list.begin() == i) return;
  list.erase(it);
  list.insert(list.begin() + i, owner_);
  owner_->scene_->HierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  GameObject* np = p ? p->owner_ : nullptr;
  if (np == owner_->parent_) return;
  for (GameObject* a = np; a; a = a->parent_)
    if (a == owner_) return;  // would make a cycle
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  Scene& s = *owner_->scene_;
  s.Detach(owner_);
  owner_->parent_ = np;
  (np ? np->children_ : s.roots_).push_back(owner_);
  s.HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = np ? np->transform.lossyScale() : Vec3::One();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  bool was = owner_->activeInHierarchy_;
  owner_->RefreshActive(np ? np->activeInHierarchy_ : true);
  if (was != owner_->activeInHierarchy_) s.NotifyActiveChange(owner_, owner_->activeInHierarchy_);
}

// The three local values lie side by side, as do their copies in Derived: one
// comparison of the run covers them all.
namespace {
constexpr size_t kLocalBytes = sizeof(Vec3) + sizeof(Quat) + sizeof(Vec3);
constexpr size_t kTurnBytes = sizeof(Quat) + sizeof(Vec3);
// The last column of an affine map, stored as one: readers take the place in
// wider loads than single floats, and a load that spans several smaller
// stores just made waits for them to reach the cache.
inline void StorePlace(float* m, float x, float y, float z) {
  // Copied as one 16-byte store.
  const lanes::F4 column = {x, y, z, 1.0f};
  std::memcpy(m + 12, &column, sizeof column);
}
static_assert(alignof(Vec3) == alignof(float) && alignof(Quat) == alignof(float), "no padding between the values");
}  // namespace

bool Transform::Unchanged(const Derived& d, const Transform* parent, uint64_t parentVersion) const {
  // Bit for bit: -0 and 0, or two NaNs, need not give the same result.
  return d.version != 0 && d.parent == parent && d.parentVersion == parentVersion &&
         std::memcmp(&d.position, &localPosition, kLocalBytes) == 0;
}

void Transform::Remember(Derived* d, const Transform* parent, uint64_t parentVersion) const {
  d->position = localPosition;
  d->rotation = localRotation;
  d->scale = localScale;
  d->parent = parent;
  d->parentVersion = parentVersion;
  d->version = ++gDerivedVersions;
}

const Mat4& Transform::CachedLocalToWorld() const {
  const Transform* p = parent();
  const Mat4* parentMap = p ? &p->CachedLocalToWorld() : nullptr;
  const uint64_t pv = p ? p->matrixFrom_.version : 0;
  if (Unchanged(matrixFrom_, p, pv)) return localToWorld_;
  Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  localToWorld_ = parentMap ? *parentMap * local : local;
  Remember(&matrixFrom_, p, pv);
  return localToWorld_;
}

const Mat4& Transform::CachedWorldToLocal() const {
  const Mat4& m = CachedLocalToWorld();
  if (inverseOf_ != matrixFrom_.version) {
    worldToLocal_ = m.Inverse();
    inverseOf_ = matrixFrom_.version;
  }
  return worldToLocal_;
}

Vec3 Transform::PositionUnder(const Transform& parent) const { return parent.TransformPoint(localPosition); }

void Transform::SetPositionUnder(const Transform& parent, Vec3 world) {
  localPosition = parent.InverseTransformPoint(world);
}

Quat Transform::RotationUnder(const Transform& parent) const { return parent.rotation() * localRotation; }

void Transform::SetRotation(Quat world) {
  localRotation = owner_->parent_ ? Normalize(owner_->parent_->transform.rotation().Inverse() * world) : world;
}

Vec3 Transform::lossyScale() const {
  return owner_->parent_ ? Scale(owner_->parent_->transform.lossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - position(), up)); }

uint32_t Transform::NewPoseStamp() {
  if (++gPoseStamp == 0) ++gPoseStamp;  // 0 means never computed
  return gPoseStamp;
}

namespace {
// TRS's first three columns (column-major, three floats each), the rotation
// written out from the quaternion (the same polynomial as rotating each
// axis, without the calls).
struct Linear {
  float m[9];
};
Linear LocalLinear(const Transform& t) {
  const Quat& q = t.localRotation;
  const Vec3& s = t.localScale;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{(1 - 2 * (yy + zz)) * s.x, 2 * (xy + wz) * s.x, 2 * (xz - wy) * s.x,  //
           2 * (xy - wz) * s.y, (1 - 2 * (xx + zz)) * s.y, 2 * (yz + wx) * s.y,  //
           2 * (xz + wy) * s.z, 2 * (yz - wx) * s.z, (1 - 2 * (xx + yy)) * s.z}};
}

// Whether the first n of the four floats at v come out of a product with a
// plain map (ones on the diagonal, zeros elsewhere, added in any order)
// bit for bit as they went in: finite, and no negative zero, which a zero of
// the map would turn positive.
template <int n>
inline bool KeptByPlainMap(const float* v) {
  constexpr int32_t kExponent = 0x7f800000, kNegativeZero = INT32_MIN;
  const lanes::Mask4 exponent = {kExponent, kExponent, kExponent, kExponent};
  const lanes::Mask4 negativeZero = {kNegativeZero, kNegativeZero, kNegativeZero, kNegativeZero};
  lanes::Mask4 u;
  std::memcpy(&u, v, sizeof u);
  const auto bad = ((u & exponent) == exponent) | (u == negativeZero);
  bool any = false;
  for (int i = 0; i < n; ++i) any |= bad[i] != 0;
  return !any;
}

}  // namespace

const Transform::WorldPose& Transform::PoseAfresh(uint32_t stamp) const {
  poseStamp_ = stamp;
  const Transform* p = parent();
  const WorldPose* pp = p ? &p->PoseAt(stamp) : nullptr;
  const uint64_t pv = p ? p->poseFrom_.version : 0;
  // Most of the world stands still from one pass to the next.
  if (Unchanged(poseFrom_, p, pv)) return pose_;
  const uint64_t plv = p ? p->linearVersion_ : 0;
  // A body that walks without turning: only the last column changes, and it
  // is made by the same operations on the same values as a full product.
  const bool sameTurn = poseFrom_.version != 0 && poseFrom_.parent == p && linearFrom_ == plv &&
                        std::memcmp(&poseFrom_.rotation, &localRotation, kTurnBytes) == 0;
  if (!sameTurn) TurnAfresh(pp, plv);
  float* r = pose_.localToWorld.m;
  if (pp) {
    const float* x = pp->localToWorld.m;
    if (!sameTurn || std::memcmp(&poseFrom_.position, &localPosition, sizeof(Vec3)) != 0) {
      // The product with a plain map gives back what it is given, for values
      // that pass KeptByPlainMap.
      if (p->plainPose_ && KeptByPlainMap<3>(&localPosition.x)) {
        reach_ = localPosition;
      } else {
        const float b0 = localPosition.x, b1 = localPosition.y, b2 = localPosition.z;
        reach_ = {x[0] * b0 + x[4] * b1 + x[8] * b2, x[1] * b0 + x[5] * b1 + x[9] * b2,
                  x[2] * b0 + x[6] * b1 + x[10] * b2};
      }
    }
    StorePlace(r, reach_.x + x[12], reach_.y + x[13], reach_.z + x[14]);
  } else {
    StorePlace(r, localPosition.x, localPosition.y, localPosition.z);
    if (sameTurn) plainPose_ = false;  // a root that moved
  }
  if (sameTurn) {
    // The same parent, turn and scale as remembered, bit for bit.
    poseFrom_.position = localPosition;
    poseFrom_.parentVersion = pv;
    poseFrom_.version = ++gDerivedVersions;
  } else {
    Remember(&poseFrom_, p, pv);
  }
  return pose_;
}

// Apart from the place, so that the common pose that only moved keeps few
// values at hand.
void Transform::TurnAfresh(const WorldPose* pp, uint64_t parentLinear) const {
  float* r = pose_.localToWorld.m;
  const Linear local = LocalLinear(*this);
  const float* y = local.m;
  if (pp) {
    // parent * local for two maps whose last row is 0 0 0 1 (column-major),
    // written straight into the pose.
    // A column at a time in lanes: each lane k takes
    // x[k] * b0 + x[4 + k] * b1 + x[8 + k] * b2, as one float would.
    using lanes::F4;
    const float* x = pp->localToWorld.m;
    F4 x0, x1, x2;
    std::memcpy(&x0, x, sizeof x0);
    std::memcpy(&x1, x + 4, sizeof x1);
    std::memcpy(&x2, x + 8, sizeof x2);
    const lanes::Mask4 lastRowZero = {-1, -1, -1, 0};
    for (int c = 0; c < 3; ++c) {
      const float b0 = y[c * 3], b1 = y[c * 3 + 1], b2 = y[c * 3 + 2];
      const F4 sum = x0 * F4{b0, b0, b0, b0} + x1 * F4{b1, b1, b1, b1} + x2 * F4{b2, b2, b2, b2};
      const F4 column = reinterpret_cast<F4>(reinterpret_cast<lanes::Mask4>(sum) & lastRowZero);
      std::memcpy(r + c * 4, &column, sizeof column);
    }
    pose_.rotation = pp->rotation * localRotation;
    pose_.lossyScale = Scale(pp->lossyScale, localScale);
  } else {
    for (int c = 0; c < 3; ++c) {
      r[c * 4 + 0] = y[c * 3];
      r[c * 4 + 1] = y[c * 3 + 1];
      r[c * 4 + 2] = y[c * 3 + 2];
      r[c * 4 + 3] = 0.0f;
    }
    pose_.rotation = localRotation;
    pose_.lossyScale = localScale;
  }
  r[15] = 1.0f;
  // Found out whenever the turn is worked out (always the first time, and
  // after any change of parent).
  plainPose_ = !pp && IsPlainRoot();
  linearVersion_ = ++gDerivedVersions;
  linearFrom_ = parentLinear;
}

// --------------------------------------------------------------- GameObject --
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  scene_->ActivationChanged();
  bool was = activeInHierarchy_;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (was != activeInHierarchy_) scene_->NotifyActiveChange(this, activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (GameObject* c : children_) c->RefreshActive(activeInHierarchy_);
}

const LifeHandle& GameObject::LifeOfPart(const void* part) const {
  for (const ComponentSlot& s : components_)
    if (s.ptr == part) {
      ComponentRecord* r = s.record;
      if (!r->life) r->life = std::make_shared<LifeToken>();
      return r->life;
    }
  return life_;
}

GameObject* GameObject::Find(const std::string& childName) const {
  for (GameObject* c : children_)
    if (c->name == childName) return c;
  for (GameObject* c : children_)
    if (GameObject* f = c->Find(childName)) return f;
  return nullptr;
}

// -------------------------------------------------------------------- Scene --
Scene::Scene() {
  HierarchyChanged();
  ActivationChanged();
  if (!gCurrent) gCurrent = this;
}

Scene::~Scene() {
  // Components first (they may look at their objects), newest last.
  for (ComponentRecord* r : records_) {
    if (r->life) r->life->alive = false;
    if (r->deleter && r->ptr) r->deleter(r->ptr);
  }
  for (ComponentRecord* r : records_) FreeRecord(r);
  records_.clear();
  for (GameObject* o : objects_) o->life_->alive = false;
  for (GameObject* o : objects_) FreeObject(o);
  objects_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Scene& Scene::Current() { return *gCurrent; }
bool Scene::HasCurrent() { return gCurrent != nullptr; }
void Scene::MakeCurrent() { gCurrent = this; }

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  GameObject* o = objectPool_.New<GameObject>();
  o->name = name;
  o->scene_ = this;
  o->serial_ = nextSerial_++;
  o->transform.owner_ = o;
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  if (parent) o->layer = parent->layer;
  objects_.push_back(o);
  ++objectCount_;
  HierarchyChanged();
  return o;
}

GameObject* Scene::CreateTemplate(const std::string& name, GameObject* parent,
                                  std::function<void(GameObject*)> build) {
  auto prefab = std::make_shared<std::function<GameObject*(GameObject*)>>();
  // The copy function holds itself through a weak link only, so no cycle leaks.
  std::weak_ptr<std::function<GameObject*(GameObject*)>> weak = prefab;
  GameObject* o = CreateObject(name, parent);
  o->prefab_ = [prefab](GameObject* pp) { return (*prefab)(pp); };
  *prefab = [this, name, build, weak](GameObject* p) {
    GameObject* c = CreateObject(name, p);
    if (auto self = weak.lock()) c->prefab_ = [self](GameObject* pp) { return (*self)(pp); };
    build(c);
    return c;
  };
  build(o);
  return o;
}

GameObject* Scene::Clone(GameObject* tmpl, GameObject* parent) {
  if (!tmpl || !tmpl->prefab_) return nullptr;
  GameObject* c = tmpl->prefab_(parent);
  c->name = tmpl->name;
  c->layer = tmpl->layer;
  c->transform.localPosition = tmpl->transform.localPosition;
  c->transform.localRotation = tmpl->transform.localRotation;
  c->transform.localScale = tmpl->transform.localScale;
  c->SetActive(tmpl->activeSelf_);
  return c;
}

GameObject* Scene::FindObject(const std::string& name) const {
  for (GameObject* r : roots_) {
    if (r->name == name) return r;
    if (GameObject* f = r->Find(name)) return f;
  }
  return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    fn(*o);
    for (GameObject* c : o->children_) walk(c);
  };
  for (GameObject* r : roots_) walk(r);
}

GameObject& Scene::GoneOwner() {
  static GameObject& gone = []() -> GameObject& {
    auto* o = new GameObject();  // never freed: passes of any scene may read it until the end
    o->activeSelf_ = false;
    o->activeInHierarchy_ = false;
    return *o;
  }();
  return gone;
}

Scene::TypeInfo& Scene::Type(ComponentTypeId id) {
  if (id >= types_.size()) types_.resize(id + 1);
  if (!types_[id]) types_[id] = std::make_unique<TypeInfo>();
  return *types_[id];
}

const std::function<void(void*)>& Scene::HookFor(const HookSet& h, HookMoment m) {
  switch (m) {
    case HookMoment::FixedStep: return h.fixedStep;
    case HookMoment::Update: return h.update;
    case HookMoment::IK: return h.ik;
    case HookMoment::Late: break;
  }
  return h.late;
}

void* Scene::AddComponentRaw(GameObject* obj, ComponentTypeId t, void* ptr, void (*deleter)(void*)) {
  TypeInfo& type = Type(t);
  ComponentRecord* r = type.recordPool.New<ComponentRecord>();
  r->serial = nextSerial_++;
  r->owner = obj;
  r->ptr = ptr;
  r->type = t;
  r->deleter = deleter;
  r->hooks = &type.hooks;
  obj->components_.push_back({t, ptr, r});
  byPointer_[ptr] = r;
  records_.push_back(r);
  type.records.push_back(r);
  type.parts.push_back({obj, ptr});
  // The newest component comes last in creation order: appending keeps the
  // hook lists in order. A stale list is rebuilt whole before the next pass.
  if (!hookListsDirty_)
    for (int m = 0; m < kHookMomentCount; ++m)
      if (HookFor(type.hooks, static_cast<HookMoment>(m))) hookLists_[m].Add(r, static_cast<HookMoment>(m));
  unstarted_.push_back(r);
  startsDirty_ = true;
  HierarchyChanged();
  return ptr;
}

void Scene::RebuildHookLists() {
  hookListsDirty_ = false;
  for (int m = 0; m < kHookMomentCount; ++m) {
    HookList& list = hookLists_[m];
    list.entries.clear();
    for (ComponentRecord* r : records_)
      if (!r->dead && HookFor(*r->hooks, static_cast<HookMoment>(m))) list.Add(r, static_cast<HookMoment>(m));
  }
}

GameObject* Scene::OwnerOf(const void* component) const {
  auto it = byPointer_.find(component);
  return it == byPointer_.end() || it->second->dead ? nullptr : it->second->owner;
}

LifeHandle Scene::LifeOf(const void* component) {
  auto it = byPointer_.find(component);
  if (it == byPointer_.end() || it->second->dead) return nullptr;
  ComponentRecord* r = it->second;
  if (!r->life) r->life = std::make_shared<LifeToken>();
  if (r->owner->destroyed()) r->life->alive = false;
  return r->life;
}

void Scene::RunStarts() {
  // New components get their enable hook and then their start hook before any
  // other hook, once their object is active. Index loop: hooks may add more.
  // Nothing can start until a component is added or an object turns active.
  if (!startsDirty_) return;
  startsDirty_ = false;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    ComponentRecord* r = unstarted_[i];
    if (r->dead || r->started || !r->owner->activeInHierarchy_) continue;
    r->started = true;
    SetRunnable(r);
    if (!r->enabledNotified) {
      r->enabledNotified = true;
      if (r->hooks->enable) r->hooks->enable(r->ptr);
    }
    if (r->hooks->start && !r->dead) r->hooks->start(r->ptr);
  }
  unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                  [](const ComponentRecord* r) { return r->started || r->dead; }),
                   unstarted_.end());
}

void Scene::SetRunnable(const ComponentRecord* r) {
  // A stale list is made again from the records before the next pass.
  if (hookListsDirty_) return;
  // Every list is in creation order, and serials grow with it.
  for (HookList& list : hookLists_) {
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), r->serial,
                               [](const HookEntry& e, uint64_t serial) { return e.record->serial < serial; });
    if (it != list.entries.end() && it->record == r) it->runnable = r->started && !r->dead;
  }
}

void Scene::RunHooks(HookMoment m) {
  if (hookListsDirty_) RebuildHookLists();
  const std::vector<HookEntry>& list = hookLists_[static_cast<int>(m)].entries;
  const size_t n = list.size();  // components made during this pass run next time
  auto visit = [&list](size_t i) {
    // Read before the call: a hook may add to the list.
    const HookEntry& e = list[i];
    if (!e.runnable || !e.owner->activeInHierarchy_) return;
    void* ptr = e.ptr;
    const std::function<void(void*)>& hook = *e.hook;
    if (hook) hook(ptr);
  };
  // The entries lie side by side; their objects and components wherever
  // they were allocated: ask for the ones a few entries on meanwhile, and
  // visit the last few, which have none ahead, in a loop of their own.
  size_t i = 0;
  for (; i + kPassAhead < n; ++i) {
    PrefetchParts(list[i + kPassAhead].owner, list[i + kPassAhead].ptr);
    visit(i);
  }
  for (; i < n; ++i) visit(i);
}

void Scene::SendTriggerEnter(GameObject& obj, Collider& other) {
  if (obj.destroyed() || !obj.activeInHierarchy_) return;
  auto slots = obj.components_;  // a hook may add components
  for (const auto& s : slots) {
    ComponentRecord* r = s.record;
    if (r->dead || !r->started || !r->hooks->triggerEnter) continue;
    r->hooks->triggerEnter(r->ptr, other);
    if (obj.destroyed() || !obj.activeInHierarchy_) return;
  }
}

void Scene::NotifyActiveChange(GameObject* obj, bool nowActive) {
  if (nowActive) startsDirty_ = true;
  NotifyActiveWalk(obj, nowActive);
}

void Scene::NotifyActiveWalk(GameObject* o, bool nowActive) {
  // Parent first, then children, each in component creation order; only
  // objects whose state follows the change.
  if (o->activeInHierarchy_ != nowActive) return;
  // By index: a hook may add a component (it has not started, so it is
  // skipped here as the copy of the list used to skip it).
  for (size_t i = 0; i < o->components_.size(); ++i) {
    ComponentRecord* r = o->components_[i].record;
    if (r->dead) continue;
    if (nowActive) {
      if (!r->started) continue;  // RunStarts enables it first
      if (!r->enabledNotified) {
        r->enabledNotified = true;
        if (r->hooks->enable) r->hooks->enable(r->ptr);
      }
    } else if (r->enabledNotified) {
      r->enabledNotified = false;
      if (r->hooks->disable) r->hooks->disable(r->ptr);
    }
  }
  if (o->children_.empty()) return;
  for (GameObject* c : std::vector<GameObject*>(o->children_)) NotifyActiveWalk(c, nowActive);
}

void Scene::Destroy(GameObject* obj) {
  if (obj && !obj->destroyed()) {
    pendingDestroy_.push_back(obj);
    obj->destroyPending_ = true;
  }
}

void Scene::Destroy(GameObject* obj, float gameSeconds) {
  if (obj && !obj->destroyed()) timedDestroy_.push_back({gameTimeNow + gameSeconds, obj->ObjectRef()});
}

bool Scene::ComponentDestroyPending(const void* component) const {
  auto it = byPointer_.find(component);
  if (it == byPointer_.end()) return false;
  return RecordDestroyPending(*it->second);
}

void Scene::DestroyComponentRaw(const void* component) {
  auto it = byPointer_.find(component);
  if (it == byPointer_.end() || it->second->dead) return;
  pendingComponentDestroy_.push_back(it->second);
  it->second->destroyPending = true;
}

void Scene::Detach(GameObject* obj) {
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), obj), list.end());
  obj->parent_ = nullptr;
  HierarchyChanged();
}

void Scene::FreeObject(GameObject* o) { objectPool_.Delete(o); }

void Scene::FreeRecord(ComponentRecord* r) { types_[r->type]->recordPool.Delete(r); }

void Scene::RemoveComponentNow(ComponentRecord* r) {
  if (r->dead) return;
  if (r->enabledNotified && r->hooks->disable) r->hooks->disable(r->ptr);
  r->enabledNotified = false;
  if (r->hooks->destroy) r->hooks->destroy(r->ptr);
  r->dead = true;
  SetRunnable(r);
  {
    // Its parts follow; the records of a type are in creation order.
    TypeInfo& type = *types_[r->type];
    auto it = std::lower_bound(type.records.begin(), type.records.end(), r->serial,
                               [](const ComponentRecord* e, uint64_t serial) { return e->serial < serial; });
    if (it != type.records.end() && *it == r) type.parts[static_cast<size_t>(it - type.records.begin())] = {&GoneOwner(), nullptr};
  }
  if (r->life) r->life->alive = false;  // before the memory goes: no reference reads it
  byPointer_.erase(r->ptr);
  auto& comps = r->owner->components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [r](const auto& s) { return s.record == r; }), comps.end());
  if (r->deleter) r->deleter(r->ptr);
  r->ptr = nullptr;
  recordsDirty_ = true;
  HierarchyChanged();
}

void Scene::DestroyNow(GameObject* obj) {
  if (obj->destroyed()) return;
  obj->life_->alive = false;
  // The references to its components end with the object's.
  for (const auto& s : obj->components_)
    if (s.record->life) s.record->life->alive = false;
  for (GameObject* c : std::vector<GameObject*>(obj->children_)) DestroyNow(c);
  for (const auto& s : std::vector<GameObject::ComponentSlot>(obj->components_)) RemoveComponentNow(s.record);
  Detach(obj);
  --objectCount_;
}

void Scene::ProcessDestroys(double gameTime) {
  gameTimeNow = gameTime;
  for (size_t i = 0; i < timedDestroy_.size();) {
    if (!timedDestroy_[i].obj) {
      timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
    } else if (timedDestroy_[i].due <= gameTime + 1e-9) {
      pendingDestroy_.push_back(timedDestroy_[i].obj.Get());
      pendingDestroy_.back()->destroyPending_ = true;
      timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
  // A destroy hook may ask for more destroys: drain until quiet.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (ComponentRecord* r : comps) RemoveComponentNow(r);
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    destroyingBatch_ = true;  // the later ones still wait while the hooks of the earlier ones run
    for (GameObject* o : objs) DestroyNow(o);
    destroyingBatch_ = false;
  }
  size_t keptObjects = 0;
  for (GameObject* o : objects_) {
    if (o->destroyed())
      FreeObject(o);
    else
      objects_[keptObjects++] = o;
  }
  objects_.resize(keptObjects);
  if (recordsDirty_) {
    // The lists that only point at records first, while the records still exist.
    auto dead = [](const ComponentRecord* r) { return r->dead; };
    auto prune = [&](std::vector<ComponentRecord*>& list) {
      list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    };
    // A list of records and the one of their parts beside it, in step.
    auto pruneBoth = [](std::vector<ComponentRecord*>& records, std::vector<Parts>& parts) {
      size_t kept = 0;
      for (size_t i = 0; i < records.size(); ++i)
        if (!records[i]->dead) {
          records[kept] = records[i];
          parts[kept] = parts[i];
          ++kept;
        }
      records.resize(kept);
      parts.resize(kept);
    };
    for (auto& t : types_)
      if (t) pruneBoth(t->records, t->parts);
    for (HookList& list : hookLists_)
      list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                        [](const HookEntry& e) { return e.record->dead; }),
                         list.entries.end());
    prune(unstarted_);
    size_t kept = 0;
    for (ComponentRecord* r : records_) {
      if (r->dead)
        FreeRecord(r);
      else
        records_[kept++] = r;
    }
    records_.resize(kept);
    recordsDirty_ = false;
  }
}

// ------------------------------------------------------------ free helpers --
GameObject* Instantiate(GameObject* tmpl, GameObject* parent) { return Scene::Current().Clone(tmpl, parent); }
void Destroy(GameObject* obj) {
  if (obj) obj->scene().Destroy(obj);
}
void Destroy(GameObject* obj, float gameSeconds) {
  if (obj) obj->scene().Destroy(obj, gameSeconds);
}
GameObject* ObjectOf(const void* component) {
  return Scene::HasCurrent() ? Scene::Current().OwnerOf(component) : nullptr;
}

}  // namespace pel
