#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/lanes.h"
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

namespace {
bool SameRect(const UiRect& a, const UiRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// Everything an element hands down to its children.
bool SamePlace(const UiElement& a, const UiElement& b) {
  for (int k = 0; k < 16; ++k)
    if (a.world.m[k] != b.world.m[k]) return false;
  return SameRect(a.local, b.local) && SameRect(a.bounds, b.bounds) && a.alpha == b.alpha &&
         a.interactable == b.interactable && a.blocksRaycasts == b.blocksRaycasts && a.clipped == b.clipped &&
         SameRect(a.clip, b.clip);
}
}  // namespace

namespace {
constexpr uint32_t kGroupInteractable = 1, kGroupBlocks = 2, kGroupIgnoresParents = 4, kMaskEnabled = 8;
}  // namespace

namespace {
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
uint32_t GroupFlags(const CanvasGroup& g) {
  return (g.interactable ? kGroupInteractable : 0u) | (g.blocksRaycasts ? kGroupBlocks : 0u) |
         (g.ignoreParentGroups ? kGroupIgnoresParents : 0u);
}
}  // namespace

UiTree::Inputs UiTree::Read(const Node& n) {
  Inputs in;
  if (const RectTransform* r = n.rect) {
    in.anchorMin = r->anchorMin;
    in.anchorMax = r->anchorMax;
    in.pivot = r->pivot;
    in.anchoredPosition = r->anchoredPosition;
    in.sizeDelta = r->sizeDelta;
  }
  const Transform& t = n.object->transform;
  in.localPosition = t.localPosition;
  in.localRotation = t.localRotation;
  in.localScale = t.localScale;
  if (const CanvasGroup* g = n.group) {
    in.groupAlpha = g->alpha;
    in.flags = GroupFlags(*g);
  }
  if (n.mask && n.mask->enabled) in.flags |= kMaskEnabled;
  return in;
}

// The check reads the rectangle's five pairs and the transform's position,
// rotation and scale as one run each, as the inputs keep them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(RectTransform, sizeDelta) + sizeof(Vec2) - offsetof(RectTransform, anchorMin) == 40 &&
                  offsetof(Transform, localScale) + sizeof(Vec3) - offsetof(Transform, localPosition) == 40,
              "the fields compared as one run lie side by side");
#pragma GCC diagnostic pop

inline bool UiTree::RunsMoved(const Check& c) {
  static_assert(offsetof(Inputs, sizeDelta) + sizeof(Vec2) - offsetof(Inputs, anchorMin) == 40 &&
                    offsetof(Inputs, localScale) + sizeof(Vec3) - offsetof(Inputs, localPosition) == 40 &&
                    offsetof(Inputs, anchorMin) % 16 == 0 && offsetof(Inputs, localPosition) % 16 == 0 &&
                    offsetof(Check, inputs) == 0,
                "the inputs keep each run side by side, on 16-byte boundaries");
  // Both runs compared, with no early exit: most frames change nothing, and
  // a branch per field would cost more than the reads.
  const char* kept = reinterpret_cast<const char*>(&c.inputs);
  const bool localsKept = lanes::SameRun<40>(c.localsAt, kept + offsetof(Inputs, localPosition));
  const bool rectKept = lanes::SameRun<40>(c.rectAt, kept + offsetof(Inputs, anchorMin));
  return !(localsKept && rectKept);
}

inline bool UiTree::InputsMoved(const Node& n, const Check& c) {
  if (RunsMoved(c)) return true;
  const Inputs& in = c.inputs;
  uint32_t flags = 0, alphaDiff = 0;
  if (const CanvasGroup* g = n.group) {
    alphaDiff = Bits(g->alpha) ^ Bits(in.groupAlpha);
    flags = GroupFlags(*g);
  }
  if (n.mask && n.mask->enabled) flags |= kMaskEnabled;
  return (alphaDiff | (flags ^ in.flags)) != 0;
}

bool UiTree::StructureStale(Scene& scene) const {
  if (builtFor_ != &scene || scene.hierarchyVersion() != hierarchyVersion_ ||
      scene.activationVersion() != activationVersion_)
    return true;
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i]->sortOrder != canvasOrders_[i]) return true;
  return false;
}

