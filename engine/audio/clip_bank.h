// Every clip of the game, made once by the synthesiser and found by name.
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

  // Builds every clip now.
  ClipBank(int oneShotRate = kOneShotRate, int loopRate = kLoopRate);

  // The clip of that name, or null (with one log line) when there is none.
  const AudioClip* Get(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& clips() const { return clips_; }
  // Every name, one-shots first, in the order above.
  static std::vector<std::string> Names();

 private:
  std::vector<std::unique_ptr<AudioClip>> clips_;
};

}  // namespace pel
