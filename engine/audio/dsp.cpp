/*
 * Generates oscillator samples, envelope levels and filter outputs one value at a time. Each edged
 * shape calls Advance first, which returns the phase before the step and leaves in dt_ the step
 * size PolyBlep needs.
 */
#include "engine/audio/dsp.h"

namespace pel::dsp {
namespace {

// Smooths the step of an edged wave at phase t (cycles) for a step of dt.
float PolyBlep(float t, float dt) {
  // Only phases within one step of the wrap are corrected. At t = 0 this gives -1, so Saw yields
  // 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

constexpr int kSinSize = 4096;

struct SinTable {
  // The extra entry lets the last interval read v[i + 1].
  float v[kSinSize + 1];
  SinTable() {
    for (int i = 0; i <= kSinSize; ++i) v[i] = static_cast<float>(std::sin(6.283185307179586 * i / kSinSize));
  }
};

}  // namespace

float SinCycles(float cycles) {
  static const SinTable table;
  // A truncating cast, not floor(): floor is a library call on baseline x86-64.
  float p = cycles - static_cast<float>(static_cast<int>(cycles));
  // Truncation goes towards zero, so -0.25 cycles becomes 0.75.
  if (p < 0) p += 1.0f;
  float x = p * kSinSize;
  int i = static_cast<int>(x);
  // A tiny negative phase can round up to exactly 1; the index then stays at 4095 with f = 1,
  // reading the last entry.
  if (i >= kSinSize) i = kSinSize - 1;
  float f = x - static_cast<float>(i);
  return table.v[i] + (table.v[i + 1] - table.v[i]) * f;
}

float Osc::Advance(float hz) {
  float p = phase_;
  dt_ = hz * invRate_;
  if (dt_ < 0) dt_ = -dt_;
  // Half a cycle per sample is the highest usable frequency, and the cap means one subtraction is
  // enough to wrap.
  if (dt_ > 0.5f) dt_ = 0.5f;
  phase_ += dt_;
  if (phase_ >= 1.0f) phase_ -= 1.0f;
  return p;
}

float Osc::Triangle(float hz) {
  float t = Advance(hz) + 0.25f;
  t -= std::floor(t);
  return 1.0f - 4.0f * std::fabs(t - 0.5f);
}

float Osc::Saw(float hz) {
  float t = Advance(hz);
  return 2.0f * t - 1.0f - PolyBlep(t, dt_);
}

float Osc::Pulse(float hz, float width) {
  float t = Advance(hz);
  float v = t < width ? 1.0f : -1.0f;
  // Phase measured from the falling edge: it wraps to 0 at t = width.
  float u = t + 1.0f - width;
  u -= std::floor(u);
  return v + PolyBlep(t, dt_) - PolyBlep(u, dt_);
}

float Adsr::At(float t, float gate) const {
  auto held = [this](float s) {
    if (s < attack) return attack > 0 ? s / attack : 1.0f;
    float d = decay > 0 ? std::exp(-(s - attack) / decay) : 0.0f;
    return sustain + (1.0f - sustain) * d;
  };
  if (t < 0) return 0;
  if (t < gate) return held(t);
  if (release <= 0) return 0;
  float r = 1.0f - (t - gate) / release;
  // Fades from the level reached at the gate, so a note let go during its attack does not jump.
  // Halfway through the release a quarter remains.
  return r > 0 ? held(gate) * r * r : 0.0f;
}

void Svf::Set(float cutoffHz, float q) {
  // Staying below half the sample rate keeps tan() away from its pole.
  float fc = Clamp(cutoffHz, 10.0f, 0.45f * rate_);
  g_ = std::tan(kPi * fc / rate_);
  k_ = 1.0f / (q > 0.05f ? q : 0.05f);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

void Svf::Process(float x) {
  float v3 = x - ic2_;
  float v1 = a1_ * ic1_ + a2_ * v3;
  float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  low_ = v2;
  band_ = v1;
  high_ = x - k_ * v1 - v2;
}

}  // namespace pel::dsp
