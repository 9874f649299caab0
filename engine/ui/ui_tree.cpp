#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout.h"

namespace pel {

namespace {

UiRect ScreenBounds(const Mat4& world, const UiRect& r) {
  Vec3 corners[4] = {world.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), world.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                     world.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}), world.MultiplyPoint3x4({r.xMax(), r.yMax(), 0})};
  Vec2 lo{corners[0].x, corners[0].y}, hi = lo;
  for (const Vec3& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return UiRect::FromMinMax(lo, hi);
}

bool HasCanvasAbove(const GameObject& o) {
  for (const GameObject* p = o.parentObject(); p; p = p->parentObject())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

}  // namespace

bool UiElement::ToLocal(Vec2 p, Vec2& out) const {
  // The rectangle lies in its own z = 0 plane; only the xy part of the map matters.
  float a = world.At(0, 0), b = world.At(0, 1), c = world.At(1, 0), d = world.At(1, 1);
  float det = a * d - b * c;
  if (!rect || std::fabs(det) < 1e-12f) return false;  // scaled to nothing
  float x = p.x - world.At(0, 3), y = p.y - world.At(1, 3);
  out = {(d * x - b * y) / det, (a * y - c * x) / det};
  return true;
}

bool UiElement::Contains(Vec2 p) const {
  if (clipped && !clip.Contains(p)) return false;
  Vec2 l;
  return ToLocal(p, l) && !local.Empty() && local.Contains(l);
}

bool UiElement::IsRaycastTarget() const {
  return button || (image && image->enabled && image->raycastTarget);
}

void UiTree::Build(Scene& scene, Vec2 screenPixels) {
  elements_.clear();
  canvases_.clear();
  screen_ = screenPixels;
  for (Canvas* c : scene.All<Canvas>()) {
    GameObject* o = scene.OwnerOf(c);
    if (!o || !o->activeInHierarchy() || HasCanvasAbove(*o)) continue;
    c->BindOwner(o);
    canvases_.push_back(c);
  }
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* c : canvases_) {
    c->Apply(screenPixels);
    Visit(c->gameObject(), Inherited{});
  }
}

void UiTree::Visit(GameObject& o, const Inherited& in) {
  UiElement e;
  e.object = &o;
  e.parent = in.parent;
  e.rect = RectOf(&o);
  if (e.rect) {
    e.rect->BindOwner(&o);
    e.rect->Sync(in.parentRect);
    if (auto* layout = o.GetComponent<VerticalLayout>())
      e.local = layout->Apply(o, *e.rect, in.parentRect);
    else
      e.local = e.rect->RectIn(in.parentRect);
  }
  const Transform& t = o.transform;
  e.world = in.parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
  e.bounds = ScreenBounds(e.world, e.local);

  e.alpha = in.alpha;
  e.interactable = in.interactable;
  e.blocksRaycasts = in.blocksRaycasts;
  if (auto* g = o.GetComponent<CanvasGroup>()) {
    e.alpha = (g->ignoreParentGroups ? 1.0f : in.alpha) * Clamp01(g->alpha);
    e.interactable = (g->ignoreParentGroups || in.interactable) && g->interactable;
    e.blocksRaycasts = (g->ignoreParentGroups || in.blocksRaycasts) && g->blocksRaycasts;
  }
  e.clipped = in.clipped;
  e.clip = in.clip;
  e.image = o.GetComponent<Image>();
  e.button = o.GetComponent<Button>();
  e.label = o.GetComponent<Label>();
  e.scroll = o.GetComponent<ScrollRect>();
  if (e.scroll) e.scroll->BindOwner(&o);
  if (e.label && e.rect) e.label->SetRectSize(e.local.size());

  Inherited down;
  down.parent = static_cast<int>(elements_.size());
  down.parentRect = e.local;
  down.parentWorld = e.world;
  down.alpha = e.alpha;
  down.interactable = e.interactable;
  down.blocksRaycasts = e.blocksRaycasts;
  down.clipped = e.clipped;
  down.clip = e.clip;
  auto* mask = o.GetComponent<RectMask>();
  if (mask && mask->enabled && e.rect) {
    down.clip = e.clipped ? e.clip.Intersect(e.bounds) : e.bounds;
    down.clipped = true;
  }
  elements_.push_back(e);
  // A copy: a child's layout does not change the children, but stay safe
  // against a list that moves under us.
  std::vector<GameObject*> children = o.children();
  for (GameObject* child : children)
    if (child->activeSelf() && !child->destroyed()) Visit(*child, down);
}

int UiTree::HitTarget(Vec2 p) const {
  for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
    const UiElement& e = elements_[i];
    if (e.blocksRaycasts && e.IsRaycastTarget() && e.Contains(p)) return i;
  }
  return -1;
}

int UiTree::ButtonOf(int i) const {
  for (; i >= 0; i = elements_[i].parent)
    if (elements_[i].button) return i;
  return -1;
}

int UiTree::ScrollOf(int i) const {
  for (; i >= 0; i = elements_[i].parent)
    if (elements_[i].scroll) return i;
  return -1;
}

UiRect UiTree::VisibleBounds(int i) const {
  const UiElement& e = elements_[i];
  UiRect r = e.bounds.Intersect({0, 0, screen_.x, screen_.y});
  return e.clipped ? r.Intersect(e.clip) : r;
}

int UiTree::IndexOf(const GameObject* object) const {
  for (size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i].object == object) return static_cast<int>(i);
  return -1;
}

}  // namespace pel
