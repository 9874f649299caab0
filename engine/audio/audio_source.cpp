/*
 * Plays a clip and one-shots as mixer voices started under this source's pointer, which lets
 * StopAll and AnyPlaying treat them as a group. Only the clip's own voice is remembered, in main_.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/mixer.h"
#include "engine/scene/scene.h"

namespace pel {

AudioSource::~AudioSource() { Out().StopAll(this); }

Mixer& AudioSource::Out() const { return mixer ? *mixer : Mixer::Shared(); }

bool AudioSource::Silent() const {
  // With no current scene, or no owner found, the source counts as audible.
  if (!Scene::HasCurrent()) return false;
  const GameObject* o = Scene::Current().OwnerOf(this);
  return o && !o->activeInHierarchy();
}

void AudioSource::Play() {
  // Stops the clip's voice alone, so one-shots ring on. Clearing main_ before the early return
  // keeps time() off the stopped voice.
  Out().Stop(main_);
  main_ = 0;
  if (!clip || Silent()) return;
  main_ = Out().Start(clip, this, loop);
}

void AudioSource::Stop() {
  Out().StopAll(this);
  main_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip* c, float volumeScale) {
  if (!c || Silent()) return;
  Out().Start(c, this, false, volumeScale);
}

bool AudioSource::IsPlaying() const { return Out().AnyPlaying(this); }

double AudioSource::time() const { return Out().Position(main_); }

void AudioSource::OnEnable() {
  if (playOnActive && clip) {
    main_ = 0;  // the object was inactive: nothing of ours is playing
    Play();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::RegisterHooks(Scene& scene) {
  HookSet& h = scene.Hooks<AudioSource>();
  h.enable = [](void* p) { static_cast<AudioSource*>(p)->OnEnable(); };
  h.disable = [](void* p) { static_cast<AudioSource*>(p)->OnDisable(); };
}

}  // namespace pel
