// Clips are made when first needed, not when the bank is built, and come out
// as the synthesiser makes them, whichever thread asks first.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/audio/clip_bank.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_effects.h"

namespace pel {
namespace {

bool Made(const AudioClip& c) { return !c.maker || c.maker->made(); }

TEST(ClipOnNeed, ABankMakesNothingUntilAClipIsPlayedOrMeasured) {
  ClipBank bank;
  for (const auto& c : bank.clips()) EXPECT_FALSE(Made(*c)) << c->name;
  const AudioClip* tap = bank.Get("Tap");
  const AudioClip* music = bank.Get("MusicVillage");
  ASSERT_TRUE(tap && music);
  EXPECT_TRUE(music->loop) << "known before it is made";
  EXPECT_EQ(music->sampleRate, ClipBank::kLoopRate);

  Mixer mixer;
  EXPECT_NE(mixer.Start(tap, nullptr, false), 0u) << "playing makes it";
  EXPECT_TRUE(Made(*tap));
  EXPECT_FALSE(Made(*music));
  EXPECT_GT(music->length(), 10.0);
  EXPECT_TRUE(Made(*music));
  int made = 0;
  for (const auto& c : bank.clips()) made += Made(*c);
  EXPECT_EQ(made, 2);

  AudioClip direct = sfx::Tap(ClipBank::kOneShotRate);
  EXPECT_EQ(tap->samples, direct.samples) << "the same sound as made at once";
}

TEST(ClipOnNeed, ThreadsAskingTogetherGetOneClip) {
  ClipBank bank;
  const AudioClip* clip = bank.Get("Celebration");
  ASSERT_NE(clip, nullptr);
  std::vector<int64_t> frames(4, 0);
  std::vector<std::thread> askers;
  for (size_t i = 0; i < frames.size(); ++i) askers.emplace_back([&, i] { frames[i] = clip->frames(); });
  for (std::thread& t : askers) t.join();
  for (int64_t f : frames) EXPECT_EQ(f, static_cast<int64_t>(clip->samples.size()));
  EXPECT_GT(frames[0], 0);
}

TEST(ClipOnNeed, ALoopKeepsTimeBeforeItIsMadeAndComesOutAsLongAsPlanned) {
  ClipBank bank;
  const AudioClip* music = bank.Get("MusicVillage");
  ASSERT_NE(music, nullptr);
  const double seconds = static_cast<double>(music->plannedFrames) / music->sampleRate;
  ASSERT_GT(seconds, 10.0);

  Mixer mixer;
  uint32_t id = mixer.Start(music, nullptr, true);
  ASSERT_NE(id, 0u);
  mixer.Advance(2.5);
  mixer.Advance(seconds);  // once round the loop
  EXPECT_FALSE(Made(*music)) << "keeping time needs no samples";
  EXPECT_NEAR(mixer.Position(id), 2.5, 1e-3);
  std::vector<float> out(256, 0.0f);
  mixer.Mix(out.data(), 256, 1);
  EXPECT_TRUE(Made(*music)) << "sounding needs them";
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; }));

  // Where a voice wraps is where the made loop ends.
  for (const auto& c : bank.clips()) {
    if (!c->loop) continue;
    EXPECT_EQ(c->plannedFrames, c->frames()) << c->name;
  }
}

// A recipe that comes out at another length than planned is logged, and the
// clip still holds the planned frames: voices play that many and must not
// read past the samples.
TEST(ClipOnNeed, AClipMadeAtAnotherLengthHoldsThePlannedFrames) {
  for (size_t made : {size_t{100}, size_t{300}}) {
    SCOPED_TRACE(made);
    AudioClip clip;
    clip.name = "Odd";
    clip.plannedFrames = 200;
    clip.maker = std::make_shared<ClipMaker>([made] {
      AudioClip c;
      c.samples.assign(made, 7);
      return c;
    });
    ASSERT_EQ(clip.frames(), 200);
    EXPECT_EQ(clip.samples[std::min<size_t>(made, 200) - 1], 7);
    EXPECT_EQ(clip.samples.back(), made < 200 ? 0 : 7) << "padded with silence, or cut";
  }
}

}  // namespace
}  // namespace pel
