/*
 * Plays constant-level clips through AudioSource and a Mixer, and judges the result by the mixed
 * level, the playback time and the voice count. No sound device or real time is involved: playback
 * moves on only when Level mixes frames, and at 1000 Hz one frame is a millisecond. Each expected
 * time is therefore the sum of the frames mixed so far.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/scene/scene.h"

namespace pel {
namespace {

AudioClip Flat(float level, int frames) {
  AudioClip c;
  c.name = "flat";
  c.sampleRate = 1000;
  // A level of 0.25 becomes the sample 8192. The level must stay below 1, as 32768 does not fit in
  // int16_t.
  c.samples.assign(static_cast<size_t>(frames), static_cast<int16_t>(level * 32768.0f));
  return c;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    scene.MakeCurrent();
    AudioSource::RegisterHooks(scene);
  }
  // A looping music source on an object of its own under root.
  AudioSource* Music(const char* name) {
    GameObject* o = scene.CreateObject(name, root);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->mixer = &mixer;
    s->clip = &music;
    s->loop = true;
    s->playOnActive = true;
    // Runs after the fields are set, so the source already has its mixer and clip when it starts.
    scene.RunStarts();
    return s;
  }
  // Also advances playback by the given frames. Only the last sample is returned, which leaves the
  // rest of the block for a change of level to settle.
  float Level(int frames = 50) {
    std::vector<float> out(static_cast<size_t>(frames));
    mixer.Mix(out.data(), frames, 1);
    return out.back();
  }

  // Declared before scene, so the mixer and clips are destroyed after the sources that point to
  // them.
  Mixer mixer{1000};
  AudioClip music = Flat(0.25f, 5000);
  AudioClip shot = Flat(0.125f, 300);
  Scene scene;
  GameObject* root = scene.CreateObject("Sound");
};

TEST_F(AudioSourceTest, PlaysFromTheStartWhileActiveInTheHierarchy) {
  AudioSource* s = Music("BGM");
  GameObject* o = ObjectOf(s);
  ASSERT_TRUE(s->IsPlaying());
  Level(700);
  EXPECT_NEAR(s->time(), 0.7, 1e-6);

  o->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->time(), 0.0, 1e-9);  // from the start again

  root->SetActive(false);  // a parent going inactive stops it too
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_NEAR(Level(200), 0.0f, 1e-4f);
  root->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* s = Music("LoopChase");
  EXPECT_NEAR(Level(), 0.25f, 1e-3f);
  s->mute = true;
  EXPECT_NEAR(Level(200), 0.0f, 1e-4f);
  EXPECT_TRUE(s->IsPlaying());
  // 50 + 200 frames have been mixed, 200 of them muted.
  EXPECT_NEAR(s->time(), 0.25, 1e-6);  // the position kept moving
  s->mute = false;
  EXPECT_NEAR(Level(), 0.25f, 1e-3f);
  EXPECT_NEAR(s->time(), 0.3, 1e-6);
}

TEST_F(AudioSourceTest, MutedLoopActivatedLaterStartsSilent) {
  AudioSource* s = Music("LoopRest");
  GameObject* o = ObjectOf(s);
  // Set before the source is activated again, so the restarted loop must be silent from its first
  // block.
  s->mute = true;
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(Level(200), 0.0f, 1e-4f);
  s->mute = false;
  EXPECT_NEAR(Level(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, OneShotsOverlapOnOneSource) {
  GameObject* o = scene.CreateObject("SoundSys", root);
  AudioSource* s = o->AddComponent<AudioSource>();
  s->mixer = &mixer;
  scene.RunStarts();
  EXPECT_FALSE(s->IsPlaying());
  s->PlayOneShot(&shot);
  s->PlayOneShot(&shot);
  // Two shots of 0.125 add up to 0.25.
  EXPECT_NEAR(Level(), 0.25f, 1e-3f);
  s->PlayOneShot(nullptr);  // no clip: nothing
  s->volume = 0.5f;
  // The volume also applies to shots already playing: 0.25 * 0.5 = 0.125.
  EXPECT_NEAR(Level(), 0.125f, 1e-3f);
  // Brings the total to 400 frames, past the 300 of the shots.
  Level(300);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, InactiveSourcePlaysNothing) {
  GameObject* o = scene.CreateObject("Off", root);
  AudioSource* s = o->AddComponent<AudioSource>();
  s->mixer = &mixer;
  s->clip = &music;
  scene.RunStarts();
  o->SetActive(false);
  s->Play();
  s->PlayOneShot(&shot);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsEverything) {
  AudioSource* s = Music("BGM");
  s->PlayOneShot(&shot);
  Level(100);
  s->Play();
  EXPECT_NEAR(s->time(), 0.0, 1e-9);
  // The shot has 200 of its 300 frames left here, so a shot left playing would still sound in the
  // last frame of the next block.
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_NEAR(Level(200), 0.0f, 1e-4f);
}

TEST_F(AudioSourceTest, DestroyedSourceLeavesNothingBehind) {
  AudioSource* s = Music("BGM");
  s->PlayOneShot(&shot);
  scene.Destroy(ObjectOf(s));
  // Destroy alone is not enough for this test; the removal is carried out here, before the next
  // mix.
  scene.ProcessDestroys(0);
  EXPECT_NEAR(Level(200), 0.0f, 1e-4f);  // its voices no longer read it
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
}  // namespace pel
