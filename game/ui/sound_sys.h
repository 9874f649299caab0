// SoundSys: one-shot sounds after a real-time delay, the background music of
// the village and the hunting grounds, and the activity loops of the hunt.
#pragma once
#include <vector>

#include "game/core/enums.h"

namespace pel {
struct AudioClip;
class AudioSource;
class GameObject;
}  // namespace pel

namespace game {

class Manager;

class SoundSys {
 public:
  const pel::AudioClip* ClipClose = nullptr;
  const pel::AudioClip* ClipSwichMode = nullptr;
  const pel::AudioClip* ClipTap = nullptr;
  const pel::AudioClip* ClipFast = nullptr;
  std::vector<pel::AudioSource*> ArrayLoop;  // the rest loop and the chase loop
  pel::GameObject* LoopRest = nullptr;
  pel::GameObject* LoopChase = nullptr;
  // Music of the hunting grounds by EnumAnimal value; entry 0 is never switched.
  std::vector<pel::AudioSource*> ArrayAudioSourceAnimal;
  pel::AudioSource* AudioSourceVillage = nullptr;
  pel::AudioSource* ThisAudioSource = nullptr;  // every one-shot plays here
  game::Manager* Manager = nullptr;

  // Plays CLIP once after FLOAT遅延 seconds of real time (a delay of 0 still
  // waits for the next tween update); no clip schedules nothing.
  void PlaySE(const pel::AudioClip* CLIP, float FLOAT遅延);
  // The music of hunting ground ENUM, or the village music in village mode.
  void SwichBGM(EnumAnimal ENUM);
  // Stops every activity loop (deactivates its object).
  void LoopInitialize();
  // Mutes (true) or unmutes (false) every activity loop.
  void Loop一時停止(bool BOOL);
};

}  // namespace game
