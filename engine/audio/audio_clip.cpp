#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio/track.h"
#include "engine/core/log.h"

namespace pel {

AudioClip ClipFromTrack(std::string name, Track& t, float peak) {
  t.Normalize(peak);
  if (!t.looped()) {
    // Cut the end of ringing and reverb tails once they are 60 dB down, with
    // a short fade so that the cut is not heard.
    std::vector<float>& d = t.data();
    const float floor = peak * 0.001f;
    size_t n = d.size();
    while (n > 1 && std::fabs(d[n - 1]) < floor) --n;
    const size_t fade = std::min(n, static_cast<size_t>(0.01 * t.rate()));
    for (size_t i = 0; i < fade; ++i) d[n - fade + i] *= static_cast<float>(fade - i) / static_cast<float>(fade + 1);
    d.resize(n);
  }
  AudioClip c;
  c.name = std::move(name);
  c.sampleRate = t.rate();
  c.samples.reserve(t.data().size());
  for (float s : t.data()) {
    float v = s * 32767.0f;
    v = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
    c.samples.push_back(static_cast<int16_t>(v + (v >= 0 ? 0.5f : -0.5f)));
  }
  return c;
}

struct ClipMaker::State {
  std::function<AudioClip()> make;
  std::mutex mutex;
  std::atomic<bool> done{false};
};

ClipMaker::ClipMaker(std::function<AudioClip()> make) : state_(std::make_unique<State>()) {
  state_->make = std::move(make);
}
ClipMaker::~ClipMaker() = default;

bool ClipMaker::made() const { return state_->done.load(std::memory_order_acquire); }

void ClipMaker::MakeInto(AudioClip& clip) {
  if (state_->done.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->done.load(std::memory_order_relaxed)) return;
  AudioClip made = state_->make();
  // Voices read the planned length and the rate while the samples are made,
  // maybe on another thread: both are checked here, not rewritten.
  if (clip.plannedFrames >= 0 && clip.plannedFrames != static_cast<int64_t>(made.samples.size()))
    LogError("audio: clip " + clip.name + " came out " + std::to_string(made.samples.size()) + " frames long, not " +
             std::to_string(clip.plannedFrames));
  // Voices play the planned length: a clip made shorter is padded with
  // silence (and a longer one cut) so that no voice reads past its end.
  if (clip.plannedFrames >= 0) made.samples.resize(static_cast<size_t>(clip.plannedFrames));
  if (clip.sampleRate != made.sampleRate) {
    LogError("audio: clip " + clip.name + " came out at " + std::to_string(made.sampleRate) + " Hz, not " +
             std::to_string(clip.sampleRate));
    clip.sampleRate = made.sampleRate;
  }
  clip.samples = std::move(made.samples);
  state_->make = nullptr;
  state_->done.store(true, std::memory_order_release);
}

}  // namespace pel
