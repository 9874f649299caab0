#include "engine/scene/scene.h"

#include <algorithm>

namespace pel {

namespace {
Scene* gCurrent = nullptr;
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
  list.erase(it);
  i = std::clamp(i, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + i, owner_);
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

Mat4 Transform::LocalToWorld() const {
  Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  return owner_->parent_ ? owner_->parent_->transform.LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  return owner_->parent_ ? owner_->parent_->transform.TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = owner_->parent_ ? owner_->parent_->transform.InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  return owner_->parent_ ? owner_->parent_->transform.rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
  localRotation = owner_->parent_ ? Normalize(owner_->parent_->transform.rotation().Inverse() * world) : world;
}

Vec3 Transform::lossyScale() const {
  return owner_->parent_ ? Scale(owner_->parent_->transform.lossyScale(), localScale) : localScale;
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(LookRotation(target - position(), up)); }

// --------------------------------------------------------------- GameObject --
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool was = activeInHierarchy_;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (was != activeInHierarchy_) scene_->NotifyActiveChange(this, activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (GameObject* c : children_) c->RefreshActive(activeInHierarchy_);
}

void* GameObject::FindComponent(std::type_index t) const {
  for (const ComponentSlot& s : components_)
    if (s.type == t && !s.record->dead) return s.ptr;
  return nullptr;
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
  if (!gCurrent) gCurrent = this;
}

Scene::~Scene() {
  // Components first (they may look at their objects), newest last.
  for (auto& r : records_)
    if (r->deleter) r->deleter(r->ptr);
  records_.clear();
  for (auto& o : objects_) o->life_->alive = false;
  if (gCurrent == this) gCurrent = nullptr;
}

Scene& Scene::Current() { return *gCurrent; }
bool Scene::HasCurrent() { return gCurrent != nullptr; }
void Scene::MakeCurrent() { gCurrent = this; }

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>();
  GameObject* o = obj.get();
  o->name = name;
  o->scene_ = this;
  o->serial_ = nextSerial_++;
  o->transform.owner_ = o;
  o->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(o);
  o->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
  if (parent) o->layer = parent->layer;
  objects_.push_back(std::move(obj));
  ++objectCount_;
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

void* Scene::AddComponentRaw(GameObject* obj, std::type_index t, void* ptr, std::function<void(void*)> deleter) {
  auto rec = std::make_unique<ComponentRecord>();
  rec->serial = nextSerial_++;
  rec->owner = obj;
  rec->ptr = ptr;
  rec->type = t;
  rec->deleter = std::move(deleter);
  rec->hooks = &hooks_[t];
  obj->components_.push_back({t, ptr, rec.get()});
  byPointer_[ptr] = rec.get();
  records_.push_back(std::move(rec));
  return ptr;
}

GameObject* Scene::OwnerOf(const void* component) const {
  auto it = byPointer_.find(component);
  return it == byPointer_.end() || it->second->dead ? nullptr : it->second->owner;
}

void Scene::RunStarts() {
  // New components get their enable hook and then their start hook before any
  // other hook, once their object is active. Index loop: hooks may add more.
  for (size_t i = 0; i < records_.size(); ++i) {
    ComponentRecord* r = records_[i].get();
    if (r->dead || r->started || !r->owner->activeInHierarchy_) continue;
    r->started = true;
    if (!r->enabledNotified) {
      r->enabledNotified = true;
      if (r->hooks->enable) r->hooks->enable(r->ptr);
    }
    if (r->hooks->start && !r->dead) r->hooks->start(r->ptr);
  }
}

void Scene::RunHooks(HookMoment m) {
  size_t n = records_.size();  // components made during this pass run next time
  for (size_t i = 0; i < n; ++i) {
    ComponentRecord* r = records_[i].get();
    if (r->dead || !r->started || !r->owner->activeInHierarchy_) continue;
    const HookSet& h = *r->hooks;
    const std::function<void(void*)>* f = nullptr;
    switch (m) {
      case HookMoment::FixedStep: f = &h.fixedStep; break;
      case HookMoment::Update: f = &h.update; break;
      case HookMoment::IK: f = &h.ik; break;
      case HookMoment::Late: f = &h.late; break;
    }
    if (*f) (*f)(r->ptr);
  }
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
  // Parent first, then children, each in component creation order; only
  // objects whose state follows the change.
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (o->activeInHierarchy_ != nowActive) return;
    for (const auto& s : std::vector<GameObject::ComponentSlot>(o->components_)) {
      ComponentRecord* r = s.record;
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
    for (GameObject* c : std::vector<GameObject*>(o->children_)) walk(c);
  };
  walk(obj);
}

void Scene::Destroy(GameObject* obj) {
  if (obj && !obj->destroyed()) pendingDestroy_.push_back(obj);
}

void Scene::Destroy(GameObject* obj, float gameSeconds) {
  if (obj && !obj->destroyed()) timedDestroy_.push_back({gameTimeNow + gameSeconds, obj->ObjectRef()});
}

bool Scene::ObjectDestroyPending(const GameObject* obj) const {
  for (const GameObject* o = obj; o; o = o->parent_)
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), o) != pendingDestroy_.end()) return true;
  return false;
}

bool Scene::ComponentDestroyPending(const void* component) const {
  auto it = byPointer_.find(component);
  if (it == byPointer_.end()) return false;
  const ComponentRecord* r = it->second;
  if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), r) != pendingComponentDestroy_.end())
    return true;
  return ObjectDestroyPending(r->owner);
}

void Scene::Detach(GameObject* obj) {
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), obj), list.end());
  obj->parent_ = nullptr;
}

void Scene::RemoveComponentNow(ComponentRecord* r) {
  if (r->dead) return;
  if (r->enabledNotified && r->hooks->disable) r->hooks->disable(r->ptr);
  r->enabledNotified = false;
  if (r->hooks->destroy) r->hooks->destroy(r->ptr);
  r->dead = true;
  byPointer_.erase(r->ptr);
  auto& comps = r->owner->components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [r](const auto& s) { return s.record == r; }), comps.end());
  if (r->deleter) r->deleter(r->ptr);
  r->ptr = nullptr;
  recordsDirty_ = true;
}

void Scene::DestroyNow(GameObject* obj) {
  if (obj->destroyed()) return;
  obj->life_->alive = false;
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
    for (GameObject* o : objs) DestroyNow(o);
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed(); }),
                 objects_.end());
  if (recordsDirty_) {
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](const auto& r) { return r->dead; }),
                   records_.end());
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
