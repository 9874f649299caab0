// The synthesiser's toolkit: oscillators, noise, envelopes and simple filters.
// Everything works on float samples in [-1, 1] at a given sample rate; times are
// seconds, frequencies hertz.
//
// Sections: oscillators · noise · envelopes · filters · helpers.
#pragma once
#include <cmath>
#include <cstdint>

#include "engine/core/math.h"

namespace pel::dsp {

using ::pel::Clamp;
using ::pel::Lerp;
using ::pel::kPi;
constexpr float kTau = 6.28318530717959f;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// ------------------------------------------------------------ oscillators --
// sin(2π·cycles) from a table: the synthesiser draws millions of sines at start-up.
float SinCycles(float cycles);

// A sine by rotation (no table, no sin per sample). Its frequency may change
// now and then (SetHz, at control rate); Next() returns the sine and leaves the
// cosine of the same phase in cos(), for harmonics: sin 2θ = 2 sin θ cos θ.
class Phasor {
 public:
  Phasor(float rate, float hz, float startCycles = 0)
      : invRate_(1.0f / rate), x_(std::cos(kTau * startCycles)), y_(std::sin(kTau * startCycles)) {
    SetHz(hz);
  }
  void SetHz(float hz) {
    c_ = std::cos(kTau * hz * invRate_);
    s_ = std::sin(kTau * hz * invRate_);
    // Rounding makes the radius drift over many steps; pull it back to 1.
    float r2 = x_ * x_ + y_ * y_;
    float k = 1.5f - 0.5f * r2;
    x_ *= k;
    y_ *= k;
  }
  float Next() {
    float y = y_;
    lastCos_ = x_;
    float nx = x_ * c_ - y_ * s_;
    y_ = y_ * c_ + x_ * s_;
    x_ = nx;
    return y;
  }
  float cos() const { return lastCos_; }

 private:
  float invRate_;
  float c_ = 1, s_ = 0, x_, y_;
  float lastCos_ = 1;
};

// A phase accumulator in cycles [0, 1); the shapes take the phase increment so
// that the edged ones can smooth their steps (polyBLEP) and do not alias.
class Osc {
 public:
  explicit Osc(float rate, float startPhase = 0) : invRate_(1.0f / rate), phase_(startPhase) {}
  float Sine(float hz) { return SinCycles(Advance(hz)); }
  float Triangle(float hz);
  float Saw(float hz);
  float Pulse(float hz, float width = 0.5f);
  float Square(float hz) { return Pulse(hz, 0.5f); }
  float phase() const { return phase_; }
  // Steps the phase by hz and returns the phase before the step (cycles), for
  // shapes built from it (harmonics: SinCycles(2 * p)).
  float Advance(float hz);

 private:
  float invRate_;
  float phase_;
  float dt_ = 0;
};

// ------------------------------------------------------------------ noise --
// Deterministic white noise (xorshift): a clip sounds the same on every start.
class Noise {
 public:
  explicit Noise(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
  float White() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
  }
  float Uniform01() { return 0.5f * (White() + 1.0f); }

 private:
  uint32_t state_;
};

// -------------------------------------------------------------- envelopes --
// Attack, decay, sustain level, release; the gate is the time the note is held.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
  float At(float t, float gate) const;
  float Length(float gate) const { return gate + release; }
};

// A struck sound: a short linear attack, then exponential decay with time constant tau.
inline float Strike(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Exponential glide from a to b with time constant tau (a pitch sweep).
inline float Sweep(float t, float a, float b, float tau) { return b + (a - b) * std::exp(-t / tau); }

// ---------------------------------------------------------------- filters --
// One-pole low-pass; HighPass() is the input minus the low-passed part.
class OnePole {
 public:
  OnePole(float rate, float cutoffHz) : rate_(rate) { SetCutoff(cutoffHz); }
  void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTau * hz / rate_); }
  float LowPass(float x) { return z_ += a_ * (x - z_); }
  float HighPass(float x) { return x - LowPass(x); }

 private:
  float rate_;
  float a_ = 1;
  float z_ = 0;
};

// State-variable filter (trapezoidal): low, band and high outputs with resonance.
// q is the quality factor (0.5 soft … 20 a narrow formant).
class Svf {
 public:
  Svf(float rate, float cutoffHz, float q) : rate_(rate) { Set(cutoffHz, q); }
  void Set(float cutoffHz, float q);
  void Process(float x);
  float LowPass(float x) { Process(x); return low_; }
  float BandPass(float x) { Process(x); return band_; }
  float HighPass(float x) { Process(x); return high_; }
  float low() const { return low_; }
  float band() const { return band_; }
  float high() const { return high_; }

 private:
  float rate_;
  float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0, ic2_ = 0;
  float low_ = 0, band_ = 0, high_ = 0;
};

// ---------------------------------------------------------------- helpers --
// Gentle saturation that leaves small signals untouched and never exceeds 1.
inline float SoftClip(float x) {
  const float knee = 0.8f;
  float ax = std::fabs(x);
  if (ax <= knee) return x;
  float over = (ax - knee) / (1.0f - knee);
  float y = knee + (1.0f - knee) * over / (1.0f + over);
  return x < 0 ? -y : y;
}

}  // namespace pel::dsp
