// The monkey: random visible buttons, enabled or not, with random waits, and
// the game's invariants after every frame. Its draws come from its own
// generator, so the game's generator sees exactly what a script replaying the
// same taps and waits gives it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/observe.h"
#include "app/runner/dump.h"
#include "app/runner/json.h"
#include "engine/loop/clock.h"
#include "engine/scene/scene.h"
#include "engine/text/label.h"
#include "game/core/manager.h"
#include "game/hunt/hunt_mode.h"
#include "game/modes/camera_sys.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace pel::autoplay {

namespace {

// The first broken invariant, or empty.
class Invariants {
 public:
  explicit Invariants(scene::GameWorld& w) : w_(w) {}
  std::string Check();

 private:
  std::string Meat();
  std::string TimeScale();
  std::string ModeCanvas();
  std::string Villagers();
  std::string HuntLists();
  std::string Pages();

  scene::GameWorld& w_;
  game::EnumTutorial lastPage_ = game::EnumTutorial::Nothing;
  std::set<game::EnumTutorial> shown_;
};

std::string Invariants::Check() {
  for (std::string (Invariants::*check)() :
       {&Invariants::Meat, &Invariants::TimeScale, &Invariants::ModeCanvas, &Invariants::Villagers,
        &Invariants::HuntLists, &Invariants::Pages}) {
    std::string why = (this->*check)();
    if (!why.empty()) return why;
  }
  return "";
}

std::string Invariants::Meat() {
  const game::Manager& m = *w_.manager;
  if (m.intMeat < 0) return "meat below 0: " + std::to_string(m.intMeat);
  // On a hunt the label adds the meat caught so far from the first catch on: "12 +3".
  std::string want = std::to_string(m.intMeat);
  if (InHunt(w_) && m.HuntMode->intMeatGet > 0) want += " +" + std::to_string(m.HuntMode->intMeatGet);
  if (m.NumMeat && m.NumMeat->Text() != want)
    return "the meat label shows '" + m.NumMeat->Text() + "' for " + want;
  return "";
}

std::string Invariants::TimeScale() {
  const float s = Time::timeScale();
  if (s != 0 && s != 1 && s != 5 && s != 10) return "time scale " + std::to_string(s);
  if (s == 0 && PageShown(w_) == game::EnumTutorial::Nothing && !CommonTableOpen(w_))
    return "time scale 0 with no tutorial page and no common table";
  return "";
}

std::string Invariants::ModeCanvas() {
  const game::Manager& m = *w_.manager;
  const bool hunt = InHunt(w_);
  const bool villageShown = m.VillageMode->CanvasVillage && m.VillageMode->CanvasVillage->activeSelf();
  const bool huntShown = m.HuntMode->CanvasHunt && m.HuntMode->CanvasHunt->activeSelf();
  if (hunt && (villageShown || !huntShown)) return "hunt mode without the hunt canvas alone";
  if (!hunt && (!villageShown || huntShown)) return "village mode without the village canvas alone";
  return "";
}

std::string Invariants::Villagers() {
  const auto& list = w_.manager->VillageMode->ListUnit;
  std::set<const game::Unit*> seen;
  std::set<std::string> names;
  for (const auto& ref : list) {
    const game::Unit* u = ref.Get();
    if (!u) return "a destroyed villager in ListUnit";
    if (!seen.insert(u).second) return "a villager twice in ListUnit";
    GameObject* o = ObjectOf(u);
    if (!names.insert(o->name).second) return "two villagers named " + o->name;
  }
  // Every live villager clone is in the list (the template is not).
  size_t live = 0;
  for (const game::Unit* u : w_.scene.All<game::Unit>()) {
    if (u == w_.manager->VillageMode->UnitOriginal || Scene::ObjectDestroyPending(ObjectOf(u))) continue;
    ++live;
    if (!seen.count(u)) return "villager " + ObjectOf(u)->name + " is not in ListUnit";
  }
  (void)live;
  return "";
}

std::string Invariants::HuntLists() {
  const game::HuntMode& h = *w_.manager->HuntMode;
  auto twice = [](const std::vector<Ref<game::Unit>>& list) {
    std::set<const game::Unit*> seen;
    for (const auto& ref : list)
      if (const game::Unit* u = ref.Get(); u && !seen.insert(u).second) return true;
    return false;
  };
  // A villager catches once a hunt; the return's own double entries for
  // newcomers are made and used within its call.
  if (twice(h.ListUnitSuccess)) return "a villager twice in ListUnitSuccess";
  if (twice(h.ListUnitFalse)) return "a villager twice in ListUnitFalse";
  if (!InHunt(w_) && !h.ListUnitSuccess.empty()) return "ListUnitSuccess not emptied by the return";
  if (!InHunt(w_) && (!h.ListAnimal.empty() || !h.ListAnimalIgnore.empty() || !h.ListAnimalFoot.empty()))
    return "the hunting ground not cleared in the village";
  if (InHunt(w_)) {
    std::set<const game::Unit*> success;
    for (const auto& ref : h.ListUnitSuccess)
      if (ref) success.insert(ref.Get());
    for (const auto& ref : h.ListUnitHunter())
      if (ref && success.count(ref.Get())) return "a successful villager still counted as a hunter";
  }
  return "";
}

std::string Invariants::Pages() {
  game::EnumTutorial page = PageShown(w_);
  if (page != lastPage_ && page != game::EnumTutorial::Nothing && !shown_.insert(page).second)
    return "tutorial page " + std::string(game::EnumName(page)) + " shown twice";
  lastPage_ = page;
  return "";
}

// Waits in frames: mostly none or one, now and then long enough for a hunt
// to move on at the fast-forward speed.
int DrawWait(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> pick(0, 99);
  int p = pick(rng);
  if (p < 40) return 0;
  if (p < 75) return 1;
  if (p < 97) return std::uniform_int_distribution<int>(2, 12)(rng);
  return std::uniform_int_distribution<int>(13, 240)(rng);
}

}  // namespace

