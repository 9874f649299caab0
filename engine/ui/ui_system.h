// UiSystem: the screen canvases of a scene, their pointer input and what the
// headless runner sees of them.
//
// Front-ends report the pointer in screen pixels from the bottom left
// (PointerDown/Move/Up, Wheel); the events wait in a queue until the frame's
// tap phase (DispatchPointerEvents). A tap is a press and a release on the same
// button; the topmost raycast target under the pointer decides which button
// that is (itself or its nearest button above), so a covering panel takes the
// tap away and a disabled button swallows it. A press that moves further than
// dragThreshold inside a scroll view drags the view instead and taps nothing.
//
// Front-ends: window systems count from the top left and often in logical
// points, so convert to framebuffer pixels and flip y (y = height - y) before
// calling. One pointer only: a touch front-end passes its first touch. Wheel
// notches are positive away from the user (GLFW's y offset as it is; a
// browser's deltaY negated and divided by its line or page step).
//
// The runner's TapByName finds a button by its object name and presses and
// releases at its centre through the same path, so what covers or disables it
// on screen covers or disables it there too.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_draw_item.h"
#include "engine/ui/ui_tree.h"

namespace pel {

class Button;
class Loop;

class UiSystem {
 public:
  explicit UiSystem(Scene& scene);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;
  static UiSystem& Current();
  static bool HasCurrent();

  // Pixels; every canvas rescales at once.
  void SetScreenSize(Vec2 pixels);
  Vec2 screenSize() const { return screen_; }

  // Joins the loop: pointer dispatch in the tap phase, scrolling in the
  // per-frame engine update. Whatever those phases did before still runs
  // first. The system must outlive the loop's frames.
  void AttachTo(Loop& loop);

  // Pointer input, screen pixels from the bottom left; queued.
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  // Wheel notches, positive away from the user; goes to the scroll view
  // under the pointer's last position.
  void Wheel(float notches);
  void DispatchPointerEvents();
  // Scroll views glide and spring back; seconds of real time.
  void Update(float realSeconds);

  // Lays out every canvas for the screen and lists the elements.
  const UiTree& Refresh();

  // Taps the index-th visible button named name, in draw order, at once.
  // False when there is no such button (a covered or disabled one is found,
  // and takes no tap, as on screen).
  bool TapByName(const std::string& name, int index = 0);

  struct ButtonInfo {
    std::string name;
    bool enabled = false;  // would take a tap if nothing covered it
    std::string label;     // text of the first label at or under the button
    GameObject* object = nullptr;
    Vec2 center;           // pixels: where TapByName presses
    UiRect bounds;         // pixels from the bottom left: the part showing on screen
  };
  // Every visible button, in draw order: active, showing on screen (inside
  // any clip) and not fully transparent.
  std::vector<ButtonInfo> VisibleButtons();

  std::vector<UiDrawItem> DrawItems();

  // What a tap at the point reaches: the button, or null when nothing, a
  // cover or a disabled button is there.
  Button* ButtonAt(Vec2 p);
  // The topmost raycast target's object under the point, or null.
  GameObject* TopmostAt(Vec2 p);

  float dragThreshold = 10;  // pixels a press moves before it becomes a drag
  // The label the runner lists for a button; by default the text of the
  // first active Label at or under it.
  std::function<std::string(GameObject& button)> labelText;

 private:
  struct PointerEvent {
    enum class Kind { Down, Move, Up, Wheel } kind;
    Vec2 pos;
    float notches = 0;
  };
  struct Press {
    bool down = false;
    bool dragging = false;
    Vec2 start;
    Ref<GameObject> button;  // none: the press reached no enabled button
    Ref<GameObject> scroll;
  };
  void Handle(const PointerEvent& e);
  void OnDown(Vec2 p);
  void OnMove(Vec2 p);
  void OnUp(Vec2 p);
  void OnWheel(float notches);
  // The element index of the enabled button a tap at p reaches, or -1.
  int ReachedButton(Vec2 p);
  bool Visible(int element) const;
  std::string LabelOf(GameObject& button) const;

  Scene& scene_;
  Vec2 screen_{1280, 720};
  UiTree tree_;
  std::vector<PointerEvent> queue_;
  Press press_;
  Vec2 pointer_;
};

}  // namespace pel
