// Sections: note spans and decays · struck (marimba, log drum, lithophone) ·
// blown (flute, horn, drone) · plucked (string, bass) · percussion · air.
#include "engine/audio/instruments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/dsp.h"

namespace pel::inst {
namespace {

using namespace pel::dsp;

// The samples one note writes: a short fade-in and fade-out so that it
// starts and ends at silence.
class Span {
 public:
  // The room up to the note's last sample is reserved here, before the first Add. Callers pass Add
  // an i from 0 to len - 1, counted from the note's start.
  Span(Track& t, double at, float seconds, float attack = 0.0015f, float fade = 0.006f)
      : rate(static_cast<float>(t.rate())), t_(t) {
    start = t.Index(at);
    len = static_cast<int64_t>(seconds * rate) + 1;
    // At least one sample each, since Add divides by both.
    attackN_ = static_cast<float>(std::fmax(1.0f, attack * rate));
    fadeN_ = static_cast<float>(std::fmax(1.0f, fade * rate));
    t.Reserve(start + len);
  }
  float Time(int64_t i) const { return static_cast<float>(i) / rate; }
  // The half sample keeps the first value just above zero: an attack of 0.0015 s at 44.1 kHz is 66
  // samples, so sample 0 gets 0.5 / 66 = 0.008. In a note shorter than both ramps together the two
  // gains multiply.
  void Add(int64_t i, float v) {
    float g = 1;
    if (i < attackN_) g = (static_cast<float>(i) + 0.5f) / attackN_;
    float left = static_cast<float>(len - i);
    if (left < fadeN_) g *= left / fadeN_;
    t_.Add(start + i, v * g);
  }

  int64_t start = 0, len = 0;
  float rate;

 private:
  Track& t_;
  float attackN_, fadeN_;
};

// Exponential decay with time constant tau seconds, one sample per Next().
class Decay {
 public:
  // The factor is applied once per sample, so the value is 1 on the first call and 1/e after tau *
  // rate calls. The floor of 0.1 ms keeps a tau of zero from dividing by zero.
  Decay(float rate, float tau) : k_(std::exp(-1.0f / (std::fmax(tau, 1e-4f) * rate))) {}
  float Next() {
    float o = v_;
    v_ *= k_;
    return o;
  }

