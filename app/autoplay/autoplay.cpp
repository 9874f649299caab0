// The autoplay player: an attentive new player, written down.
//
// In the village, one action at a time, each after a tenth of a second:
//   1. a tutorial page on screen: tap its OK button;
//   2. the hunting-ground table open: tap the best open ground (bison, then
//      rabbits, then pronghorns: the one the Tower opened last);
//   3. the building table open: tap the building picked in 5 (scrolling the
//      table down until its row shows), then close it;
//   4. the recruit button enabled: recruit;
//   5. the building button enabled and the meat covers the next step of
//      kBuildOrder that is still open: open the building table;
//   6. a training button enabled on a row shown on screen: train the
//      villager of the first such row; when none shows, scroll the villager
//      table on by a few rows (the mouse wheel over it) and look again, once
//      through the table a visit;
//   7. the hunt button enabled: open the hunting-ground table.
// On the hunt: a tutorial page is closed at once; the fast-forward button is
// tapped whenever the time scale is not 10 (a change of the selected hunter's
// state sets it back to 1); the hunt ends by itself, or after kHuntLimit game
// seconds by the return button.
#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <tuple>
#include <utility>

#include <unistd.h>

#include "app/autoplay/observe.h"
#include "engine/loop/clock.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_tree.h"
#include "game/core/manager.h"
#include "game/core/parameters.h"
#include "game/data/csv_sys.h"
#include "game/hunt/hunt_mode.h"
#include "game/village/village_mode.h"
#include "game/villagers/unit.h"
#include "scene/game_world.h"

namespace pel::autoplay {

namespace {

using game::EnumAnimal;
using game::EnumBuild;
using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames = 6;          // frames between two actions: a tenth of a second
constexpr double kHuntLimit = 900;        // game seconds before the return button is tapped
constexpr double kHuntGiveUp = 1200;      // game seconds after which a hunt that does not end is a soft-lock
constexpr double kVillageIdleLimit = 60;  // real seconds in the village with nothing to tap: a soft-lock
constexpr int kActionsPerVisit = 1000;    // a village visit that acts more often than this is looping
constexpr int kSoakSettleFrames = 600;    // ten seconds of real time in the village after a return
constexpr int kTweenWaitFrames = 3600;    // a minute for the village's own tweens to come back down
constexpr int kTweenMisses = 3;           // returns in a row above the level that make a tween leak
constexpr float kWheelPage = 4;           // wheel notches of one scroll step (60 units each)

// The building priority: each entry is "bring this building to this level".
struct BuildStep {
  EnumBuild build;
  int level;
};
constexpr BuildStep kBuildOrder[] = {
    {EnumBuild::FirePlace, 1},     {EnumBuild::MeetingPlace, 1}, {EnumBuild::TrainingPlace, 1},
    {EnumBuild::Tower, 1},         {EnumBuild::MeetingPlace, 2}, {EnumBuild::FirePlace, 2},
    {EnumBuild::TrainingPlace, 2}, {EnumBuild::Tower, 2},        {EnumBuild::MeetingPlace, 3},
    {EnumBuild::TrainingPlace, 3}, {EnumBuild::FirePlace, 3},    {EnumBuild::MeetingPlace, 4},
    {EnumBuild::TrainingPlace, 4}, {EnumBuild::FirePlace, 4},    {EnumBuild::FirePlace, 5},
};
constexpr EnumAnimal kGroundOrder[] = {EnumAnimal::AncientBison, EnumAnimal::Rabbit, EnumAnimal::DwarfPronghorn};

std::string Name(EnumBuild b) { return std::string(game::EnumName(b)); }
std::string Name(EnumAnimal a) { return std::string(game::EnumName(a)); }

class Player {
 public:
  Player(scene::GameWorld& w, const FrameFn& frame, const AutoplayConfig& c, std::ostream& out)
      : w_(w), frame_(frame), config_(c), out_(out) {}

  int Run();

