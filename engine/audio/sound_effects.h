// The one-shot sounds of the game, made by the synthesiser at start-up.
#pragma once
#include "engine/audio/audio_clip.h"

namespace pel::sfx {

AudioClip Tap(int rate);          // an ordinary tap: a small wooden knock
AudioClip Close(int rate);        // a table or message closes: two falling knocks
AudioClip SwichMode(int rate);    // village ⇄ hunt: a rush of air and two slit-drum notes
AudioClip Fast(int rate);         // fast-forward: a quick rising run
AudioClip AddUnit(int rate);      // a villager joins: drum and a rising flute call
AudioClip Training(int rate);     // training: sticks, a drum and an effort grunt
AudioClip Build(int rate);        // a building rises: horn fanfare over a drum roll
AudioClip Celebration(int rate);  // the hunters bring meat: drums, marimba and cheers
AudioClip UpParameter(int rate);  // a parameter rises: two bright stone chimes
AudioClip TutorialNew(int rate);  // a tutorial step: a gentle three-note chime
AudioClip Observation(int rate);  // a hunter eyes an animal: a curious "hm?"
AudioClip Hit(int rate);          // a blow lands: a thud and a crack
AudioClip VoiceAttack(int rate);  // the selected hunter strikes: "hah!"
AudioClip VoiceAnger(int rate);   // an angry growl: "grr-ah!"

}  // namespace pel::sfx
