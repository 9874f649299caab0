/*
 * Checks the mixer in simulated time: clips with known samples are started as voices, a chosen
 * number of frames is mixed, and output, positions and voice counts are compared with values
 * worked out by hand. Except in the Advance test, output runs at 1000 frames a second, so one
 * frame is one millisecond. Voices move on with each Mix or Advance call, so the order and size of
 * those calls decide what a later check hears.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"

namespace pel {
namespace {

// A clip whose every sample is level, or that counts up from 0 by step.
AudioClip FlatMix(float level, int frames, int rate = 1000) {
  AudioClip c;
  c.name = "flat";
  c.sampleRate = rate;
  // The level must stay below 1: 0.25 becomes 8192, but 1.0 would give 32768, one more than
  // int16_t holds.
  c.samples.assign(static_cast<size_t>(frames), static_cast<int16_t>(level * 32768.0f));
  return c;
}

AudioClip Ramp(int frames, int rate = 1000) {
  AudioClip c;
  c.name = "ramp";
  c.sampleRate = rate;
  // Up to 328 frames fit: frame 327 holds 32700, and the next would overflow int16_t.
  for (int i = 0; i < frames; ++i) c.samples.push_back(static_cast<int16_t>(i * 100));
  return c;
}

std::vector<float> Mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  m.Mix(out.data(), frames, 1);
  return out;
}

TEST(Mixer, OneShotsOverlapAndEnd) {
  Mixer m(1000);
  AudioClip a = FlatMix(0.25f, 100);
  m.Start(&a, nullptr, false);
  Mix(m, 40);
  m.Start(&a, nullptr, false);
  std::vector<float> out = Mix(m, 80);
  EXPECT_NEAR(out[0], 0.5f, 1e-3f);    // both sound
  EXPECT_NEAR(out[59], 0.5f, 1e-3f);
  // The first voice had 60 of its 100 frames left after the opening 40, so frame 59 was its last.
  EXPECT_NEAR(out[60], 0.25f, 1e-3f);  // the first has ended
  EXPECT_EQ(m.voiceCount(), 1u);
  Mix(m, 100);
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, LoopWrapsAndResamples) {
  struct Case {
    int clipRate, outRate;
    int at;          // output frame
    float expected;  // ramp value there (sample index × 100 / 32768)
  };
  const Case cases[] = {
      {1000, 1000, 3, 300}, {1000, 1000, 10, 0}, {1000, 1000, 23, 300},  // straight, wrapped twice
      {500, 1000, 3, 150},  {500, 1000, 19, 450}, {500, 1000, 21, 50},     // half rate: midpoints, across the seam
  };
  // At half rate, frame 19 reads clip position 9.5, midway between sample 900 and the wrapped 0,
  // hence 450.
  for (const Case& k : cases) {
    Mixer m(k.outRate);
    AudioClip r = Ramp(10, k.clipRate);
    m.Start(&r, nullptr, true);
    std::vector<float> out = Mix(m, 30);
    EXPECT_NEAR(out[static_cast<size_t>(k.at)] * 32768.0f, k.expected, 2.0f) << k.clipRate << " " << k.at;
  }
}

TEST(Mixer, MasterMuteSilencesWhileTimeRunsOn) {
  Mixer m(1000);
  AudioClip a = FlatMix(0.5f, 10000);
  uint32_t id = m.Start(&a, nullptr, true);
  m.SetMuted(true);
  std::vector<float> out = Mix(m, 200);
  // Only the last of 200 frames is checked, which leaves a gradual gain change time to settle.
  EXPECT_LT(std::fabs(out.back()), 1e-4f);
  EXPECT_NEAR(m.Position(id), 0.2, 1e-6);
  m.SetMuted(false);
  out = Mix(m, 200);
  EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
  m.SetMasterVolume(0.5f);
  out = Mix(m, 200);
  EXPECT_NEAR(out.back(), 0.25f, 1e-3f);
}

TEST(Mixer, StopCountsAtOnceAndFadesWithoutAClick) {
  Mixer m(1000);
  AudioClip a = FlatMix(0.5f, 10000);
  uint32_t id = m.Start(&a, nullptr, true);
  Mix(m, 10);
  m.Stop(id);
  // The id counts as stopped at once, although the voice lives on until its fade has been mixed.
  EXPECT_FALSE(m.IsPlaying(id));
  std::vector<float> out = Mix(m, 100);
  EXPECT_GT(out[0], 0.3f);  // still fading
  EXPECT_LT(out[0] - out[1], 0.2f);
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(Mixer, LoudSumsAreLimitedNotWrapped) {
  Mixer m(1000);
  AudioClip a = FlatMix(0.9f, 100);
  for (int i = 0; i < 4; ++i) m.Start(&a, nullptr, false);
  std::vector<int16_t> out(20);
  // Four voices sum to 3.6 times full scale; wrapped into 16 bits that would come out near -13108.
  m.MixInt16(out.data(), 10, 2);
  for (int16_t s : out) {
    EXPECT_GT(s, 30000);
    EXPECT_LE(s, 32767);
  }
}

TEST(Mixer, AFloodOfRequestsIsCapped) {
  Mixer m(1000);
  AudioClip a = FlatMix(0.01f, 100000);
  AudioClip music = FlatMix(0.01f, 100000);
  uint32_t loop = m.Start(&music, nullptr, true);
  for (int i = 0; i < 500; ++i) m.Start(&a, nullptr, false);
  EXPECT_LE(m.voiceCount(), Mixer::kMaxVoices);
  EXPECT_TRUE(m.IsPlaying(loop));  // one-shots make room, not the music
}

TEST(Mixer, AdvanceMovesVoicesOnWithoutADevice) {
  Mixer m(44100);
  AudioClip a = FlatMix(0.1f, 22050, 44100);
  uint32_t shot = m.Start(&a, nullptr, false);
  uint32_t loop = m.Start(&a, nullptr, true);
  for (int i = 0; i < 40; ++i) m.Advance(1.0 / 60);
  EXPECT_FALSE(m.IsPlaying(shot));
  EXPECT_TRUE(m.IsPlaying(loop));
  // The 40 steps make 0.667 s and the clip lasts 0.5 s, so the loop has wrapped once, to 0.167 s.
  EXPECT_NEAR(m.Position(loop), 40.0 / 60 - 0.5, 1e-3);
}

TEST(Mixer, NothingToPlayStartsNothing) {
  Mixer m(1000);
  AudioClip empty;
  // Id 0 means that no voice was started.
  EXPECT_EQ(m.Start(nullptr, nullptr, false), 0u);
  EXPECT_EQ(m.Start(&empty, nullptr, true), 0u);
  EXPECT_EQ(m.voiceCount(), 0u);
}

}  // namespace
}  // namespace pel