 private:
  game::Manager& m() { return *w_.manager; }
  int Level(EnumBuild b) const {
    const auto& flags = w_.csvSys->ArrayBuildFlag;
    size_t i = static_cast<size_t>(b);
    return i < flags.size() ? flags[i] : 0;
  }
  // The meat the next step of the building costs, as its row shows it.
  int StepCost(EnumBuild b) const {
    const auto& adjust = w_.csvSys->ArrayBuildCost調整;
    size_t i = static_cast<size_t>(b);
    return Level(b) + 1 + (i < adjust.size() ? adjust[i] : 0);
  }
  bool Open(EnumBuild b) const {
    const auto& unlock = w_.csvSys->ArrayBuildUnlock;
    size_t i = static_cast<size_t>(b);
    return i < unlock.size() && Level(b) <= unlock[i];
  }
  const BuildStep* NextBuild() const {
    for (const BuildStep& s : kBuildOrder)
      if (Level(s.build) < s.level && Open(s.build)) return &s;
    return nullptr;
  }

  void Frames(int n);
  bool Tap(const Screen& s, const std::string& name);
  bool Wheel(bool villagerTable, float notches);
  bool VillageAction(const Screen& s, bool& buildTried, bool& trainDone);
  bool PlayVillage();  // until a hunt starts; false on a soft-lock
  bool PlayHunt();     // until the return; false on a soft-lock
  void NoteProgress();
  void HuntLine();
  void SoakCheck();
  void Summary();
  std::vector<int> Ranks();

  scene::GameWorld& w_;
  const FrameFn& frame_;
  AutoplayConfig config_;
  std::ostream& out_;

  int hunts_ = 0;  // hunts ended
  std::vector<std::string> pages_;
  game::EnumTutorial lastPage_ = game::EnumTutorial::Nothing;
  double gameSeconds_ = 0, huntGameSeconds_ = 0;
  Clock::time_point start_ = Clock::now(), huntStart_;
  std::string ground_;
  int meatBefore_ = 0;
  int softLocks_ = 0, stopFallbacks_ = 0;
  bool stopped_ = false;  // this hunt ended by the return-button fallback
  std::string softLockWhy_;
  // Progress marks: hunts ended when it first happened, -1 for not yet.
  int firstBuilding_ = -1, rank4_ = -1, tower_[3] = {-1, -1, -1};
  int bison_ = -1;  // the 1-based hunt whose table first offered the bison
  // Soak: the live counts after a return, by number of villagers.
  struct SoakLevel {
    LiveCounts counts;
    int misses = 0;  // returns in a row whose tweens stayed above the level
  };
  std::map<std::tuple<size_t, size_t, size_t>, SoakLevel> levels_;
  int leaks_ = 0;
  long rss100_ = 0, rssEnd_ = 0;
};

void Player::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    frame_();
    double step = Time::timeScale() / 60.0;  // game seconds of one 1/60 s frame
    gameSeconds_ += step;
    if (InHunt(w_)) huntGameSeconds_ += step;
    game::EnumTutorial page = PageShown(w_);
    if (page != lastPage_ && page != game::EnumTutorial::Nothing) pages_.emplace_back(game::EnumName(page));
    lastPage_ = page;
  }
}

bool Player::Tap(const Screen& s, const std::string& name) {
  for (size_t i = 0; i < s.buttons.size(); ++i)
    if (s.buttons[i].name == name && s.buttons[i].enabled) return w_.ui.TapByName(name, s.IndexOf(i));
  return false;
}