int RunMonkey(const WorldFn& currentWorld, const FrameFn& frame, const MonkeyConfig& config, std::ostream& out) {
  std::mt19937_64 rng(config.seed);
  // A confirmed transfer code replaces the world between two frames; the
  // new one keeps its own record of pages.
  auto generation = [&] { return config.worldGeneration ? config.worldGeneration() : 0L; };
  long watched = generation();
  std::unique_ptr<Invariants> invariants = std::make_unique<Invariants>(currentWorld());
  auto check = [&] {
    if (generation() != watched) {
      watched = generation();
      invariants = std::make_unique<Invariants>(currentWorld());
    }
    return invariants->Check();
  };
  std::ostringstream script;  // what a runner replays for the same run
  long frames = 0, taps = 0, taken = 0;
  std::string broken = check();
  auto keepScript = [&] {
    if (config.scriptFile.empty()) return;
    std::ofstream(config.scriptFile) << script.str() << "dump\n";
  };
  auto fail = [&](const std::string& why) {
    out << "{\"monkey\":\"fail\",\"seed\":" << config.seed << ",\"tap\":" << taps << ",\"frame\":" << frames
        << ",\"invariant\":\"" << app::JsonEscape(why) << "\"}\n";
    out << app::Dump(currentWorld()) << "\n";
    out << "# replay: pelmora --headless --seed " << config.seed
        << " --data-dir <a fresh folder> --script FILE, FILE holding the lines up to the end mark\n"
        << script.str() << "dump\n# end of script\n"
        << std::flush;
    keepScript();
    return 1;
  };
  if (!broken.empty()) return fail(broken);
  for (; taps < config.taps; ++taps) {
    scene::GameWorld& world = currentWorld();
    Screen s = Look(world);
    if (!s.buttons.empty()) {
      size_t i = std::uniform_int_distribution<size_t>(0, s.buttons.size() - 1)(rng);
      const int k = s.IndexOf(i);
      script << "tap " << s.buttons[i].name << "@" << k << "\n";
      if (s.buttons[i].enabled) ++taken;
      world.ui.TapByName(s.buttons[i].name, k);
    }
    int wait = DrawWait(rng);
    if (wait > 0) {
      // The runner's wait runs round(seconds × 60) frames.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.6f", wait / 60.0);
      script << "wait " << buf << "\n";
    }
    for (int f = 0; f < wait; ++f) {
      frame();
      ++frames;
      broken = check();
      if (!broken.empty()) return fail(broken);
    }
  }
  out << "{\"monkey\":\"ok\",\"seed\":" << config.seed << ",\"taps\":" << taps << ",\"enabledTaps\":" << taken
      << ",\"frames\":" << frames << "}\n"
      << app::Dump(currentWorld()) << "\n"
      << std::flush;
  keepScript();
  return 0;
}

}  // namespace pel::autoplay
