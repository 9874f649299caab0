/*
 * Renders a music loop from text patterns. Melody and Hits cut a pattern into steps and repeat it
 * until the loop is full; a sounding step goes to Play, which shifts its time and level a little,
 * gets the samples from the cache behind Rendered and adds them to two looped tracks, dry and
 * send. Finish makes echo and reverb from the send track and adds them to the dry one. Swing must
 * be set before patterns are added; Finish changes both tracks in place, so it comes last and
 * once.
 */
#include "engine/audio/sequencer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/dsp.h"
#include "engine/audio/effects.h"

namespace pel {
namespace {

// The tokens are views into s and must not outlive it. None is empty, which Melody relies on when
// it calls back().
std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\n' && s[j] != '\t') ++j;
    if (j > i && s.substr(i, j - i) != "|") out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

float HitLevel(char c) {
  switch (c) {
    case 'X': return 1.0f;
    case 'x': return 0.7f;
    case 'o': return 0.4f;
    default: return 0.0f;
  }
}

}  // namespace

// Takes a letter, one optional accidental, then digits to the very end. "Bb2" is 12 * 3 + 11 - 1 =
// 46.
int ParseNote(std::string_view name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int n = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') n += 1, ++i;
  else if (i < name.size() && name[i] == 'b') n -= 1, ++i;
  if (i >= name.size() || name[i] < '0' || name[i] > '9') return -1;
  int octave = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) octave = octave * 10 + (name[i] - '0');
  if (i != name.size()) return -1;
  return 12 * (octave + 1) + n;
}

int64_t Sequencer::LoopFrames(int rate, float bpm, int bars, int beatsPerBar) {
  return static_cast<int64_t>(std::llround(bars * beatsPerBar * 60.0 / bpm * rate));
}

Sequencer::Sequencer(int rate, float bpm, int bars, int beatsPerBar)
    : bpm_(bpm),
      beats_(bars * beatsPerBar),
      dry_(rate, LoopFrames(rate, bpm, bars, beatsPerBar), true),
      send_(rate, LoopFrames(rate, bpm, bars, beatsPerBar), true) {}

// Moves only beats whose fraction is one half, with a tolerance for rounding in summed steps: at
// swing 0.12, 2.5 becomes 2.56 while 2.25 stays.
double Sequencer::Swung(double beat) const {
  double frac = beat - std::floor(beat);
  return std::fabs(frac - 0.5) < 1e-6 ? beat + swing_ * 0.5 : beat;
}

// Notes are rendered at level 1 and amp and send are left out of the key, because Play applies
// them afterwards. The returned reference outlives later additions, since a deque does not move
// its elements on emplace_back.
const std::vector<float>& Sequencer::Rendered(const Layer& layer, float hz, float length, uint32_t variant) {
  NoteKey key{layer.play, hz, length, layer.tone, variant};
  for (const auto& [k, samples] : rendered_)
    if (k.play == key.play && k.hz == key.hz && k.length == key.length && k.tone == key.tone && k.variant == key.variant)
      return samples;
  inst::Note n;
  n.hz = hz;
  n.length = length;
  n.amp = 1.0f;
  n.tone = layer.tone;
  n.seed = variant + 1;
  Track scratch(dry_.rate(), 0, false);
  layer.play(scratch, n);
  rendered_.emplace_back(key, std::move(scratch.data()));
  return rendered_.back().second;
}

void Sequencer::Play(const Layer& layer, double beat, float hz, double lengthBeats, float velocity) {
  // A player is never quite on the grid: a few milliseconds and a little level.
  jitter_ = jitter_ * 1664525u + 1013904223u;
  float r1 = static_cast<float>(jitter_ >> 8) / 16777216.0f;
  jitter_ = jitter_ * 1664525u + 1013904223u;
  float r2 = static_cast<float>(jitter_ >> 8) / 16777216.0f;
  // With r1 and r2 in [0, 1), a note lands between 1 ms early and 5 ms late, at 0.92 to 1.08 of
  // its level.
  double when = BeatSeconds(Swung(beat)) + (r1 - 0.5f) * 0.006f + 0.002;
  float amp = layer.amp * velocity * (0.92f + 0.16f * r2);
  const std::vector<float>& d = Rendered(layer, hz, static_cast<float>(BeatSeconds(lengthBeats)), (jitter_ >> 20) & 1u);
  int64_t at = dry_.Index(when);
  std::vector<float>& dry = dry_.data();
  std::vector<float>& send = send_.data();
  const int64_t loop = dry_.size();
  const float keep = 1.0f - layer.send;
  // A note on beat 0 can be nudged before time zero. % keeps the sign, so loop is added to bring
  // the index back into range.
  int64_t pos = ((at % loop) + loop) % loop;
  for (size_t i = 0; i < d.size();) {
    // Runs stop at the loop's end and go on from its head: with a loop of 1000, position 900 and
    // 250 samples, they are 100 and 150 long.
    size_t run = std::min<size_t>(d.size() - i, static_cast<size_t>(loop - pos));
    for (size_t k = 0; k < run; ++k) {
      float v = d[i + k] * amp;
      dry[static_cast<size_t>(pos) + k] += v * keep;
      send[static_cast<size_t>(pos) + k] += v * layer.send;
    }
    i += run;
    pos = 0;
  }
}

