#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/track.h"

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

}  // namespace pel