 private:
  float k_;
  float v_ = 1;
};

// Pitch and level change slowly: they are worked out every kControl samples
// and the level is interpolated in between.
constexpr int kControl = 16;

// Mixes start time, pitch and the note's own seed, so the same note always gets the same noise
// while later strikes at the same pitch vary. Zero becomes 1, so callers never hand Noise a zero
// seed.
uint32_t SeedOf(const Note& n) {
  uint32_t h = static_cast<uint32_t>(n.at * 9973.0) * 2654435761u;
  h ^= static_cast<uint32_t>(n.hz * 131.0f) * 40503u;
  h ^= n.seed * 2246822519u;
  return h ? h : 1u;
}

// Sum of decaying sine partials (ratio to the fundamental, level, decay time).
struct Partial {
  float ratio, level, tau;
};

// Adds the click first and then one sine after another into the same span. The partials' decay
// times set how long it lasts; the note's length is not used.
void Struck(Track& t, const Note& n, const Partial* parts, int count, float clickHz, float clickLevel) {
  float longest = 0;
  for (int k = 0; k < count; ++k) longest = std::fmax(longest, parts[k].tau);
  Span s(t, n.at, longest * 5.0f);
  Noise noise(SeedOf(n));
  // The mallet's click: a few milliseconds of band-passed noise.
  {
    Svf click(s.rate, clickHz, 1.2f);
    Decay clickEnv(s.rate, 0.004f);
    int64_t len = std::min<int64_t>(s.len, static_cast<int64_t>(0.03f * s.rate));
    for (int64_t i = 0; i < len; ++i) s.Add(i, click.BandPass(noise.White()) * clickEnv.Next() * clickLevel * n.amp);
  }
  // Each partial rings until it has faded by about 45 dB.
  for (int k = 0; k < count; ++k) {
    float f = n.hz * parts[k].ratio;
    // A sine above half the sample rate would fold back to a false lower pitch. At 44.1 kHz the
    // limit is 19845 Hz, so a partial of ratio 9.2 drops out for notes above about 2157 Hz.
    if (f > 0.45f * s.rate) continue;
    Phasor osc(s.rate, f);
    Decay env(s.rate, parts[k].tau);
    int64_t len = std::min<int64_t>(s.len, static_cast<int64_t>(parts[k].tau * 5.0f * s.rate));
    const float level = parts[k].level * n.amp;
    for (int64_t i = 0; i < len; ++i) s.Add(i, osc.Next() * env.Next() * level);
  }
}

// Karplus–Strong string: a noise burst circulating in a tuned, damped delay.
// It rings with time constant ringSeconds while held and is damped fast after.
void String(Track& t, const Note& n, float pickHz, float ringSeconds, float bodyLevel) {
  const float rate = static_cast<float>(t.rate());
  // One trip round the loop must last one period: the line's whole samples, half a sample from the
  // two-point average and d from the all-pass. At 44.1 kHz and 220 Hz the period is 200.45, so
  // delay is 199, d is 0.95 and c is 0.023. Taking off 0.6 before rounding down keeps d between
  // 0.1 and 1.1, unless the floor of 2 takes over.
  float period = rate / n.hz;
  int delay = static_cast<int>(std::floor(period - 0.6f));
  if (delay < 2) delay = 2;
  float d = period - 0.5f - static_cast<float>(delay);  // what the all-pass must add
  float c = (1.0f - d) / (1.0f + d);
  float held = std::fmin(n.length, ringSeconds);
  Span s(t, n.at, held + 0.12f, 0.002f, 0.01f);
  std::vector<float> line(static_cast<size_t>(delay), 0.0f);
  Noise noise(SeedOf(n));
  OnePole pick(rate, pickHz);
  for (float& x : line) x = pick.LowPass(noise.White());
  // The average and the all-pass both pass a constant offset unchanged, so one left in the burst
  // would go round for as long as the string rings.
  float mean = 0;
  for (float x : line) mean += x;
  mean /= static_cast<float>(delay);
  for (float& x : line) x -= mean;
  // Losses are applied once per trip, and a trip takes 1 / hz seconds. At 220 Hz with a ring of
  // 0.5 s that is 110 trips to fall to 1/e, a factor of 0.991 each.
  float ringLoss = std::exp(-1.0f / (ringSeconds * n.hz));
  float muteLoss = std::exp(-1.0f / (0.03f * n.hz));
  Phasor body(rate, n.hz);
  Decay bodyEnv(rate, ringSeconds * 0.35f);
  size_t pos = 0;
  float prev = 0, apIn = 0, apOut = 0;
  for (int64_t i = 0; i < s.len; ++i) {
    float x = line[pos];
    float avg = 0.5f * (x + prev);
    prev = x;
    float ap = c * avg + apIn - c * apOut;
    apIn = avg;
    apOut = ap;
    float loss = s.Time(i) < held ? ringLoss : muteLoss;
    line[pos] = ap * loss;
    if (++pos == line.size()) pos = 0;
    // The body sine runs outside the loop, so it needs its own mute with the same 0.03 s; it
    // starts from 1 at held, without a step.
    float bodyGate = s.Time(i) < held ? 1.0f : std::exp(-(s.Time(i) - held) / 0.03f);
    s.Add(i, (x + body.Next() * bodyEnv.Next() * bodyLevel * bodyGate) * n.amp);
  }
}

}  // namespace

// ------------------------------------------------------------------ struck --
void Marimba(Track& t, const Note& n) {
  float tau = Clamp(0.5f - n.hz / 3000.0f, 0.1f, 0.5f) * (0.5f + n.tone);
  const Partial parts[] = {{1.0f, 1.0f, tau}, {3.93f, 0.28f, tau * 0.16f}, {9.2f, 0.06f, tau * 0.05f}};
  Struck(t, n, parts, 3, 2600.0f, 0.22f);
}

void LogDrum(Track& t, const Note& n) {
  float tau = 0.09f + 0.2f * n.tone;
  const Partial parts[] = {{1.0f, 1.0f, tau}, {2.61f, 0.35f, tau * 0.3f}, {1.5f, 0.2f, tau * 0.5f}};
  Struck(t, n, parts, 3, 900.0f, 0.35f);
}

void Lithophone(Track& t, const Note& n) {
  float tau = 0.3f + 0.9f * n.tone;
  const Partial parts[] = {
      {1.0f, 1.0f, tau}, {2.756f, 0.42f, tau * 0.45f}, {5.404f, 0.2f, tau * 0.22f}, {8.933f, 0.08f, tau * 0.1f}};
  Struck(t, n, parts, 4, 4000.0f, 0.12f);
}

// ------------------------------------------------------------------- blown --
void BoneFlute(Track& t, const Note& n) {
  const Adsr env{0.045f, 0.2f, 0.82f, 0.09f};
  Span s(t, n.at, env.Length(n.length), 0.002f, 0.005f);
  Phasor osc(s.rate, n.hz);
  Noise noise(SeedOf(n));
  Svf breath(s.rate, n.hz, 5.0f);
  Svf air(s.rate, 3500.0f, 0.7f);
  float f = n.hz, e0 = 0, e1 = 0, chiff = 1;
  for (int64_t i = 0; i < s.len; ++i) {
    int sub = static_cast<int>(i % kControl);
    // e1 is the level at the next block's first sample and so equals the next e0: the interpolated
    // level has no steps between blocks.
    if (sub == 0) {
      float tt = s.Time(i);
      // No vibrato for the first 0.18 s, then full depth of 0.6% from 0.43 s on. The pitch also
      // starts 2% flat and rises into place in about a tenth of a second.
      float vibDepth = 0.006f * Clamp((tt - 0.18f) / 0.25f, 0.0f, 1.0f);
      f = n.hz * (1.0f + vibDepth * SinCycles(5.3f * tt)) * (1.0f - 0.02f * std::exp(-tt / 0.035f));
      e0 = env.At(tt, n.length);
      e1 = env.At(s.Time(i + kControl), n.length);
      chiff = 0.35f + 0.9f * std::exp(-tt / 0.04f);
      osc.SetHz(f);
    }
    float e = e0 + (e1 - e0) * (static_cast<float>(sub) / kControl);
    float s1 = osc.Next(), c1 = osc.cos();
    // The second and third harmonics of the same phase.
    float body = s1 + 0.16f * (2.0f * s1 * c1) + 0.1f * (s1 * (3.0f - 4.0f * s1 * s1));
    float w = noise.White();
    float v = body * 0.8f + breath.BandPass(w) * 0.55f * chiff + air.BandPass(w) * 0.035f;
    s.Add(i, v * e * n.amp);
  }
}

void Horn(Track& t, const Note& n) {
  const Adsr env{0.035f, 0.25f, 0.75f, 0.12f};
  Span s(t, n.at, env.Length(n.length), 0.002f, 0.006f);
  Osc osc(s.rate);
  Svf lp(s.rate, n.hz * 2, 0.9f);
  float f = n.hz, e0 = 0, e1 = 0;
  for (int64_t i = 0; i < s.len; ++i) {
    int sub = static_cast<int>(i % kControl);
    if (sub == 0) {
      float tt = s.Time(i);
      e0 = env.At(tt, n.length);
      e1 = env.At(s.Time(i + kControl), n.length);
      float vib = 1.0f + 0.005f * Clamp((tt - 0.2f) / 0.2f, 0.0f, 1.0f) * SinCycles(5.6f * tt);
      f = n.hz * vib * (1.0f - 0.05f * std::exp(-tt / 0.03f));
      // Brightness follows the level: at tone 0.5 the cutoff opens from 1.3 to 6.3 times the pitch
      // as e0 goes from 0 to 1. It is based on n.hz, not f, so the vibrato does not move it.
      lp.Set(n.hz * (1.3f + 5.0f * e0 * (0.5f + n.tone)), 0.9f);
    }
    float e = e0 + (e1 - e0) * (static_cast<float>(sub) / kControl);
    s.Add(i, lp.LowPass(osc.Saw(f)) * e * n.amp);
  }
}

void Drone(Track& t, const Note& n) {
  // Both fades are straight lines of equal length, so where the end overlaps the start their gains
  // add up to about 1.
  Span s(t, n.at, n.length, kDroneFade, kDroneFade);
  Osc a(s.rate), b(s.rate, 0.37f);
  Svf formant(s.rate, 500, 3.5f);
  Svf low(s.rate, n.hz * 3, 0.7f);
  for (int64_t i = 0; i < s.len; ++i) {
    float tt = s.Time(i);
    if ((i & 15) == 0) formant.Set(420.0f + 300.0f * SinCycles(n.tone * tt), 3.5f);
    float src = a.Saw(n.hz) + 0.6f * b.Saw(n.hz + 0.25f);
    s.Add(i, (formant.BandPass(src) * 0.9f + low.LowPass(src) * 0.5f) * n.amp);
  }
}

// ----------------------------------------------------------------- plucked --
void Pluck(Track& t, const Note& n) { String(t, n, 2500.0f + 4000.0f * n.tone, 0.35f + 0.8f * n.tone, 0.0f); }

void Bass(Track& t, const Note& n) { String(t, n, 700.0f + 1200.0f * n.tone, 0.6f + 0.6f * n.tone, 0.6f); }

// -------------------------------------------------------------- percussion --
void FrameDrum(Track& t, const Note& n) {
  float tau = 0.1f + 0.3f * n.tone;
  Span s(t, n.at, tau * 5.0f, 0.001f, 0.01f);
  Phasor body(s.rate, n.hz * 2.3f), overtone(s.rate, n.hz * 2.3f * 1.59f);
  Decay bodyEnv(s.rate, tau), overEnv(s.rate, tau * 0.35f), skinEnv(s.rate, 0.012f);
  Noise noise(SeedOf(n));
  Svf skin(s.rate, 1100.0f, 0.8f);
  for (int64_t i = 0; i < s.len; ++i) {
    // Agrees at time 0 with the 2.3 times set above; an 85 Hz drum starts at 195.5 Hz and is down
    // to about 126 Hz after 22 ms.
    if (i % kControl == 0) {
      // The skin's pitch falls from 2.3 × to the body pitch.
      float f = n.hz + n.hz * 1.3f * std::exp(-s.Time(i) / 0.022f);
      body.SetHz(f);
      overtone.SetHz(f * 1.59f);
    }
    float v = body.Next() * bodyEnv.Next() + 0.3f * overtone.Next() * overEnv.Next() +
              0.5f * skin.LowPass(noise.White()) * skinEnv.Next();
    s.Add(i, v * n.amp);
  }
}

void Shaker(Track& t, const Note& n) {
  float tau = 0.02f + 0.05f * n.tone;
  // Six time constants bring the noise down to 0.25% by the end; at tone 0.5 that takes 0.27 s.
  Span s(t, n.at, tau * 6.0f, 0.006f, 0.005f);
  Noise noise(SeedOf(n));
  Svf hp(s.rate, 4500.0f, 0.8f);
  Decay env(s.rate, tau);
  for (int64_t i = 0; i < s.len; ++i) s.Add(i, hp.HighPass(noise.White()) * env.Next() * n.amp);
}

void Sticks(Track& t, const Note& n) {
  Span s(t, n.at, 0.12f, 0.0008f, 0.005f);
  Noise noise(SeedOf(n));
  Svf bp(s.rate, 2200.0f + 800.0f * n.tone, 4.0f);
  Phasor a(s.rate, 1550.0f + 400.0f * n.tone), b(s.rate, 2380.0f + 500.0f * n.tone);
  Decay noiseEnv(s.rate, 0.01f), toneEnv(s.rate, 0.018f);
  for (int64_t i = 0; i < s.len; ++i) {
    // Taken once per sample and shared by both tones: a second Next() would make the decay twice
    // as fast.
    float e = toneEnv.Next();
    float v = bp.BandPass(noise.White()) * 1.6f * noiseEnv.Next() + (a.Next() * 0.5f + b.Next() * 0.25f) * e;
    s.Add(i, v * n.amp);
  }
}

// --------------------------------------------------------------------- air --
void Whoosh(Track& t, double at, float length, float fromHz, float toHz, float amp) {
  Span s(t, at, length, 0.002f, 0.005f);
  // The lowest bit is set so that the seed cannot be zero.
  Noise noise(static_cast<uint32_t>(at * 7919.0 + fromHz) | 1u);
  Svf bp(s.rate, fromHz, 1.6f);
  for (int64_t i = 0; i < s.len; ++i) {
    float u = s.Time(i) / length;
    // A geometric sweep covers equal musical intervals in equal times: from 650 to 1400 Hz it
    // passes 954 Hz halfway. Both frequencies must be above zero.
    if ((i & 15) == 0) bp.Set(fromHz * std::pow(toHz / fromHz, u), 1.6f);
    // Half a sine over the whole length; squared below, it also leaves and reaches zero without a
    // slope.
    float e = SinCycles(0.5f * u);
    s.Add(i, bp.BandPass(noise.White()) * e * e * amp);
  }
}

}  // namespace pel::inst