void Sequencer::Melody(std::string_view steps, double stepBeats, const Layer& layer, double fromBeat) {
  std::vector<std::string_view> tok = Tokens(steps);
  if (tok.empty()) return;
  // stepBeats must be above zero, or start would never reach beats_. Hits has the same need.
  for (double start = fromBeat; start < beats_; start += stepBeats * static_cast<double>(tok.size())) {
    for (size_t i = 0; i < tok.size(); ++i) {
      std::string_view t = tok[i];
      if (t == "." || t == "-") continue;
      float velocity = 1.0f;
      if (t.back() == '!') velocity = 1.25f, t.remove_suffix(1);
      else if (t.back() == '?') velocity = 0.6f, t.remove_suffix(1);
      // "A4 -" in half-beat steps gives hold 2 and a length of 0.5 * 2 * 0.92 = 0.92 beats, which
      // leaves a short gap before the next note.
      size_t hold = 1;
      while (i + hold < tok.size() && tok[i + hold] == "-") ++hold;
      double beat = start + stepBeats * static_cast<double>(i);
      if (beat >= beats_) break;
      size_t p = 0;
      // After the last chord note p is past t.size() and the loop ends. A name that ParseNote
      // rejects is silent, but its step still takes its time.
      while (p <= t.size()) {
        size_t q = t.find('+', p);
        if (q == std::string_view::npos) q = t.size();
        int midi = ParseNote(t.substr(p, q - p));
        if (midi >= 0)
          Play(layer, beat, dsp::NoteHz(static_cast<float>(midi + layer.transpose)), stepBeats * hold * 0.92,
               velocity);
        p = q + 1;
      }
    }
  }
}

void Sequencer::Hits(std::string_view steps, double stepBeats, const Layer& layer, double fromBeat) {
  std::string pattern;
  for (char c : steps)
    if (c != ' ' && c != '|' && c != '\n') pattern += c;
  if (pattern.empty()) return;
  for (double start = fromBeat; start < beats_; start += stepBeats * static_cast<double>(pattern.size())) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      double beat = start + stepBeats * static_cast<double>(i);
      if (beat >= beats_) break;
      float v = HitLevel(pattern[i]);
      if (v > 0) Play(layer, beat, layer.hz, stepBeats, v);
    }
  }
}

void Sequencer::Note(const Layer& layer, double beat, float hz, double lengthBeats) {
  Play(layer, beat, hz, lengthBeats, 1.0f);
}

AudioClip Sequencer::Finish(std::string name, float room, float reverb, float echoBeats, float echoLevel,
                            float peak) {
  if (echoBeats > 0 && echoLevel > 0) {
    // Copied before ApplyReverb alters send_, so that the echo is made from the plain signal.
    Track echo = send_;
    ApplyEcho(echo, static_cast<float>(BeatSeconds(echoBeats)), 0.38f, echoLevel, 2500.0f, 0.0f, 0.0f);
    for (size_t i = 0; i < dry_.data().size(); ++i) dry_.data()[i] += echo.data()[i];
  }
  ApplyReverb(send_, room, reverb, 4500.0f, 0.0f, 1.0f);
  for (size_t i = 0; i < dry_.data().size(); ++i) dry_.data()[i] += send_.data()[i];
  ApplyHighPass(dry_, 30.0f);
  // Keeps the cutoff below half the sample rate: at 22050 it is 8820, not 11000.
  ApplyLowPass(dry_, std::fmin(11000.0f, 0.4f * static_cast<float>(dry_.rate())));
  AudioClip c = ClipFromTrack(std::move(name), dry_, peak);
  c.loop = true;
  return c;
}

}  // namespace pel
