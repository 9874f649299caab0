/*
 * Advances the live tweens once per Update and drops the finished ones. New states wait in
 * joining_ and move to active_ at the next Update, so active_ does not grow while callbacks run.
 * Killing only sets a flag; the removal is left to Update.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/loop/loop.h"
#include "engine/scene/scene.h"

namespace pel {

namespace {
Tweens* gTweens = nullptr;
}

Tweens::Tweens() { gTweens = this; }
Tweens::~Tweens() {
  // A runner made later may have taken the place; it must stay current.
  if (gTweens == this) gTweens = nullptr;
}
Tweens& Tweens::Current() { return *gTweens; }
bool Tweens::HasCurrent() { return gTweens != nullptr; }

void Tweens::Install(Loop& loop) {
  // The closure holds this, so the runner must outlive the loop's calls.
  loop.updateTweens = [this](float game, float real) { Update(game, real); };
}

void Tweens::Add(std::shared_ptr<TweenState> tween) {
  if (tween) joining_.push_back(std::move(tween));
}

void Tweens::Update(float gameSeconds, float realSeconds) {
  for (auto& t : joining_)
    if (!t->nested && !t->finished()) active_.push_back(std::move(t));
  joining_.clear();
  // Index loop over what was there at the start: callbacks add to joining_.
  for (size_t i = 0; i < active_.size(); ++i) {
    // Each tween lies where it was allocated: ask for the next ones' first
    // bytes (what the runner reads of them) meanwhile.
    if (i + 2 < active_.size()) {
      const char* ahead = reinterpret_cast<const char*>(active_[i + 2].get());
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
    }
    TweenState& t = *active_[i];
    // A callback may kill a tween further along or put it in a sequence during this loop.
    if (t.finished() || t.nested) continue;
    if (t.TargetGone()) {
      t.killed = true;
      continue;
    }
    t.elapsed += t.realTime ? realSeconds : gameSeconds;
    t.Goto(t.elapsed);
  }
  active_.erase(
      std::remove_if(active_.begin(), active_.end(), [](const auto& t) { return t->finished() || t->nested; }),
      active_.end());
}

int Tweens::KillTweensOf(GameObject* target) {
  if (!target) return 0;
  // The expired test below keeps a dead token's address, reused for a new object, from matching.
  const LifeToken* life = target->life().get();
  int n = 0;
  for (auto* list : {&active_, &joining_})
    for (auto& t : *list)
      if (!t->finished() && t->linked && !t->link.expired() && t->linkToken == life) {
        t->killed = true;
        ++n;
      }
  return n;
}

void Tweens::KillAll() {
  for (auto* list : {&active_, &joining_})
    for (auto& t : *list) t->killed = true;
}

size_t Tweens::activeCount() const {
  size_t n = 0;
  for (const auto* list : {&active_, &joining_})
    for (const auto& t : *list)
      if (!t->finished() && !t->nested) ++n;
  return n;
}

}  // namespace pel
