// The software mixer: every playing voice (one-shots and loops, each owned by
// an audio source or by nobody) summed with the master volume and mute into
// the buffer the output device pulls. Pure code on the main thread; without a
// device the front-end calls Advance() so that play positions still move.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pel {

class AudioSource;

class Mixer {
 public:
  static constexpr int kDefaultRate = 44100;
  // More voices than this and the oldest one-shot makes room: a flood of
  // requests cannot grow the mixer without bound.
  static constexpr size_t kMaxVoices = 64;

  // The mixer that audio sources play into unless they name another.
  static Mixer& Shared();

  explicit Mixer(int outputRate = kDefaultRate) : rate_(outputRate) {}
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int outputRate() const { return rate_; }

  // Starts clip from its beginning. While owner (which may be null) lives, its
  // volume and mute are read at every mix and gain scales them; the clip must
  // outlive the voice. Returns the voice's id, 0 when nothing was started.
  uint32_t Start(const AudioClip* clip, const AudioSource* owner, bool loop, float gain = 1.0f);
  // Told of every voice started, after it starts (the headless runner lists them).
  std::function<void(const AudioClip& clip)> onStart;
  // Ends a voice with a fade of a few milliseconds; it counts as stopped at once.
  void Stop(uint32_t id);
  // Stops every voice of owner and stops reading it (safe for an owner that is
  // going away).
  void StopAll(const AudioSource* owner);

  bool IsPlaying(uint32_t id) const;
  bool AnyPlaying(const AudioSource* owner) const;
  // Seconds into the voice's clip (0 for a voice that is not playing).
  double Position(uint32_t id) const;
  // Voices still sounding, the fading ones included.
  size_t voiceCount() const { return voices_.size(); }

  // What the player's mute toggle and volume setting control.
  void SetMasterVolume(float v);
  float masterVolume() const { return masterVolume_; }
  void SetMuted(bool m) { muted_ = m; }
  bool muted() const { return muted_; }

  // Mixes the next frames into out (channels 1 or 2, interleaved), replacing
  // what was there, and moves every voice on.
  void Mix(float* out, int frames, int channels);
  void MixInt16(int16_t* out, int frames, int channels);
  // Moves every voice on by that many seconds without making sound.
  void Advance(double seconds);

 private:
  struct Voice {
    uint32_t id;
    const AudioClip* clip;
    const AudioSource* owner;
    bool loop;
    bool stopping;
    float gain;     // the voice's own level (a one-shot's volume scale)
    float current;  // level reached by the smoothing, per sample
    double pos;     // frames into the clip
  };
  float TargetLevel(const Voice& v) const;
  void Skip(int frames);
  Voice* Find(uint32_t id);
  const Voice* Find(uint32_t id) const;

  int rate_;
  std::vector<Voice> voices_;
  std::vector<float> scratch_, interleaved_;
  uint32_t nextId_ = 1;
  float masterVolume_ = 1.0f;
  bool muted_ = false;
  float masterCurrent_ = 1.0f;
};

}  // namespace pel
