/*
 * Walks the live game and writes its state through one Json writer, each section helper adding its
 * own key to the object that Dump holds open. Missing systems give null, zero, false or empty
 * values, so a reader finds the same top-level keys in each dump. Entries whose object is gone are
 * skipped, and a villager's prey is an index into the animals array counted the same way. Dumping
 * is not a pure read: it empties the world's list of played sounds.
 */
#include "app/runner/dump.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/runner/json.h"
#include "engine/core/log.h"
#include "engine/loop/clock.h"
#include "engine/platform/clipboard.h"
#include "engine/text/label.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/animals/animal.h"
#include "game/core/manager.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/ui/button_sys.h"
#include "game/ui/text_sys.h"
#include "game/ui/transfer_sys.h"
#include "game/ui/tutorial_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"
#include "scene/screens/screens.h"

namespace pel::app {

namespace {
// Writes only the value, so the caller must have written the key just before.
void IntArray(Json& j, const std::vector<int32_t>& v) {
  j.BeginArray();
  for (int32_t x : v) j.Int(x);
  j.EndArray();
}

// A null component, or one without an object, gives an empty name instead of a crash.
std::string NameOf(const void* component) {
  GameObject* o = component ? ObjectOf(component) : nullptr;
  return o ? o->name : "";
}

// Positions and angles rounded to a thousandth: enough to follow a chase,
// short enough to read.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// Only x and z are written; the height y is left out. A null transform gives an empty array.
void Planar(Json& j, const pel::Transform* t) {
  j.BeginArray();
  if (t) {
    Vec3 p = t->position();
    j.Number(Round3(p.x)).Number(Round3(p.z));
  }
  j.EndArray();
}

// The index of item among the live entries of list (as the dump lists
// them), or -1.
template <class T>
int IndexIn(const std::vector<pel::Ref<T>>& list, const T* item) {
  if (!item) return -1;
  // Counts live entries only, because Animals skips the dead ones when it writes its array. In a
  // list of A, a gone entry and B, B has index 1, not 2.
  int live = 0;
  for (const auto& ref : list) {
    const T* p = ref.Get();
    if (!p) continue;
    if (p == item) return live;
    ++live;
  }
  return -1;
}

void Villagers(Json& j, const game::Manager& m) {
  j.Key("villagers").BeginArray();
  if (m.VillageMode) {
    const auto& list = m.VillageMode->ListUnit;
    for (size_t i = 0; i < list.size(); ++i) {
      const game::Unit* u = list[i].Get();
      if (!u) continue;
      j.BeginObject();
      j.Key("name").String(NameOf(u));
      j.Key("params");
      IntArray(j, u->ArrayParameter);
      j.Key("state").String(game::EnumName(u->ThisEnumMove));
      j.Key("item").Bool(static_cast<bool>(u->SlotTransItem));
      // Taken from the raw list position, so gaps left by gone units remain: if the first unit is
      // gone, the second is element 0 of this array but still has place 2.
      j.Key("place").Int(static_cast<long long>(i) + 1);  // 1 at the top of the hierarchy
      j.Key("pos");
      Planar(j, u->ThisTransform);
      j.Key("prey");
      // Prey that is unset, gone or not in ListAnimal comes back as -1 and is written as null.
      int prey = m.HuntMode ? IndexIn(m.HuntMode->ListAnimal, u->SlotAnimal.Get()) : -1;
      if (prey >= 0)
        j.Int(prey);
      else
        j.Null();
      j.Key("stamina").Number(Round3(u->floatStamina));
      j.Key("evaluation").Int(game::GetParameter(u->ArrayParameter, game::EnumParameter::Evaluation));
      j.Key("rank").Int(game::GetParameter(u->ArrayParameter, game::EnumParameter::Rank));
      j.EndObject();
    }
  }
  j.EndArray();
}

void Animals(Json& j, const game::Manager& m) {
  j.Key("animals").BeginArray();
  if (m.HuntMode) {
    const game::HuntMode& h = *m.HuntMode;
    // Fetched once before the loop, then searched for each animal below.
    std::vector<pel::Ref<game::Animal>> targets = h.ListAnimal狩り対象();
    for (const auto& ref : h.ListAnimal) {
      const game::Animal* a = ref.Get();
      if (!a) continue;  // gone with its object
      j.BeginObject();
      j.Key("kind").String(NameOf(a));
      j.Key("params");
      IntArray(j, a->ArrayParameter);
      j.Key("state").String(game::EnumName(a->ThisEnumMove));
      j.Key("damage").Int(a->intDamage);
      j.Key("flights").Int(a->intStamina);
      j.Key("fatigue").Bool(a->boolFatigue);
      j.Key("pos");
      Planar(j, a->ThisTransform);
      j.Key("target").Bool(IndexIn(targets, a) >= 0);
      j.Key("excluded").Bool(IndexIn(h.ListAnimalIgnore, a) >= 0);
      j.Key("felled").Bool(a->ThisEnumMove == game::EnumMove::Death);
      j.EndObject();
    }
  }
  j.EndArray();
}

// Units whose object is gone are left out, so the array can be shorter than the list.
void UnitNames(Json& j, const std::vector<pel::Ref<game::Unit>>& list) {
  j.BeginArray();
  for (const auto& ref : list)
    if (const game::Unit* u = ref.Get()) j.String(NameOf(u));
  j.EndArray();
}

void Hunt(Json& j, const game::Manager& m) {
  j.Key("hunt").BeginObject();
  const game::HuntMode* h = m.HuntMode;
  j.Key("meatGet").Int(h ? h->intMeatGet : 0);
  j.Key("success");
  // Without a hunt mode an empty list stands in, so the key still holds an array.
  UnitNames(j, h ? h->ListUnitSuccess : std::vector<pel::Ref<game::Unit>>{});
  j.Key("false");
  UnitNames(j, h ? h->ListUnitFalse : std::vector<pel::Ref<game::Unit>>{});
  // The return button: on screen, and whether it takes a tap.
  const game::ButtonSys* stop = h ? h->ButtonStopHunt : nullptr;
  GameObject* stopObject = stop ? ObjectOf(stop) : nullptr;
  j.Key("stop").BeginObject();
  j.Key("visible").Bool(stopObject && stopObject->activeInHierarchy());
  // Independent of "visible": a hidden button can still report enabled, so a script that wants to
  // tap should look at both.
  j.Key("enabled").Bool(stop && stop->ThisButton && stop->ThisButton->IsInteractable());
  j.EndObject();
  j.EndObject();
}

void Camera(Json& j, const game::Manager& m) {
  j.Key("camera").BeginObject();
  const game::CameraSys* c = m.CameraSys;
  j.Key("zoom").Number(c ? Round3(c->floatZoom) : 0);
  const pel::Transform* axis = c ? c->AxisTransform : nullptr;
  // The axis as it stands this frame: its scale glides towards the zoom.
  j.Key("scale").Number(axis ? Round3(axis->localScale.x) : 0);
  j.Key("axis").BeginArray();
  // Without an axis the array stays empty, while scale above falls back to 0.
  if (axis) {
    Vec3 e = axis->eulerAngles();
    j.Number(Round3(e.x)).Number(Round3(e.y)).Number(Round3(e.z));
  }
  j.EndArray();
  j.EndObject();
}

void Tutorial(Json& j, const game::Manager& m, const game::CsvSys& csv) {
  j.Key("tutorial").BeginObject();
  j.Key("flags");
  IntArray(j, csv.ArrayTutorialFlag);
  j.Key("queue").BeginArray();
  const game::TutorialSys* t = m.TutorialSys;
  if (t)
    for (game::EnumTutorial e : t->ListEnumTutorial) j.String(game::EnumName(e));
  j.EndArray();
  j.Key("shown");
  // Only the front of the queue can be on screen, and only while the canvas is active; a queued
  // tutorial behind a hidden canvas gives null here.
  if (t && !t->ListEnumTutorial.empty() && t->CanvasTutorial && t->CanvasTutorial->activeInHierarchy())
    j.String(game::EnumName(t->ListEnumTutorial.front()));
  else
    j.Null();
  j.EndObject();
}

// Live floating texts: the shown copies beside their hidden template.
int FloatingTexts(const game::Manager& m) {
  GameObject* tmpl = m.TextSys ? ObjectOf(m.TextSys->FollowText) : nullptr;
  if (!tmpl || !tmpl->parentObject()) return 0;
  int n = 0;
  // Copies are recognised by sharing the template's name and parent, so renaming either side would
  // make this count 0. Inactive copies are not counted.
  for (GameObject* o : tmpl->parentObject()->children())
    if (o != tmpl && o->name == tmpl->name && o->activeSelf()) ++n;
  return n;
}

void Buttons(Json& j, UiSystem& ui, bool withRects) {
  j.Key("buttons").BeginArray();
  for (const UiSystem::ButtonInfo& b : ui.VisibleButtons()) {
    j.BeginObject();
    j.Key("name").String(b.name);
    j.Key("enabled").Bool(b.enabled);
    j.Key("label").String(b.label);
    if (withRects) {
      // Pixels from the bottom left, rounded outwards: x, y, width, height.
      int x0 = static_cast<int>(std::floor(b.bounds.xMin())), y0 = static_cast<int>(std::floor(b.bounds.yMin()));
      int x1 = static_cast<int>(std::ceil(b.bounds.xMax())), y1 = static_cast<int>(std::ceil(b.bounds.yMax()));
      // The size comes from the rounded edges, not the rounded width, so the rect covers the whole
      // button: edges at 10.4 and 20.2 give x 10 and width 11.
      j.Key("rect").BeginArray().Int(x0).Int(y0).Int(x1 - x0).Int(y1 - y0).EndArray();
    }
    j.EndObject();
  }
  j.EndArray();
}
// The transfer panel as the player sees it, and the headless clipboard.
void Transfer(Json& j, scene::GameWorld& w) {
  // The screens may not exist; each field below then falls back to false or an empty string.
  const game::TransferSys* t = w.screens ? w.screens->transfer.sys : nullptr;
  j.Key("transfer").BeginObject();
  j.Key("open").Bool(t && t->CanvasTransfer && t->CanvasTransfer->activeSelf());
  j.Key("confirm").Bool(t && t->BoxConfirm && t->BoxConfirm->activeSelf());
  j.Key("code").String(t ? t->StringCode : "");
  j.Key("message").String(t && t->TextMessage ? t->TextMessage->Text() : "");
  j.Key("clipboard");
  if (std::optional<std::string> clip = HeadlessClipboard())
    j.String(*clip);
  else
    j.Null();
  j.EndObject();
}
}  // namespace

std::string VisibleButtonsJson(UiSystem& ui) {
  Json j;
  j.BeginObject();
  Buttons(j, ui, true);
  j.EndObject();
  // {"buttons":[...]} -> [...]
  const std::string& s = j.str();
  size_t open = s.find('[');
  // The first bracket opens the array, since the key before it has none. The length drops the
  // closing brace: {"buttons":[]} has 14 characters with the bracket at 11, which leaves 2, the
  // "[]".
  return s.substr(open, s.size() - 1 - open);
}

// The manager and csvSys are dereferenced unchecked and must exist; the manager's own systems may
// be null.
std::string Dump(scene::GameWorld& w) {
  const game::Manager& m = *w.manager;
  Json j;
  j.BeginObject();
  j.Key("mode");
  if (m.CameraSys)
    j.String(game::EnumName(m.CameraSys->SlotEnumMode));
  else
    j.Null();
  j.Key("timeScale").Number(Time::timeScale());
  j.Key("meat").Int(m.intMeat);
  j.Key("meatLabel").String(m.NumMeat ? m.NumMeat->Text() : "");
  Villagers(j, m);
  j.Key("buildings");
  IntArray(j, w.csvSys->ArrayBuildFlag);
  Tutorial(j, m, *w.csvSys);
  j.Key("results").BeginArray();
  if (m.TextSys)
    for (const std::string& r : m.TextSys->ListStringResult) j.String(r);
  j.EndArray();
  Buttons(j, w.ui, false);
  Animals(j, m);
  j.Key("sounds").BeginArray();
  for (const std::string& name : w.soundsPlayed) j.String(name);
  j.EndArray();
  // Cleared once written, so the next dump lists only sounds played since this one. Two dumps with
  // no frame between them differ here.
  w.soundsPlayed.clear();
  j.Key("floatingTexts").Int(FloatingTexts(m));
  j.Key("selected");
  if (m.HuntMode && m.HuntMode->SlotUnitSelect)
    j.String(NameOf(m.HuntMode->SlotUnitSelect.Get()));
  else
    j.Null();
  Hunt(j, m);
  Camera(j, m);
  Transfer(j, w);
  j.Key("log").BeginArray();
  for (const std::string& line : DrainLog()) j.String(line);
  j.EndArray();
  j.EndObject();
  return j.str();
}

}  // namespace pel::app
