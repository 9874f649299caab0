/*
 * Turns queued pointer events into button clicks, list drags and wheel scrolling, using a layout
 * tree that is refreshed on demand. OnDown fills press_, OnMove may turn it into a drag, and OnUp
 * consumes it. Element indices hold only until the next Refresh, so what must outlast one event is
 * kept in press_ as object references.
 */
#include "engine/ui/ui_system.h"

#include "engine/loop/loop.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"

namespace pel {

namespace {
UiSystem* gUi = nullptr;
}

UiSystem::UiSystem(Scene& scene) : scene_(scene) { gUi = this; }
UiSystem::~UiSystem() {
  // A system built later may have taken over as current, and destroying an older one must not
  // unset it.
  if (gUi == this) gUi = nullptr;
}
// Dereferences without a check, so ask HasCurrent first when no system may exist.
UiSystem& UiSystem::Current() { return *gUi; }
bool UiSystem::HasCurrent() { return gUi != nullptr; }

void UiSystem::SetScreenSize(Vec2 pixels) {
  screen_ = {std::max(pixels.x, 0.0f), std::max(pixels.y, 0.0f)};
  Refresh();
}

void UiSystem::AttachTo(Loop& loop) {
  // The old callback is copied so that the new one can call it. Each attachment adds another link,
  // so attaching twice to one loop would tick the scroll views twice a frame.
  auto taps = loop.dispatchTaps;
  loop.dispatchTaps = [this, taps] {
    if (taps) taps();
    DispatchPointerEvents();
  };
  auto engine = loop.updateEngine;
  loop.updateEngine = [this, engine](float gameSeconds, float realSeconds) {
    if (engine) engine(gameSeconds, realSeconds);
    Update(realSeconds);
  };
}

const UiTree& UiSystem::Refresh() {
  tree_.Build(scene_, screen_);
  return tree_;
}

// ------------------------------------------------------------ pointer queue --
void UiSystem::PointerDown(Vec2 p) { queue_.push_back({PointerEvent::Kind::Down, p}); }
void UiSystem::PointerUp(Vec2 p) { queue_.push_back({PointerEvent::Kind::Up, p}); }
void UiSystem::Wheel(float notches) { queue_.push_back({PointerEvent::Kind::Wheel, {}, notches}); }
// Down, Move, Move, Up queues three events. Moves on either side of a press or release stay
// separate, which keeps drag order intact.
void UiSystem::PointerMove(Vec2 p) {
  // Only the last of a run of moves matters: a frame sees one position.
  if (!queue_.empty() && queue_.back().kind == PointerEvent::Kind::Move)
    queue_.back().pos = p;
  else
    queue_.push_back({PointerEvent::Kind::Move, p});
}

void UiSystem::DispatchPointerEvents() {
  // One at a time from the front: a tap handler may queue more, or dispatch
  // (a synthetic tap) while this loop runs.
  while (!queue_.empty()) {
    // Copied and removed before handling: a handler that queues events can reallocate the vector,
    // and a nested dispatch would otherwise handle this event again.
    PointerEvent e = queue_.front();
    queue_.erase(queue_.begin());
    Handle(e);
  }
}

void UiSystem::Handle(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down: OnDown(e.pos); break;
    case PointerEvent::Kind::Move: OnMove(e.pos); break;
    case PointerEvent::Kind::Up: OnUp(e.pos); break;
    case PointerEvent::Kind::Wheel: OnWheel(e.notches); break;
  }
}

// Works on the tree as it stands, so callers refresh first. A disabled button gives -1 without a
// search for another one further up.
int UiSystem::ReachedButton(Vec2 p) {
  int hit = tree_.HitTarget(p);
  int b = hit < 0 ? -1 : tree_.ButtonOf(hit);
  if (b < 0) return -1;
  const UiElement& e = tree_.elements()[b];
  return e.interactable && e.button->IsInteractable() ? b : -1;
}

void UiSystem::OnDown(Vec2 p) {
  Refresh();
  pointer_ = p;
  press_ = Press{};
  press_.down = true;
  press_.start = p;
  int b = ReachedButton(p);
  if (b >= 0) press_.button = tree_.elements()[b].object->ObjectRef();
  int hit = tree_.HitTarget(p);
  // Searched from the hit target, independently of the button, so a press on a button inside a
  // list remembers both and later movement decides between them.
  int s = hit < 0 ? -1 : tree_.ScrollOf(hit);
  if (s >= 0) {
    const UiElement& e = tree_.elements()[s];
    e.scroll->StopMovement();  // a press catches a gliding list
    press_.scroll = e.object->ObjectRef();
  }
}

