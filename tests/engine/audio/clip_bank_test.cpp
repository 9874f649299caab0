#include "engine/audio/clip_bank.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/instruments.h"
#include "engine/audio/sequencer.h"

namespace pel {
namespace {

double Rms(const AudioClip& c) {
  double sum = 0;
  for (int16_t s : c.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(c.samples.size())) / 32768.0;
}

TEST(ClipBank, EveryClipIsAudibleAndBelowFullScale) {
  const ClipBank& bank = ClipBank::Shared();
  for (const std::string& name : ClipBank::Names()) {
    const AudioClip* c = bank.Get(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->name, name);
    ASSERT_GT(c->frames(), c->sampleRate / 20) << name;
    EXPECT_GT(Rms(*c), 0.02) << name;
    int peak = 0;
    for (int16_t s : c->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32000) << name << " reaches full scale";
  }
}

TEST(ClipBank, UnknownNameIsNone) { EXPECT_EQ(ClipBank::Shared().Get("NoSuchClip"), nullptr); }

// Playing a loop end to start must sound like playing on: the samples on both
// sides of the seam meet, and so do their slopes.
TEST(ClipBank, LoopsJoinWithoutAClick) {
  for (const char* name : {"MusicVillage", "MusicDwarfPronghorn", "MusicRabbit", "MusicAncientBison", "LoopRest",
                           "LoopChase"}) {
    const AudioClip* c = ClipBank::Shared().Get(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->loop) << name;
    const int64_t n = c->frames();
    ASSERT_GT(n, 4);
    const float first = c->Sample(0), second = c->Sample(1), last = c->Sample(n - 1), before = c->Sample(n - 2);
    EXPECT_NEAR(first, last, 0.03f) << c->name;
    EXPECT_NEAR(second - first, last - before, 0.03f) << c->name;
  }
}

TEST(ClipBank, MusicLoopsLastWholeBeats) {
  struct Case {
    const char* name;
    double bpm;
    int beats;
  };
  const Case cases[] = {{"MusicVillage", 96, 64}, {"MusicDwarfPronghorn", 120, 32}, {"MusicRabbit", 138, 32},
                        {"MusicAncientBison", 80, 32}, {"LoopChase", 160, 8}};
  for (const Case& k : cases) {
    const AudioClip* c = ClipBank::Shared().Get(k.name);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->length(), k.beats * 60.0 / k.bpm, 1.0 / c->sampleRate) << k.name;
  }
}

// A note that rings past the end of a loop is heard at its start instead of
// being cut off.
TEST(Sequencer, NoteRingingPastTheEndWrapsToTheStart) {
  Sequencer s(8000, 60, 1);  // 4 s
  Layer l;
  l.play = inst::Marimba;
  l.send = 0;
  s.Note(l, 3.875, 220, 0.25);  // starts 125 ms before the end and rings for about two seconds
  AudioClip c = s.Finish("t", 0, 0);
  ASSERT_EQ(c.frames(), 32000);
  double head = 0, middle = 0;
  for (int i = 0; i < 800; ++i) head += std::fabs(c.Sample(i)), middle += std::fabs(c.Sample(16000 + i));
  EXPECT_GT(head, 20 * middle + 1.0);
}

TEST(Sequencer, ParsesNoteNames) {
  struct Case {
    const char* name;
    int midi;
  };
  const Case cases[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Db4", 61}, {"B3", 59}, {"Cb4", 59},
                        {"E2", 40}, {"G10", 139}, {"H4", -1}, {"C", -1}, {"C4x", -1}, {"", -1}};
  for (const Case& k : cases) EXPECT_EQ(ParseNote(k.name), k.midi) << k.name;
}

}  // namespace
}  // namespace pel