// Wheel notches over the middle of a table on screen (positive: towards its
// top), as a mouse would; false when the table is not shown or is already at
// that end.
bool Player::Wheel(bool villagerTable, float notches) {
  const UiTree& tree = w_.ui.Refresh();
  const ScrollRect* villagers = m().VillageMode->ScrollRectUnitTable;
  for (size_t i = 0; i < tree.elements().size(); ++i) {
    const UiElement& e = tree.elements()[i];
    if (!e.scroll || (e.scroll == villagers) != villagerTable) continue;
    const UiRect shown = tree.VisibleBounds(static_cast<int>(i));
    if (shown.Empty() || e.alpha <= 0) continue;
    const float before = e.scroll->verticalNormalizedPosition();
    if ((notches < 0 && before <= 0.001f) || (notches > 0 && before >= 0.999f)) return false;
    ScrollRect* view = e.scroll;
    w_.ui.PointerMove(shown.center());
    w_.ui.Wheel(notches);
    Frames(kSettleFrames * 3);
    return std::fabs(view->verticalNormalizedPosition() - before) > 0.001f;
  }
  return false;
}

std::vector<int> Player::Ranks() {
  std::vector<int> ranks(5, 0);
  for (const auto& ref : m().VillageMode->ListUnit)
    if (const game::Unit* u = ref.Get()) {
      int r = game::GetParameter(u->ArrayParameter, game::EnumParameter::Rank);
      if (r >= 0 && r < 5) ++ranks[static_cast<size_t>(r)];
    }
  return ranks;
}

void Player::NoteProgress() {
  const int before = hunts_;
  for (EnumBuild b : {EnumBuild::FirePlace, EnumBuild::TrainingPlace, EnumBuild::MeetingPlace, EnumBuild::Tower})
    if (Level(b) > 0 && firstBuilding_ < 0) firstBuilding_ = before;
  for (int l = 1; l <= 2; ++l)
    if (Level(EnumBuild::Tower) >= l && tower_[l] < 0) tower_[l] = before;
  if (rank4_ < 0 && Ranks()[4] > 0) rank4_ = before;
}

// One action in the village; false when nothing was worth a tap.
bool Player::VillageAction(const Screen& s, bool& buildTried, bool& trainDone) {
  if (PageShown(w_) != game::EnumTutorial::Nothing) return Tap(s, "ButtonTutorial");
  if (CommonTableOpen(w_)) {
    bool groundTable = false;
    for (EnumAnimal a : kGroundOrder) groundTable = groundTable || s.Find(Name(a), false);
    if (groundTable) {
      if (bison_ < 0 && s.Find(Name(EnumAnimal::AncientBison))) bison_ = hunts_ + 1;
      for (EnumAnimal a : kGroundOrder)
        if (Tap(s, Name(a))) {
          ground_ = Name(a);
          return true;
        }
      return Tap(s, "ButtonCloseTableCommon");
    }
    if (const BuildStep* next = NextBuild(); next && !buildTried) {
      if (!s.Find(Name(next->build), false) && Wheel(false, -kWheelPage)) return true;
      buildTried = true;
      if (Tap(s, Name(next->build))) return true;
    }
    return Tap(s, "ButtonCloseTableCommon");
  }
  if (Tap(s, "ButtonAddUnit")) return true;
  if (const BuildStep* next = NextBuild();
      next && !buildTried && m().intMeat >= StepCost(next->build) && Tap(s, "ButtonBuild"))
    return true;
  if (!trainDone) {
    const int meat = m().intMeat;
    if (Tap(s, "ButtonTraining")) {
      Frames(1);
      if (m().intMeat == meat) trainDone = true;  // the tap changed nothing: stop trying this visit
      return true;
    }
    if (Wheel(true, -kWheelPage)) return true;
    trainDone = true;
    Wheel(true, 1000);  // back to the top for the next visit
  }
  return Tap(s, "ButtonHunt");
}

bool Player::PlayVillage() {
  bool buildTried = false, trainDone = false;
  double idle = 0;
  for (int actions = 0; !InHunt(w_); ++actions) {
    Frames(kSettleFrames);
    NoteProgress();
    if (InHunt(w_)) break;
    if (m().VillageMode->ListUnit.empty() && m().intMeat < 1 && PageShown(w_) == game::EnumTutorial::Nothing) {
      softLockWhy_ = "no villager and no meat";
      return false;
    }
    if (VillageAction(Look(w_), buildTried, trainDone)) {
      idle = 0;
    } else {
      idle += kSettleFrames / 60.0;
      if (idle > kVillageIdleLimit) {
        softLockWhy_ = "nothing to tap in the village";
        return false;
      }
    }
    if (actions > kActionsPerVisit) {
      softLockWhy_ = "the village visit does not lead to a hunt";
      return false;
    }
  }
  return true;
}

