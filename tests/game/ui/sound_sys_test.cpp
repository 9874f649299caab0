/*
 * Checks the sound system by what the fixture's mixer really plays. A one-shot request goes
 * through a delayed call before it reaches the single source, so tests step frames and then
 * listen. Music and activity loops are switched by activating their objects, which also starts
 * them.
 */
#include "game/ui/sound_sys.h"

#include "tests/game/ui/game_ui_fixture.h"

namespace game::testing {
namespace {

using SoundSysTest = GameUiFixture;

TEST_F(SoundSysTest, PlaySEWaitsForTheDelayedCallAndIgnoresTheTimeScale) {
  SoundSys* s = Sound();
  s->PlaySE(nullptr, 0);
  // The delay is a tween, so an empty runner proves that nothing is pending.
  EXPECT_EQ(tweens.activeCount(), 0u) << "no clip schedules nothing";

  loop.clock.timeScale = 0;  // a tutorial page is open
  s->PlaySE(s->ClipTap, 0);
  EXPECT_EQ(Heard(), "") << "not inside the caller";
  Frames(1);
  EXPECT_EQ(Heard(), "ClipTap");

  // Clips last one second; waiting longer makes the next silence mean that ClipFast has not begun.
  Seconds(1.1f);  // the tap has ended
  s->PlaySE(s->ClipFast, 1.0f);
  Seconds(0.9f);
  EXPECT_EQ(Heard(), "");
  Seconds(0.15f);
  EXPECT_EQ(Heard(), "ClipFast") << "a real second, at time scale 0";
}

TEST_F(SoundSysTest, TwoRequestsOfOneClipOverlapOnTheOneSource) {
  SoundSys* s = Sound();
  s->PlaySE(s->ClipClose, 0.5f);
  s->PlaySE(s->ClipClose, 0.5f);
  Seconds(0.55f);
  // Heard() matches one level to one clip and cannot count overlaps, so voices are counted
  // instead.
  EXPECT_EQ(mixer.voiceCount(), 2u);
  EXPECT_TRUE(mixer.AnyPlaying(s->ThisAudioSource));
}

TEST_F(SoundSysTest, SwichBGMFollowsTheKindAndTheMode) {
  struct Case {
    const char* what;
    EnumMode mode;
    EnumAnimal kind;
    bool entry0Before;
    std::vector<bool> grounds;  // entries 0..3 after
    bool village;
  };
  const Case cases[] = {
      {"back to the village", EnumMode::Village, EnumAnimal::Nothing, true, {true, false, false, false}, true},
      {"entry 0 is left as it was", EnumMode::Village, EnumAnimal::Nothing, false, {false, false, false, false}, true},
      {"nothing in hunt mode", EnumMode::Hunt, EnumAnimal::Nothing, false, {false, false, false, false}, false},
      {"a rabbit hunt", EnumMode::Hunt, EnumAnimal::Rabbit, false, {false, false, true, false}, false},
      {"a kind without music", EnumMode::Hunt, static_cast<EnumAnimal>(7), false, {false, false, false, false}, false},
  };
  SoundSys* s = Sound();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Grounds 1 to 3 and the village start active, so a false afterwards shows that SwichBGM
    // switched them off. Entry 0 starts either way to show that it is left alone.
    for (size_t i = 0; i < 4; ++i) pel::ObjectOf(s->ArrayAudioSourceAnimal[i])->SetActive(i != 0 || c.entry0Before);
    pel::ObjectOf(s->AudioSourceVillage)->SetActive(true);
    camera.SlotEnumMode = c.mode;
    s->SwichBGM(c.kind);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(pel::ObjectOf(s->ArrayAudioSourceAnimal[i])->activeSelf(), c.grounds[i]) << "entry " << i;
      EXPECT_EQ(Playing(s->ArrayAudioSourceAnimal[i]), c.grounds[i]) << "entry " << i;
    }
    EXPECT_EQ(pel::ObjectOf(s->AudioSourceVillage)->activeSelf(), c.village);
    EXPECT_EQ(Playing(s->AudioSourceVillage), c.village);
  }
}

TEST_F(SoundSysTest, SwichBGMRestartsTheVillageMusic) {
  SoundSys* s = Sound();
  pel::ObjectOf(s->AudioSourceVillage)->SetActive(true);
  mixer.Advance(0.5);
  // Without this guard, music that never advanced would pass the restart check below.
  ASSERT_GT(s->AudioSourceVillage->time(), 0.4);
  s->SwichBGM(EnumAnimal::Nothing);
  EXPECT_LT(s->AudioSourceVillage->time(), 0.01);
}

TEST_F(SoundSysTest, MutedLoopsStayMutedThroughInitializeAndPlaySilently) {
  SoundSys* s = Sound();
  pel::AudioSource* chase = s->ArrayLoop[1];
  s->LoopChase->SetActive(true);
  s->Loop一時停止(true);
  // Initializing deactivates the loops but must not clear the mute set just before.
  s->LoopInitialize();
  for (pel::AudioSource* l : s->ArrayLoop) {
    EXPECT_FALSE(pel::ObjectOf(l)->activeSelf());
    EXPECT_TRUE(l->mute);
  }
  s->LoopChase->SetActive(true);
  EXPECT_TRUE(Playing(chase));
  EXPECT_EQ(Heard(), "") << "plays, unheard";
  s->Loop一時停止(false);
  // The loop was already running, so lifting the mute makes it audible without a restart.
  EXPECT_EQ(Heard(), "LoopChase");
}

}  // namespace
}  // namespace game::testing