void UiTree::BuildStructure(Scene& scene) {
  elements_.clear();
  nodes_.clear();
  checks_.clear();
  localMatrices_.clear();
  canvases_.clear();
  canvasRoots_.clear();
  scrolls_.clear();
  for (Canvas* c : scene.All<Canvas>()) {
    GameObject* o = scene.OwnerOf(c);
    if (!o || !o->activeInHierarchy() || HasCanvasAbove(*o)) continue;
    c->BindOwner(o);
    canvases_.push_back(c);
  }
  std::stable_sort(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  canvasOrders_.clear();
  for (Canvas* c : canvases_) {
    canvasOrders_.push_back(c->sortOrder);
    // A canvas root gets its rectangle the first time it is applied.
    if (!RectOf(&c->gameObject())) c->Apply(screen_);
    canvasRoots_.push_back(elements_.size());
    AddSubtree(c->gameObject(), -1);
  }
  canvasRoots_.push_back(elements_.size());
  AimChecks();
  builtFor_ = &scene;
  hierarchyVersion_ = scene.hierarchyVersion();
  activationVersion_ = scene.activationVersion();
}

void UiTree::AddSubtree(GameObject& o, int parent) {
  UiElement e;
  Node n;
  e.object = &o;
  e.parent = parent;
  e.rect = RectOf(&o);
  n.object = &o;
  n.parent = parent;
  if (e.rect) {
    e.rect->BindOwner(&o);
    n.layout = o.GetComponent<VerticalLayout>();
  }
  n.rect = e.rect;
  n.group = o.GetComponent<CanvasGroup>();
  n.mask = o.GetComponent<RectMask>();
  e.image = o.GetComponent<Image>();
  e.button = o.GetComponent<Button>();
  e.label = o.GetComponent<Label>();
  e.scroll = o.GetComponent<ScrollRect>();
  if (e.scroll) {
    e.scroll->BindOwner(&o);
    scrolls_.push_back(e.scroll);
  }
  int me = static_cast<int>(elements_.size());
  elements_.push_back(e);
  nodes_.push_back(n);
  checks_.emplace_back();
  localMatrices_.emplace_back();
  for (GameObject* child : o.children())
    if (child->activeSelf() && !child->destroyed()) AddSubtree(*child, me);
}

void UiTree::AimChecks() {
  checks_.resize(nodes_.size() + kCheckAhead);  // the spare ones compare their own inputs
  for (size_t i = 0; i < checks_.size(); ++i) {
    Check& c = checks_[i];
    const char* own = reinterpret_cast<const char*>(&c.inputs);
    c.localsAt = own + offsetof(Inputs, localPosition);
    c.rectAt = own + offsetof(Inputs, anchorMin);
    if (i >= nodes_.size()) continue;
    const Node& n = nodes_[i];
    c.localsAt = reinterpret_cast<const char*>(&n.object->transform.localPosition);
    if (n.rect) c.rectAt = reinterpret_cast<const char*>(&n.rect->anchorMin);
    c.parentSlot = n.parent + 1;
    c.special = n.layout || n.group || n.mask;
  }
  changed_.assign(nodes_.size() + 1, 1);
  changed_[0] = 0;
}

void UiTree::Build(Scene& scene, Vec2 screenPixels) {
  screen_ = screenPixels;
  bool fresh = StructureStale(scene);
  if (fresh) BuildStructure(scene);
  for (size_t k = 0; k < canvases_.size(); ++k) {
    // A root left as the last application made it, for the same screen and
    // settings, would be written the same again.
    Canvas* c = canvases_[k];
    const size_t root = canvasRoots_[k];
    if (fresh || !c->AppliedFor(screenPixels) || InputsMoved(nodes_[root], checks_[root])) c->Apply(screenPixels);
    const size_t end = canvasRoots_[k + 1];
    if (fresh) {
      for (size_t i = root; i < end; ++i) Reshape(i, true);
      continue;
    }
    const Check* checks = checks_.data();  // a layout changes no structure
    unsigned char* changed = changed_.data();
    for (size_t i = root; i < end; ++i) {
      // The check reads each element's transform and rect transform,
      // wherever they were allocated: ask for the ones a few elements on
      // meanwhile (the spare checks at the end point at themselves).
      __builtin_prefetch(checks[i + kCheckAhead].localsAt);
      __builtin_prefetch(checks[i + kCheckAhead].rectAt);
      const Check& ch = checks[i];
      // A stack's rows decide its layout, so a stack always runs it again.
      if (changed[ch.parentSlot] || (ch.special ? nodes_[i].layout || InputsMoved(nodes_[i], ch) : RunsMoved(ch)))
        Reshape(i, false);
      else
        changed[i + 1] = 0;
    }
  }
}

void UiTree::Reshape(size_t i, bool force) {
  UiElement& e = elements_[i];
  Node& n = nodes_[i];
  GameObject& o = *e.object;
  const UiElement* up = e.parent >= 0 ? &elements_[static_cast<size_t>(e.parent)] : nullptr;
  const bool parentReshaped = changed_[static_cast<size_t>(e.parent + 1)] != 0;
  UiRect parentRect = up ? up->local : UiRect{};
  UiRect own = e.local;
  if (e.rect) {
    e.rect->Sync(parentRect);
    own = n.layout ? n.layout->Apply(o, *e.rect, parentRect) : e.rect->RectIn(parentRect);
  }
  // A stack comes here every build; when its rows left its own inputs as they
  // were, under the same parent rectangle, the rest would come out as it is.
  Check& ch = checks_[i];
  if (n.layout && !force && !parentReshaped && !InputsMoved(n, ch)) {
    changed_[i + 1] = 0;
    return;
  }
  const uint32_t maskBefore = ch.inputs.flags & kMaskEnabled;
  const UiRect localBefore = e.local;
  e.local = own;
  const Transform& t = o.transform;
  localMatrices_[i] = Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
  if (e.label && e.rect) e.label->SetRectSize(e.local.size());
  ch.inputs = Read(n);  // after the sync and the layout, which write some of it
  const bool rectChanged = force || !SameRect(localBefore, e.local);
  changed_[i + 1] = rectChanged;
  n.selfPending = true;
  if (rectChanged || maskBefore != (ch.inputs.flags & kMaskEnabled)) n.childrenPending = true;
  followPending_ = true;
}

void UiTree::FollowAll() const {
  followPending_ = false;
  Node* nodes = nodes_.data();
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes[i];
    if (n.selfPending || (n.parent >= 0 && nodes[n.parent].handsDown)) {
      FollowOne(i);
    } else {
      n.handsDown = false;
    }
  }
}

