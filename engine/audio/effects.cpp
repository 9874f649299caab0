#include "engine/audio/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/dsp.h"

namespace pel {
namespace {

constexpr float kSettleSeconds = 8;

class Delay {
 public:
  explicit Delay(int n) : buf_(static_cast<size_t>(n > 1 ? n : 1), 0.0f) {}
  float Read() const { return buf_[pos_]; }
  void Write(float v) {
    buf_[pos_] = v;
    if (++pos_ == buf_.size()) pos_ = 0;
  }

 private:
  std::vector<float> buf_;
  size_t pos_ = 0;
};

// Runs a processor over the track. On a loop it first runs over the loop's
// last seconds only to settle its state (the effects here fade by far more
// than 60 dB in that time), then over the whole loop.
template <typename Proc>
void Run(Track& t, float tailSeconds, Proc& proc, float settleSeconds = kSettleSeconds) {
  std::vector<float>& d = t.data();
  if (t.looped()) {
    const size_t settle = std::min(d.size(), static_cast<size_t>(settleSeconds * static_cast<float>(t.rate())));
    for (size_t i = d.size() - settle; i < d.size(); ++i) proc(d[i]);
    for (float& x : d) x = proc(x);
    return;
  }
  t.Reserve(t.size() + static_cast<int64_t>(tailSeconds * t.rate()));
  for (float& x : d) x = proc(x);
}

}  // namespace

void ApplyEcho(Track& t, float delay, float feedback, float wet, float dampHz, float tailSeconds, float dry) {
  Delay line(static_cast<int>(delay * t.rate()));
  dsp::OnePole damp(static_cast<float>(t.rate()), dampHz);
  auto proc = [&](float x) {
    float echo = line.Read();
    line.Write(x + damp.LowPass(echo) * feedback);
    return x * dry + echo * wet;
  };
  Run(t, tailSeconds, proc);
}

namespace {

// Four damped combs in parallel into two all-passes in series, after Schroeder;
// the lines share one buffer so that the loop stays in cache and inlines.
class Reverb {
 public:
  Reverb(int rate, float room, float dampHz) {
    // Mutually prime lengths in samples at 44.1 kHz.
    const int lengths[kLines] = {1116, 1277, 1422, 1557, 556, 341};
    const float scale = static_cast<float>(rate) / 44100.0f * (0.6f + 0.6f * room);
    size_t at = 0;
    for (int i = 0; i < kLines; ++i) {
      len_[i] = std::max<size_t>(1, static_cast<size_t>(lengths[i] * scale));
      base_[i] = at;
      at += len_[i];
    }
    buf_.assign(at, 0.0f);
    fb_ = 0.70f + 0.22f * dsp::Clamp(room, 0.0f, 1.0f);
    damp_ = 1.0f - std::exp(-dsp::kTau * dampHz / static_cast<float>(rate));
  }

  // Runs over n samples; with out null only the state moves (a warm-up).
  // The state lives in locals here: through members the compiler must assume
  // that every write to the buffer may change it.
  void Process(const float* in, float* out, size_t n, float dry, float wet) {
    float* buf = buf_.data();
    float* line[kLines];
    size_t len[kLines], pos[kLines];
    for (int i = 0; i < kLines; ++i) line[i] = buf + base_[i], len[i] = len_[i], pos[i] = pos_[i];
    float l0 = low_[0], l1 = low_[1], l2 = low_[2], l3 = low_[3];
    const float fb = fb_, damp = damp_;
    for (size_t k = 0; k < n; ++k) {
      const float x = in[k];
      float y0 = line[0][pos[0]], y1 = line[1][pos[1]], y2 = line[2][pos[2]], y3 = line[3][pos[3]];
      l0 += damp * (y0 - l0);
      l1 += damp * (y1 - l1);
      l2 += damp * (y2 - l2);
      l3 += damp * (y3 - l3);
      line[0][pos[0]] = x + l0 * fb;
      line[1][pos[1]] = x + l1 * fb;
      line[2][pos[2]] = x + l2 * fb;
      line[3][pos[3]] = x + l3 * fb;
      float sum = 0.25f * (y0 + y1 + y2 + y3);
      for (int i = kCombs; i < kLines; ++i) {
        float b = line[i][pos[i]];
        float v = sum + b * 0.5f;
        line[i][pos[i]] = v;
        sum = b - v * 0.5f;
      }
      for (int i = 0; i < kLines; ++i)
        if (++pos[i] == len[i]) pos[i] = 0;
      if (out) out[k] = x * dry + sum * wet;
    }
    for (int i = 0; i < kLines; ++i) pos_[i] = pos[i];
    low_[0] = l0, low_[1] = l1, low_[2] = l2, low_[3] = l3;
  }

 private:
  static constexpr int kCombs = 4, kLines = 6;
  std::vector<float> buf_;
  size_t base_[kLines] = {}, len_[kLines] = {}, pos_[kLines] = {};
  float low_[kCombs] = {};
  float fb_ = 0.8f, damp_ = 1.0f;
};

}  // namespace

void ApplyReverb(Track& t, float room, float wet, float dampHz, float tailSeconds, float dry) {
  Reverb reverb(t.rate(), room, dampHz);
  std::vector<float>& d = t.data();
  if (t.looped()) {
    const size_t settle = std::min(d.size(), static_cast<size_t>(kSettleSeconds * static_cast<float>(t.rate())));
    reverb.Process(d.data() + d.size() - settle, nullptr, settle, dry, wet);
  } else {
    t.Reserve(t.size() + static_cast<int64_t>(tailSeconds * t.rate()));
  }
  reverb.Process(d.data(), d.data(), d.size(), dry, wet);
}

void ApplyLowPass(Track& t, float hz) {
  dsp::OnePole f(static_cast<float>(t.rate()), hz);
  auto proc = [&](float x) { return f.LowPass(x); };
  Run(t, 0.0f, proc, 0.2f);
}

void ApplyHighPass(Track& t, float hz) {
  dsp::OnePole f(static_cast<float>(t.rate()), hz);
  auto proc = [&](float x) { return f.HighPass(x); };
  Run(t, 0.0f, proc, 0.2f);
}

}  // namespace pel