bool Player::PlayHunt() {
  while (InHunt(w_)) {
    Frames(kSettleFrames);
    if (!InHunt(w_)) break;
    Screen s = Look(w_);
    if (PageShown(w_) != game::EnumTutorial::Nothing) {
      Tap(s, "ButtonTutorial");
      continue;
    }
    if (huntGameSeconds_ > kHuntLimit && Tap(s, "ButtonStopHunt")) {
      ++stopFallbacks_;
      stopped_ = true;
      continue;
    }
    if (huntGameSeconds_ > kHuntGiveUp) {
      softLockWhy_ = "the hunt does not end";
      return false;
    }
    if (Time::timeScale() != 10.0f) Tap(s, "ButtonSelectUnit");
  }
  return true;
}

void Player::HuntLine() {
  const auto realMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - huntStart_).count();
  std::ostringstream o;
  o << "{\"hunt\":" << hunts_ << ",\"ground\":\"" << ground_ << "\",\"gameSeconds\":"
    << static_cast<long>(huntGameSeconds_ * 1000 + 0.5) / 1000.0 << ",\"realMs\":" << realMs
    << ",\"meatBefore\":" << meatBefore_ << ",\"meatAfter\":" << m().intMeat
    << ",\"caught\":" << m().intMeat - meatBefore_ << ",\"ranks\":[";
  std::vector<int> ranks = Ranks();
  for (size_t i = 0; i < ranks.size(); ++i) o << (i ? "," : "") << ranks[i];
  o << "],\"buildings\":[";
  for (size_t i = 0; i < w_.csvSys->ArrayBuildFlag.size(); ++i) o << (i ? "," : "") << w_.csvSys->ArrayBuildFlag[i];
  o << "],\"pages\":[";
  for (size_t i = 0; i < pages_.size(); ++i) o << (i ? "," : "") << "\"" << pages_[i] << "\"";
  o << "],\"villagers\":" << m().VillageMode->ListUnit.size() << ",\"stopped\":" << (stopped_ ? "true" : "false");
  if (config_.soak) o << ",\"live\":" << CountLive(w_).Json() << ",\"rssKb\":" << ResidentKilobytes();
  o << "}\n";
  out_ << o.str() << std::flush;
  pages_.clear();
}

// The counts after this return against those after the last return with the
// same villagers, villager rows and villagers living in the scene: whatever a
// hunt makes, it must take away again. The village first settles (the
// return's notices, sounds and walks end); a villager exiled a moment ago may
// still walk away with its blacked-out row, hence the three numbers.
// Objects and components must be equal. The village's own life (talks,
// turns, dances) keeps some tweens going, so the tweens must come back down to
// their earlier level within kTweenWaitFrames; a busy minute can miss it
// once, a leak misses it every time (kTweenMisses returns in a row).
void Player::SoakCheck() {
  Frames(kSoakSettleFrames);
  LiveCounts now = CountLive(w_);
  const size_t units = w_.scene.All<game::Unit>().size() - 1;  // without the template
  const size_t rows = m().VillageMode->ListTableUnit.size();
  const size_t villagers = m().VillageMode->ListUnit.size();
  auto [it, first] = levels_.emplace(std::make_tuple(villagers, rows, units), SoakLevel{now, 0});
  SoakLevel& was = it->second;
  size_t lowest = now.tweens;
  for (int f = 0; !first && lowest > was.counts.tweens && f < kTweenWaitFrames; ++f) {
    Frames(1);
    lowest = std::min(lowest, CountLive(w_).tweens);
  }
  now.tweens = lowest;
  was.misses = !first && lowest > was.counts.tweens ? was.misses + 1 : 0;
  if (!first && (now.objects != was.counts.objects || now.components != was.counts.components ||
                 was.misses >= kTweenMisses)) {
    ++leaks_;
    out_ << "{\"leak\":true,\"hunt\":" << hunts_ << ",\"villagers\":" << villagers << ",\"rows\":" << rows
         << ",\"inScene\":" << units << ",\"was\":" << was.counts.Json() << ",\"now\":" << now.Json() << "}\n";
    was = SoakLevel{now, 0};
  }
  if (hunts_ == 100) rss100_ = ResidentKilobytes();
}

