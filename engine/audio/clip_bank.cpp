/*
 * Turns a fixed table of recipes into clips whose name, rate and loop flag are set at
 * construction, while the samples wait for each clip's maker. The worker thread and ordinary
 * callers both go through AudioClip::Ready(), so ClipMaker's lock decides who makes a clip.
 */
#include "engine/audio/clip_bank.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#define PEL_CLIP_THREAD 1
#endif

#include "engine/audio/songs.h"
#include "engine/audio/sound_effects.h"
#include "engine/core/log.h"

namespace pel {
namespace {

struct Recipe {
  const char* name;
  AudioClip (*make)(int rate);
  bool loop = false;
  // Null for one-shots: their plannedFrames stays -1, so FrameCount() has to make them.
  int64_t (*frames)(int rate) = nullptr;  // a loop's length, known before it is made
};

// Names() and clips() follow this order, as does the worker thread after its first three.
const Recipe kRecipes[] = {
    {"Tap", sfx::Tap},
    {"Close", sfx::Close},
    {"SwichMode", sfx::SwichMode},
    {"Fast", sfx::Fast},
    {"AddUnit", sfx::AddUnit},
    {"Training", sfx::Training},
    {"Build", sfx::Build},
    {"Celebration", sfx::Celebration},
    {"UpParameter", sfx::UpParameter},
    {"TutorialNew", sfx::TutorialNew},
    {"Observation", sfx::Observation},
    {"Hit", sfx::Hit},
    {"VoiceAttack", sfx::VoiceAttack},
    {"VoiceAnger", sfx::VoiceAnger},
    {"MusicVillage", songs::Village, true, songs::VillageFrames},
    {"MusicDwarfPronghorn", songs::DwarfPronghorn, true, songs::DwarfPronghornFrames},
    {"MusicRabbit", songs::Rabbit, true, songs::RabbitFrames},
    {"MusicAncientBison", songs::AncientBison, true, songs::AncientBisonFrames},
    {"LoopRest", songs::Rest, true, songs::RestFrames},
    {"LoopChase", songs::Chase, true, songs::ChaseFrames},
};

}  // namespace

const ClipBank& ClipBank::Shared() {
  // Never destroyed: sources and mixer voices point at its clips until exit.
  static const ClipBank* bank = new ClipBank();
  return *bank;
}

ClipBank::ClipBank(int oneShotRate, int loopRate) {
  for (const Recipe& r : kRecipes) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = r.name;
    clip->loop = r.loop;
    int rate = r.loop ? loopRate : oneShotRate;
    clip->sampleRate = rate;
    // Uses the same rate as the maker below, because MakeInto pads or cuts the samples to this
    // length.
    if (r.frames) clip->plannedFrames = r.frames(rate);
    auto make = r.make;
    // The function and rate are captured by value since the closure runs long after this loop
    // iteration has ended.
    clip->maker = std::make_shared<ClipMaker>([make, rate] { return make(rate); });
    clips_.push_back(std::move(clip));
  }
}

void ClipBank::PrepareSharedInBackground() {
#ifdef PEL_CLIP_THREAD
  const ClipBank& bank = Shared();
  // The detached thread may outlive this call; its reference holds because the shared bank is
  // never deleted.
  std::thread([&bank] {
    // What the village plays first, then the rest in the bank's order.
    for (const char* first : {"MusicVillage", "TutorialNew", "Tap"})
      if (const AudioClip* c = bank.Get(first)) c->Ready();
    // Clips already made return at once, so repeating the first three costs little.
    for (const auto& c : bank.clips()) c->Ready();
  }).detach();
#endif
}

// A linear scan by exact name. The pointer lasts as long as the bank, which owns the clip through
// a unique_ptr.
const AudioClip* ClipBank::Get(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c.get();
  LogWarning("audio: no clip named " + std::string(name));
  return nullptr;
}

std::vector<std::string> ClipBank::Names() {
  std::vector<std::string> out;
  for (const Recipe& r : kRecipes) out.push_back(r.name);
  return out;
}

}  // namespace pel
