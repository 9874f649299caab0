/*
 * Adds a spoken syllable to a track. A sawtooth buzz mixed with noise passes through three
 * band-pass filters, whose centres glide from one vowel to another, while Pitch supplies the
 * frequency for each moment. Breath noise leads and the voiced part follows. Oscillators and
 * filters keep their state between samples, so the samples must be made in order.
 */
#include "engine/audio/voice.h"

#include <cmath>

#include "engine/audio/dsp.h"

namespace pel {

using namespace pel::dsp;

namespace {

// The rise flattens towards the peak and the fall starts gently: from 200 to 270, halfway to the
// peak gives 252.5. The clamp keeps both divisors above zero.
float Pitch(const VoiceShape& v, float u) {
  float peak = Clamp(v.peakAt, 0.05f, 0.95f);
  if (u < peak) {
    float k = u / peak;
    return Lerp(v.pitchStart, v.pitchPeak, k * (2 - k));
  }
  float k = (u - peak) / (1 - peak);
  return Lerp(v.pitchPeak, v.pitchEnd, k * k);
}

}  // namespace

void Voice(Track& t, double at, const VoiceShape& v) {
  const float rate = static_cast<float>(t.rate());
  const float total = v.breath + v.length;
  int64_t start = t.Index(at);
  int64_t len = static_cast<int64_t>(total * rate);
  // Must come before the loop, since Add drops samples past a one-shot track's end.
  t.Reserve(start + len);
  Osc glottis(rate), sub(rate), wobble(rate);
  Noise noise(static_cast<uint32_t>(at * 1000.0 + v.pitchStart) | 1u);
  OnePole tilt(rate, 1800.0f);
  Svf f1(rate, v.from.f1, 8), f2(rate, v.from.f2, 10), f3(rate, v.from.f3, 14);
  for (int64_t i = 0; i < len; ++i) {
    float tt = static_cast<float>(i) / rate;
    float vt = tt - v.breath;  // time into the voiced part
    float u = Clamp(vt / v.length, 0.0f, 1.0f);
    if ((i & 15) == 0) {
      float k = u * u * (3 - 2 * u);
      f1.Set(Lerp(v.from.f1, v.to.f1, k), 6);
      f2.Set(Lerp(v.from.f2, v.to.f2, k), 9);
      f3.Set(Lerp(v.from.f3, v.to.f3, k), 12);
    }
    // Voiced level: a quick swell, held, a falling release.
    float voiced = 0;
    if (vt > 0) {
      voiced = Clamp(vt / 0.03f, 0.0f, 1.0f) * Clamp((v.length - vt) / (0.35f * v.length), 0.0f, 1.0f) *
               (1.0f + v.punch * std::exp(-vt / 0.07f));
    }
    float rough = 1.0f - v.growl * 0.45f * (1.0f + wobble.Sine(38.0f));
    float f = Pitch(v, u) * (1.0f + v.growl * 0.012f * noise.White());
    float buzz = tilt.LowPass(glottis.Saw(f) + v.growl * 0.5f * sub.Saw(f * 0.5f)) * voiced * rough;
    float breathLevel = vt < 0 ? Clamp(tt / 0.02f, 0.0f, 1.0f) * 0.6f : 0.6f * std::exp(-vt / 0.05f) + 0.05f * voiced;
    float src = buzz * 2.5f + noise.White() * breathLevel;
    float out = f1.BandPass(src) + 0.6f * f2.BandPass(src) + 0.25f * f3.BandPass(src);
    // Fades the last 4 ms so that the sound does not end in a click.
    float fade = Clamp(static_cast<float>(len - i) / (0.004f * rate), 0.0f, 1.0f);
    t.Add(start + i, out * fade * v.amp);
  }
}

}  // namespace pel