void UiSystem::OnMove(Vec2 p) {
  pointer_ = p;
  if (!press_.down) return;
  GameObject* so = press_.scroll.Get();
  ScrollRect* scroll = so ? so->GetComponent<ScrollRect>() : nullptr;
  if (!scroll) return;
  // Straight-line distance from the press, not path length. At the default of 10, a move of
  // exactly 10 pixels is still a tap.
  if (!press_.dragging && (p - press_.start).Magnitude() > dragThreshold) {
    press_.dragging = true;
    press_.button.Reset();  // a drag is not a tap
    scroll->BeginDrag(press_.start);
  }
  if (press_.dragging) scroll->Drag(p);
}

void UiSystem::OnUp(Vec2 p) {
  pointer_ = p;
  if (!press_.down) return;
  // Cleared before anything is called, because a click handler may dispatch a synthetic tap that
  // needs press_ for itself.
  Press was = press_;
  press_ = Press{};
  if (was.dragging) {
    if (GameObject* so = was.scroll.Get())
      if (auto* scroll = so->GetComponent<ScrollRect>()) {
        scroll->Drag(p);
        scroll->EndDrag();
      }
    return;
  }
  GameObject* pressed = was.button.Get();
  if (!pressed) return;
  Refresh();
  int b = ReachedButton(p);
  // Compares objects, since the refresh may have renumbered the elements since the press.
  if (b < 0 || tree_.elements()[b].object != pressed) return;
  tree_.elements()[b].button->Click();
}

void UiSystem::OnWheel(float notches) {
  Refresh();
  int hit = tree_.HitTarget(pointer_);
  int s = hit < 0 ? -1 : tree_.ScrollOf(hit);
  if (s >= 0) tree_.elements()[s].scroll->Scroll(notches);
}

void UiSystem::Update(float realSeconds) {
  Refresh();
  for (ScrollRect* s : tree_.scrolls()) s->Tick(realSeconds);
}

// ------------------------------------------------------------------ queries --
bool UiSystem::Visible(int i) const {
  const UiElement& e = tree_.elements()[i];
  return e.rect && e.alpha > 0 && !e.local.Empty() && !tree_.VisibleBounds(i).Empty();
}

std::string UiSystem::LabelOf(GameObject& button) const {
  if (labelText) return labelText(button);
  Label* l = button.GetComponentInChildren<Label>();
  return l ? l->Text() : std::string();
}

std::vector<UiSystem::ButtonInfo> UiSystem::VisibleButtons() {
  Refresh();
  std::vector<ButtonInfo> out;
  for (size_t i = 0; i < tree_.elements().size(); ++i) {
    const UiElement& e = tree_.elements()[i];
    if (!e.button || !Visible(static_cast<int>(i))) continue;
    ButtonInfo info;
    info.name = e.object->name;
    info.enabled = e.interactable && e.button->IsInteractable();
    info.label = LabelOf(*e.object);
    info.object = e.object;
    info.bounds = tree_.VisibleBounds(static_cast<int>(i));
    // The middle of the showing part: a button spanning x 0 to 100 but clipped at 40 is pressed at
    // x 20.
    info.center = info.bounds.center();
    out.push_back(info);
  }
  return out;
}

bool UiSystem::TapByName(const std::string& name, int index) {
  // Without this, a negative index would pass the countdown below and tap the first match.
  if (index < 0) return false;
  // Whatever the front-end queued comes first, as it would on screen.
  DispatchPointerEvents();
  for (const ButtonInfo& b : VisibleButtons()) {
    // Only matching names count down: with index 1 the first match is skipped, leaving 0, and the
    // second is tapped.
    if (b.name != name || index-- > 0) continue;
    PointerDown(b.center);
    PointerUp(b.center);
    DispatchPointerEvents();
    return true;
  }
  return false;
}

std::vector<UiDrawItem> UiSystem::DrawItems() { return CollectDrawItems(Refresh()); }

Button* UiSystem::ButtonAt(Vec2 p) {
  Refresh();
  int b = ReachedButton(p);
  return b < 0 ? nullptr : tree_.elements()[b].button;
}

// Gives the hit element itself, which may be an image inside a button, where ButtonAt climbs to
// the button.
GameObject* UiSystem::TopmostAt(Vec2 p) {
  Refresh();
  int hit = tree_.HitTarget(p);
  return hit < 0 ? nullptr : tree_.elements()[hit].object;
}

}  // namespace pel