// Reads only what the builds captured (local rectangles and matrices, the
// group and mask settings as laid out), so a scene changed since the last
// build does not show through before the next one.
void UiTree::FollowOne(size_t i) const {
  UiElement& e = elements_[i];
  Node& n = nodes_[i];
  const UiElement* up = e.parent >= 0 ? &elements_[static_cast<size_t>(e.parent)] : nullptr;
  const UiElement before = e;
  const Mat4& local = localMatrices_[i];
  e.world = up ? up->world * local : Mat4() * local;
  e.bounds = ScreenBounds(e.world, e.local);

  float alpha = up ? up->alpha : 1.0f;
  bool interactable = up ? up->interactable : true;
  bool blocks = up ? up->blocksRaycasts : true;
  e.alpha = alpha;
  e.interactable = interactable;
  e.blocksRaycasts = blocks;
  if (n.group) {
    const Inputs& g = checks_[i].inputs;
    const bool ignoresParents = (g.flags & kGroupIgnoresParents) != 0;
    e.alpha = (ignoresParents ? 1.0f : alpha) * Clamp01(g.groupAlpha);
    e.interactable = (ignoresParents || interactable) && (g.flags & kGroupInteractable) != 0;
    e.blocksRaycasts = (ignoresParents || blocks) && (g.flags & kGroupBlocks) != 0;
  }
  // What the parent hands down: its clip, narrowed by its mask.
  e.clipped = up && up->clipped;
  e.clip = up ? up->clip : UiRect{};
  if (up && (checks_[static_cast<size_t>(e.parent)].inputs.flags & kMaskEnabled) && up->rect) {
    e.clip = up->clipped ? up->clip.Intersect(up->bounds) : up->bounds;
    e.clipped = true;
  }
  // The children follow only when what they take from here moved.
  n.handsDown = n.childrenPending || !SamePlace(before, e);
  n.selfPending = false;
  n.childrenPending = false;
}

int UiTree::HitTarget(Vec2 p) const {
  Follow();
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
  Follow();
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