void Player::Summary() {
  auto orNull = [](int v) { return v < 0 ? std::string("null") : std::to_string(v); };
  const double realSeconds = std::chrono::duration<double>(Clock::now() - start_).count();
  std::ostringstream o;
  o << "{\"summary\":true,\"hunts\":" << hunts_ << ",\"firstBuildingHunt\":" << orNull(firstBuilding_)
    << ",\"bisonHunt\":" << orNull(bison_) << ",\"softLocks\":" << softLocks_;
  if (!softLockWhy_.empty()) o << ",\"softLock\":\"" << softLockWhy_ << "\"";
  o << ",\"gameSeconds\":" << static_cast<long>(gameSeconds_) << ",\"realMs\":" << static_cast<long>(realSeconds * 1000)
    << ",\"towerHunts\":[" << orNull(tower_[1]) << "," << orNull(tower_[2]) << "],\"rank4Hunt\":" << orNull(rank4_)
    << ",\"stopFallbacks\":" << stopFallbacks_ << ",\"meat\":" << m().intMeat
    << ",\"speed\":" << (realSeconds > 0 ? static_cast<long>(gameSeconds_ / realSeconds * 10) / 10.0 : 0);
  if (config_.soak) {
    rssEnd_ = ResidentKilobytes();
    double drift = rss100_ > 0 ? static_cast<double>(rssEnd_ - rss100_) / static_cast<double>(rss100_) : 0;
    o << ",\"leaks\":" << leaks_ << ",\"live\":" << CountLive(w_).Json() << ",\"rssKbAt100\":" << rss100_
      << ",\"rssKbEnd\":" << rssEnd_ << ",\"rssDrift\":" << static_cast<long>(drift * 100000) / 100000.0;
  }
  o << "}\n";
  out_ << o.str() << std::flush;
}

int Player::Run() {
  // The state the game started from (a restart's harness compares it with the store).
  out_ << "{\"start\":true,\"meat\":" << m().intMeat << ",\"villagers\":" << m().VillageMode->ListUnit.size()
       << "}\n"
       << std::flush;
  while (hunts_ < config_.hunts) {
    meatBefore_ = m().intMeat;
    if (!PlayVillage()) {
      ++softLocks_;
      break;
    }
    // Paid out on the return only: the meat when the ground was chosen.
    meatBefore_ = m().intMeat;
    huntStart_ = Clock::now();
    huntGameSeconds_ = 0;
    stopped_ = false;
    if (!PlayHunt()) {
      ++softLocks_;
      break;
    }
    ++hunts_;
    Frames(2);  // the return's clean-up runs at the end of its frame
    NoteProgress();
    if (config_.soak) SoakCheck();
    HuntLine();
  }
  Summary();
  bool rssFail = config_.soak && hunts_ >= 1000 && rss100_ > 0 &&
                 static_cast<double>(std::labs(rssEnd_ - rss100_)) >= 0.01 * static_cast<double>(rss100_);
  return softLocks_ == 0 && leaks_ == 0 && !rssFail ? 0 : 1;
}

}  // namespace

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int RunAutoplay(scene::GameWorld& world, const FrameFn& frame, const AutoplayConfig& config, std::ostream& out) {
  Player player(world, frame, config, out);
  return player.Run();
}

}  // namespace pel::autoplay
