// The activity loops of the hunt: resting by the fire, and the chase.
#include <cmath>

#include "engine/audio/dsp.h"
#include "engine/audio/effects.h"
#include "engine/audio/instruments.h"
#include "engine/audio/sequencer.h"
#include "engine/audio/songs.h"

namespace pel::songs {
namespace {

using namespace pel::dsp;

// A spark bursting: a click of band-passed noise a few milliseconds long.
void Crackle(Track& t, int64_t at, float hz, float tau, float amp, Noise& noise) {
  const float rate = static_cast<float>(t.rate());
  Svf bp(rate, hz, 1.5f);
  int64_t n = static_cast<int64_t>(tau * 7 * rate);
  float e = 1, k = std::exp(-1.0f / (tau * rate));
  for (int64_t i = 0; i < n; ++i, e *= k) {
    // The first 12 samples ramp up, as the envelope itself starts at full level.
    float ramp = std::fmin(1.0f, static_cast<float>(i + 1) / 12.0f);
    t.Add(at + i, bp.BandPass(noise.White()) * e * ramp * amp);
  }
}

// Three quick pulses of a high sine: one cricket's chirp.
void Chirp(Track& t, int64_t at, float hz, float amp) {
  const float rate = static_cast<float>(t.rate());
  // Pulses start 36 ms apart, so a chirp lasts 3 * 14 + 2 * 22 = 86 ms.
  int64_t pulse = static_cast<int64_t>(0.014f * rate), gap = static_cast<int64_t>(0.022f * rate);
  for (int p = 0; p < 3; ++p) {
    Phasor osc(rate, hz);
    for (int64_t i = 0; i < pulse; ++i) {
      float w = SinCycles(0.5f * static_cast<float>(i) / static_cast<float>(pulse));
      t.Add(at + p * (pulse + gap) + i, osc.Next() * w * w * amp);
    }
  }
}

// Gives Whoosh the Instrument signature so that a Layer can play it; only the note's start and amp
// are used.
void Breath(Track& t, const inst::Note& n) { inst::Whoosh(t, n.at, 0.16f, 650.0f, 1400.0f, n.amp); }

}  // namespace

constexpr float kRestSeconds = 6.0f;

int64_t RestFrames(int rate) { return static_cast<int64_t>(kRestSeconds * rate); }

AudioClip Rest(int rate) {
  const float seconds = kRestSeconds;
  Track bed(rate, RestFrames(rate), true);
  // A fixed seed makes the loop come out the same each time. The bed, sparks and chirps draw from
  // this one sequence, so an extra draw changes everything after it.
  Noise noise(0x5eed5u);
  for (float& s : bed.data()) s = noise.White();
  ApplyLowPass(bed, 220.0f);
  ApplyLowPass(bed, 220.0f);
  // The bed is levelled before the sparks go in, so it does not depend on how loud they turn out.
  bed.Normalize(0.25f);
  Track t = bed;
  for (int i = 0; i < 46; ++i) {
    int64_t at = static_cast<int64_t>(noise.Uniform01() * seconds * rate);
    float big = noise.Uniform01();
    // About 15% of the sparks are loud; the rest lie between 0.15 and 0.45.
    float amp = big > 0.85f ? 0.9f : 0.15f + 0.3f * noise.Uniform01();
    Crackle(t, at, 1200.0f + 5000.0f * noise.Uniform01(), 0.0008f + 0.003f * noise.Uniform01(), amp, noise);
  }
  // Gaps of 0.55 to 0.8 s give 8 to 11 chirps per loop.
  for (float at = 0.3f; at < seconds; at += 0.55f + 0.25f * noise.Uniform01())
    Chirp(t, static_cast<int64_t>(at * rate), 4400.0f + 300.0f * noise.Uniform01(), 0.08f);
  ApplyReverb(t, 0.3f, 0.25f, 5000.0f, 0.0f);
  AudioClip c = ClipFromTrack("LoopRest", t, 0.45f);
  c.loop = true;
  return c;
}

// Uses the same numbers as the Sequencer in Chase; change both together, or the planned length no
// longer fits the clip.
int64_t ChaseFrames(int rate) { return Sequencer::LoopFrames(rate, 160, 2); }

AudioClip Chase(int rate) {
  Sequencer s(rate, 160, 2);
  Layer feet;
  feet.play = inst::FrameDrum;
  feet.amp = 0.8f;
  feet.tone = 0.0f;
  feet.send = 0.1f;
  feet.hz = 85;
  s.Hits("X.xoX.xo", 0.5, feet);
  Layer grass;
  grass.play = inst::Shaker;
  grass.amp = 0.18f;
  grass.tone = 0.9f;
  grass.send = 0.1f;
  // These hits mark the steps that the breath pattern leaves as dots.
  s.Hits(".x.x.x.x", 0.5, grass);
  Layer breath;
  breath.play = Breath;
  breath.amp = 0.25f;
  breath.send = 0.2f;
  s.Hits("x.o.x.o.", 0.5, breath);
  return s.Finish("LoopChase", 0.3f, 0.3f);
}

}  // namespace pel::songs
