// A scene component that plays clips through the mixer.
//
// A source with playOnActive plays its clip from the start each time its
// object becomes active in the hierarchy and stops when the object becomes
// inactive (music and activity loops). PlayOneShot plays a clip once, over
// whatever the source is already playing. mute silences the source without
// stopping it: its clips play on unheard and are heard again where they are.
// The scene calls OnEnable/OnDisable once RegisterHooks has been called for it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace pel {

class Mixer;
class Scene;

class AudioSource {
 public:
  const AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnActive = false;
  bool mute = false;
  float volume = 1.0f;
  Mixer* mixer = nullptr;  // none: Mixer::Shared(); set before the first play, and it must outlive the source

  AudioSource() = default;
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Plays clip from its start (restarting it if it plays already).
  void Play();
  // Stops clip and every one-shot of this source.
  void Stop();
  // Plays c once, overlapping anything already playing here; none plays nothing.
  void PlayOneShot(const AudioClip* c, float volumeScale = 1.0f);
  // Whether clip (started by Play) or any one-shot is still playing.
  bool IsPlaying() const;
  // Seconds into clip since Play (0 when it is not playing).
  double time() const;

  // Activation: the scene's enable and disable hooks for this type.
  void OnEnable();
  void OnDisable();
  static void RegisterHooks(Scene& scene);

 private:
  Mixer& Out() const;
  // Sources whose object is inactive play nothing, as on any engine.
  bool Silent() const;

  uint32_t main_ = 0;  // the mixer voice of clip
};

}  // namespace pel
