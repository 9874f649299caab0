#include "game/ui/sound_sys.h"

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "game/core/manager.h"
#include "game/modes/camera_sys.h"

namespace game {

namespace {
void SetSourceActive(pel::AudioSource* source, bool on) {
  if (pel::GameObject* o = source ? pel::ObjectOf(source) : nullptr) o->SetActive(on);
}
}  // namespace

void SoundSys::PlaySE(const pel::AudioClip* CLIP, float FLOAT遅延) {
  if (!CLIP) return;
  // The source is taken at the request; a source destroyed meanwhile plays nothing.
  pel::Ref<pel::AudioSource> source = pel::RefOf(ThisAudioSource);
  pel::DelayedCall(FLOAT遅延, [source, CLIP] {
    if (pel::AudioSource* s = source.Get()) s->PlayOneShot(CLIP);
  });
}

void SoundSys::SwichBGM(EnumAnimal ENUM) {
  const int chosen = ToInt(ENUM);
  for (int i = 0; i < static_cast<int>(ArrayAudioSourceAnimal.size()); ++i) {
    if (ENUM != EnumAnimal::Nothing && i == chosen)
      SetSourceActive(ArrayAudioSourceAnimal[i], true);
    else if (i != 0)
      SetSourceActive(ArrayAudioSourceAnimal[i], false);
  }
  // Off and on again in village mode: the village music restarts from its beginning.
  SetSourceActive(AudioSourceVillage, false);
  if (Manager && Manager->CameraSys && Manager->CameraSys->SlotEnumMode == EnumMode::Village)
    SetSourceActive(AudioSourceVillage, true);
}

void SoundSys::LoopInitialize() {
  for (pel::AudioSource* s : ArrayLoop) SetSourceActive(s, false);
}

void SoundSys::Loop一時停止(bool BOOL) {
  for (pel::AudioSource* s : ArrayLoop)
    if (s) s->mute = BOOL;
}

}  // namespace game
