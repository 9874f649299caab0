// Time effects applied to a whole track: a feedback echo and a small reverb.
// On a looped track they run in their steady state (one warm-up pass round the
// loop, then the pass that is kept), so the repeats of the loop's end sound at
// its head exactly as they would when the loop plays on. A one-shot track grows
// by tailSeconds so that the effect can ring out.
#pragma once
#include "engine/audio/track.h"

namespace pel {

// delay in seconds; feedback is the level of each repeat relative to the last;
// dampHz darkens each repeat; wet is the level of the echoes added to the dry sound.
// The dry sound is kept at level dry (0 leaves the echoes alone).
void ApplyEcho(Track& t, float delay, float feedback, float wet, float dampHz, float tailSeconds = 1.0f,
               float dry = 1.0f);

// room in [0, 1] (small hut … cave); wet is the reverb level added to the dry
// sound, which is kept at level dry (0 for a reverb send).
void ApplyReverb(Track& t, float room, float wet, float dampHz = 5000.0f, float tailSeconds = 1.0f, float dry = 1.0f);

// One-pole tone shaping: darken above hz, or take away rumble (and offset) below hz.
void ApplyLowPass(Track& t, float hz);
void ApplyHighPass(Track& t, float hz);

}  // namespace pel
