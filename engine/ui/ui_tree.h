// UiTree: one pass over the screen canvases that lays them out and lists every
// active element in draw order — canvases by sort order (creation order among
// equals), then depth first in sibling order, so a parent comes before its
// children and an earlier sibling before a later one. The last element that
// contains a point is the topmost there. Drawing, taps and the runner's view
// of the buttons all read this list.
//
// The list and each element's components are kept between builds and made
// again only when the scene's hierarchy or an activation changes (or a
// canvas's sort order). A build then lays out only the elements whose own
// rectangle, transform or group settings changed, or whose parent's
// rectangle did; the layout of a vertical stack always runs, since its rows
// decide it.
// Fields are public and written directly, so the check compares what each
// element's place is made of with what it was at the last layout, bit for
// bit, in one pass over a compact array. A label's rectangle is set when its
// element is laid out.
//
// A build does the part of the layout that the scene sees at once: the
// rect transforms' sync, the stacks, the labels' sizes and each element's
// own rectangle and local matrix. What follows from them down the tree (the
// screen matrix, bounds, clip, alpha and tap switches) is internal, and is
// worked out when the elements are next read, from what the builds since
// then captured: a widget that moves every frame costs its children nothing
// until someone looks at them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_rect.h"

namespace pel {

class Button;
class Canvas;
class CanvasGroup;
class Image;
class Label;
class RectMask;
class RectTransform;
class ScrollRect;
class VerticalLayout;

struct UiElement {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;  // null for an object without one (it holds no area)
  int parent = -1;                // index of the parent's element; -1 at a canvas root
  UiRect local;                   // own rectangle in own units, the pivot at the origin
  Mat4 world;                     // own units to screen pixels
  UiRect bounds;                  // the rectangle's axis-aligned bounds, pixels
  float alpha = 1;                // product of the canvas groups down to here
  bool interactable = true;       // no group above forbids taps
  bool blocksRaycasts = true;     // no group above lets taps through
  bool clipped = false;
  UiRect clip;                    // pixels, when clipped
  Image* image = nullptr;
  Button* button = nullptr;
  Label* label = nullptr;
  ScrollRect* scroll = nullptr;

  // The point in own units; false when the element has no area to hit.
  bool ToLocal(Vec2 screen, Vec2& out) const;
  // Inside the rectangle and the clip.
  bool Contains(Vec2 screen) const;
  // Takes taps at all: an enabled raycast-target image or a button.
  bool IsRaycastTarget() const;
};

class UiTree {
 public:
  void Build(Scene& scene, Vec2 screenPixels);

  const std::vector<UiElement>& elements() const {
    Follow();
    return elements_;
  }
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  Vec2 screen() const { return screen_; }

  // The topmost raycast target under the point, or -1.
  int HitTarget(Vec2 screen) const;
  // The nearest element at or above i that has a button (a scroll view), or -1.
  int ButtonOf(int i) const;
  int ScrollOf(int i) const;
  // The part of the element's bounds that shows: inside the screen and the clip.
  UiRect VisibleBounds(int i) const;
  int IndexOf(const GameObject* object) const;
  // The scroll views among the elements, in element order.
  const std::vector<ScrollRect*>& scrolls() const { return scrolls_; }

 private:
  // What an element's place is made of, besides its parent's place: it is
  // laid out again when any of it changes. The rectangle's five pairs and
  // the transform's three values lie as they do in their components, each
  // run starting on 16 bytes.
  struct alignas(16) Inputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float groupAlpha = 1;
    uint32_t flags = 0;  // group and mask switches, one bit each
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale;
  };
  // The components of one element, found once per structure.
  struct Node {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    VerticalLayout* layout = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    int parent = -1;
    // Since the elements were last read: laid out again, so its place is to
    // be worked out; and its rectangle or mask switch changed, so its
    // children's places are too.
    bool selfPending = true;
    bool childrenPending = true;
    bool handsDown = false;  // in the latest follow: what the children take from it moved
  };
  // What the frame-to-frame check reads of one element, in an array of its
  // own beside the nodes, so that a refresh with nothing new walks one
  // compact run: the inputs as last laid out and where the current ones lie.
  struct alignas(16) Check {
    Inputs inputs;
    const char* localsAt = nullptr;  // the transform's local values
    const char* rectAt = nullptr;    // the rectangle's pairs; with no rect transform, inputs' own
    int parentSlot = 0;              // the parent's slot in changed_ (element + 1); 0 at a canvas root
    bool special = false;            // a stack, a group or a mask: checked in full
  };
  bool StructureStale(Scene& scene) const;
  void BuildStructure(Scene& scene);
  void AddSubtree(GameObject& object, int parent);
  static Inputs Read(const Node& n);
  // Points each check at its element's components, once the arrays stand.
  void AimChecks();
  // Whether any input differs from the one seen at the last layout, bit for
  // bit: the same NaN written again is no change, a zero that flips its sign
  // is. RunsMoved compares the two runs alone, enough for an element with
  // no stack, group or mask.
  static bool RunsMoved(const Check& c);
  static bool InputsMoved(const Node& n, const Check& c);
  // The sync, the layout, the rectangle and the local matrix of an element
  // whose own inputs or parent rectangle moved (or a stack, or every element
  // when force). One whose inputs and parent rectangle stand keeps its
  // rectangle and local matrix, and only follows its parent's place.
  [[gnu::noinline]] void Reshape(size_t i, bool force);  // kept out of the check's loop
  // Works out the places left pending by the builds since the last read.
  void Follow() const {
    if (followPending_) FollowAll();
  }
  void FollowAll() const;
  void FollowOne(size_t i) const;

  // The follow pass fills in elements_ and the nodes' follow switches when a
  // reader asks, so they change behind the readers' const.
  mutable std::vector<UiElement> elements_;
  std::vector<Mat4> localMatrices_;  // beside elements_: each one's own transform as last laid out
  mutable std::vector<Node> nodes_;  // beside elements_
  // Beside elements_, then kCheckAhead spare ones that compare nothing: the
  // check asks for the components a few elements on without a bound test.
  std::vector<Check> checks_;
  static constexpr size_t kCheckAhead = 4;
  // Per element, one slot on: its own rectangle came out different in the
  // latest build. Slot 0 stands for the nothing above a canvas root.
  std::vector<unsigned char> changed_;
  mutable bool followPending_ = false;
  std::vector<Canvas*> canvases_;
  std::vector<int> canvasOrders_;     // sort orders when the structure was made
  std::vector<size_t> canvasRoots_;   // element index of each canvas's root
  std::vector<ScrollRect*> scrolls_;  // in element order
  Vec2 screen_;
  uint64_t hierarchyVersion_ = 0, activationVersion_ = 0;
  const Scene* builtFor_ = nullptr;
};

}  // namespace pel
