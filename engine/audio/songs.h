// The music loops and the activity loops, made by the sequencer at start-up.
#pragma once
#include "engine/audio/audio_clip.h"

namespace pel::songs {

AudioClip Village(int rate);         // warm, unhurried: home
AudioClip DwarfPronghorn(int rate);  // light and nimble: the first, small prey
AudioClip Rabbit(int rate);          // hopping, playful, swung
AudioClip AncientBison(int rate);    // slow, heavy drums over a drone
AudioClip Rest(int rate);            // a crackling fire and crickets
AudioClip Chase(int rate);           // running feet and quick breath

}  // namespace pel::songs
