// Every clip of the game, found by name and made by the synthesiser when it
// is first needed (the first frame needs the village music and a tap or
// two, not the hunting grounds' music), or ahead of need on a worker thread.
//
// One-shots: "Tap", "Close", "SwichMode", "Fast", "AddUnit", "Training",
// "Build", "Celebration", "UpParameter", "TutorialNew", "Observation", "Hit",
// "VoiceAttack", "VoiceAnger".
// Loops (clip.loop is true): music "MusicVillage", "MusicDwarfPronghorn",
// "MusicRabbit", "MusicAncientBison"; activity loops "LoopRest", "LoopChase".
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pel {

class ClipBank {
 public:
  // Sample rates: one-shots keep their crisp attacks; the long loops are made
  // at half the rate, which halves the start-up time they take and their memory
  // (the mixer resamples them).
  static constexpr int kOneShotRate = 44100;
  static constexpr int kLoopRate = 22050;

  // The bank of the game, built on first use.
  static const ClipBank& Shared();
  // Makes the shared bank's clips that are still to make on a worker thread,
  // the village's first; a clip asked for meanwhile is made at once by the
  // asker or waited for. Front-ends with threads call it at start-up; without
  // threads (the web build) it does nothing and clips are made on first need.
  static void PrepareSharedInBackground();

  // Every clip known at once, each made when first needed.
  ClipBank(int oneShotRate = kOneShotRate, int loopRate = kLoopRate);

  // The clip of that name, or null (with one log line) when there is none.
  // Its samples may be still to make: AudioClip::Ready() makes them.
  const AudioClip* Get(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& clips() const { return clips_; }
  // Every name, one-shots first, in the order above.
  static std::vector<std::string> Names();

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
};

}  // namespace pel
