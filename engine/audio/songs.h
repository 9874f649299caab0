// The music loops and the activity loops, made by the sequencer at start-up.
#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace pel::songs {

AudioClip Village(int rate);         // warm, unhurried: home
AudioClip DwarfPronghorn(int rate);  // light and nimble: the first, small prey
AudioClip Rabbit(int rate);          // hopping, playful, swung
AudioClip AncientBison(int rate);    // slow, heavy drums over a drone
AudioClip Rest(int rate);            // a crackling fire and crickets
AudioClip Chase(int rate);           // running feet and quick breath

// Each loop's length in frames at that rate, fixed by its tempo and bars (the
// fire's by its seconds): known without making the loop.
int64_t VillageFrames(int rate);
int64_t DwarfPronghornFrames(int rate);
int64_t RabbitFrames(int rate);
int64_t AncientBisonFrames(int rate);
int64_t RestFrames(int rate);
int64_t ChaseFrames(int rate);

}  // namespace pel::songs
