// A sound clip: 16-bit mono PCM made by the synthesiser. A clip may be made
// on first need: its name, rate and loop flag are known at once, its samples
// are made by the first call that needs them (Ready, frames, length), once,
// whichever thread asks first.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pel {

class Track;
struct AudioClip;

// Makes a clip's samples once; later calls (from any thread) wait for it or
// find it done.
class ClipMaker {
 public:
  explicit ClipMaker(std::function<AudioClip()> make);
  ~ClipMaker();
  void MakeInto(AudioClip& clip);
  bool made() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  bool loop = false;  // made to repeat: its last sample flows into its first
  std::shared_ptr<ClipMaker> maker;  // set while the samples may be still to make
  // The frames the clip will have when its recipe fixes them before it is made
  // (a loop: its bars at its tempo); -1 when only making it tells.
  int64_t plannedFrames = -1;

  // Moved, never copied: a copy of a clip still to make would make its
  // samples into the copy only.
  AudioClip() = default;
  AudioClip(AudioClip&&) = default;
  AudioClip& operator=(AudioClip&&) = default;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Makes the samples now if they are still to be made. Sample() needs it
  // first; frames() and length() call it.
  void Ready() const {
    if (maker) maker->MakeInto(const_cast<AudioClip&>(*this));
  }
  int64_t frames() const {
    Ready();
    return static_cast<int64_t>(samples.size());
  }
  // frames() without making the samples when the clip's length is planned: a
  // voice can keep time in a clip that is still to make.
  int64_t FrameCount() const { return plannedFrames >= 0 ? plannedFrames : frames(); }
  double length() const {
    Ready();
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
  float Sample(int64_t i) const { return samples[static_cast<size_t>(i)] * (1.0f / 32768.0f); }
};

// Normalises the track to peak (in (0, 1]) and quantises it.
AudioClip ClipFromTrack(std::string name, Track& t, float peak);

}  // namespace pel
