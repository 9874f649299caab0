/*
 * Keeps a list of playing voices and sums them into one mono signal that is copied to every output
 * channel. Start adds a voice; Stop and StopAll only mark it and drop its owner, and later mixes
 * fade it out and remove it. Each mix reads the owner's volume and mute afresh, resamples the clip
 * to the output rate and glides towards the wanted level sample by sample. The master level glides
 * the same way and is applied to the sum before soft clipping. Skip moves the same positions
 * without sound.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/dsp.h"

namespace pel {
namespace {

// Level changes (mute, volume, stop) glide with this time constant, so that
// none of them clicks.
constexpr float kGlideSeconds = 0.005f;
// A fading voice below this level is done.
constexpr float kSilent = 1e-4f;

}  // namespace

Mixer& Mixer::Shared() {
  // Never destroyed: sources in scenes that outlive main() still stop their
  // voices here on the way out.
  static Mixer* mixer = new Mixer();
  return *mixer;
}

uint32_t Mixer::Start(const AudioClip* clip, const AudioSource* owner, bool loop, float gain) {
  if (!clip) return 0;
  // A clip of planned length starts in time without its samples: they are
  // made when a mix first needs them (a page's first frame does not wait for
  // its music).
  if (clip->FrameCount() <= 0 || clip->sampleRate <= 0) return 0;
  // Voices stay in start order, so the first one that does not loop is the oldest one-shot; if all
  // of them loop, the oldest loop goes.
  if (voices_.size() >= kMaxVoices) {
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
  }
  Voice v{nextId_++, clip, owner, loop, false, std::max(0.0f, gain), 0.0f, 0.0};
  // After 2^32 starts the counter wraps to 0, which callers read as nothing started, so that id is
  // passed over.
  if (nextId_ == 0) nextId_ = 1;
  // Starting at the target keeps the glide from softening the clip's own attack.
  v.current = TargetLevel(v);
  voices_.push_back(v);
  if (onStart) onStart(*clip);
  return v.id;
}

void Mixer::Stop(uint32_t id) {
  if (Voice* v = Find(id)) {
    v->stopping = true;
    v->owner = nullptr;
  }
}

void Mixer::StopAll(const AudioSource* owner) {
  // Ownerless and stopping voices hold a null owner, so null here would match them all.
  if (!owner) return;
  for (Voice& v : voices_)
    if (v.owner == owner) {
      v.stopping = true;
      v.owner = nullptr;
    }
}

bool Mixer::IsPlaying(uint32_t id) const {
  const Voice* v = Find(id);
  return v && !v->stopping;
}

bool Mixer::AnyPlaying(const AudioSource* owner) const {
  return std::any_of(voices_.begin(), voices_.end(), [owner](const Voice& v) { return !v.stopping && v.owner == owner; });
}

double Mixer::Position(uint32_t id) const {
  const Voice* v = Find(id);
  return v && !v->stopping ? v->pos / v->clip->sampleRate : 0.0;
}

void Mixer::SetMasterVolume(float v) { masterVolume_ = dsp::Clamp(v, 0.0f, 1.0f); }

Mixer::Voice* Mixer::Find(uint32_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const Mixer::Voice* Mixer::Find(uint32_t id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

float Mixer::TargetLevel(const Voice& v) const {
  // Must come first: a stopping voice has no owner, and the next line would hold it at its gain
  // instead of letting it fade.
  if (v.stopping) return 0.0f;
  if (!v.owner) return v.gain;
  return v.owner->mute ? 0.0f : std::max(0.0f, v.owner->volume) * v.gain;
}

void Mixer::Mix(float* out, int frames, int channels) {
  if (frames <= 0) return;
  scratch_.assign(static_cast<size_t>(frames), 0.0f);
  // Share of the remaining distance covered per sample: at 44.1 kHz, 1 - exp(-1 / 220.5) = 0.0045.
  const float glide = 1.0f - std::exp(-1.0f / (kGlideSeconds * static_cast<float>(rate_)));
  for (Voice& v : voices_) {
    const float target = TargetLevel(v);
    const int64_t n = v.clip->FrameCount();
    const double step = static_cast<double>(v.clip->sampleRate) / rate_;
    // Taken only once the fade has run out. It comes before Ready(), so a muted voice does not
    // call for its samples. Stopping voices go on to be removed below.
    if (target == 0.0f && v.current < kSilent && !v.stopping) {
      // Muted: the voice moves on in silence.
      v.current = 0.0f;
      v.pos += step * frames;
      if (v.loop) v.pos = std::fmod(v.pos, static_cast<double>(n));
      continue;
    }
    v.clip->Ready();
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= static_cast<double>(n)) {
        if (!v.loop) break;
        v.pos = std::fmod(v.pos, static_cast<double>(n));
      }
      const int64_t i0 = static_cast<int64_t>(v.pos);
      const float frac = static_cast<float>(v.pos - static_cast<double>(i0));
      const float s0 = v.clip->Sample(i0);
      // The last frame of a loop blends into its first, that of a one-shot into silence. At
      // position 10.25 the result is 0.75 of frame 10 plus 0.25 of frame 11.
      const float s1 = i0 + 1 < n ? v.clip->Sample(i0 + 1) : (v.loop ? v.clip->Sample(0) : 0.0f);
      v.current += (target - v.current) * glide;
      scratch_[static_cast<size_t>(i)] += (s0 + (s1 - s0) * frac) * v.current;
      v.pos += step;
    }
  }
  // From full level a stopped voice needs about 9.2 time constants, or 46 ms, to fall below
  // kSilent.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 return (!v.loop && v.pos >= static_cast<double>(v.clip->FrameCount())) ||
                                        (v.stopping && v.current < kSilent);
                               }),
                voices_.end());
  const float master = muted_ ? 0.0f : masterVolume_;
  for (int i = 0; i < frames; ++i) {
    masterCurrent_ += (master - masterCurrent_) * glide;
    const float s = dsp::SoftClip(scratch_[static_cast<size_t>(i)] * masterCurrent_);
    for (int c = 0; c < channels; ++c) out[i * channels + c] = s;
  }
}

void Mixer::MixInt16(int16_t* out, int frames, int channels) {
  if (frames <= 0) return;
  interleaved_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  Mix(interleaved_.data(), frames, channels);
  for (size_t i = 0; i < interleaved_.size(); ++i)
    out[i] = static_cast<int16_t>(std::lrint(dsp::Clamp(interleaved_[i], -1.0f, 1.0f) * 32767.0f));
}

void Mixer::Skip(int frames) {
  for (Voice& v : voices_) {
    // Nothing is heard here, so levels jump to their targets and stopped voices go at once.
    v.current = TargetLevel(v);
    v.pos += static_cast<double>(v.clip->sampleRate) / rate_ * frames;
    if (v.loop) v.pos = std::fmod(v.pos, static_cast<double>(v.clip->FrameCount()));
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 return v.stopping || (!v.loop && v.pos >= static_cast<double>(v.clip->FrameCount()));
                               }),
                voices_.end());
  masterCurrent_ = muted_ ? 0.0f : masterVolume_;
}

void Mixer::Advance(double seconds) {
  if (seconds > 0) Skip(static_cast<int>(std::lround(seconds * rate_)));
}

}  // namespace pel
