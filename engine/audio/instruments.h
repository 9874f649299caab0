// The instruments of the synthesiser: each adds one note to a track. Wood,
// skin, stone, bone and gut — the sounds a stone-age village could make.
// Every note starts from silence over a millisecond or two and ends at
// silence, so notes can overlap a loop's seam without a click.
#pragma once
#include <cstdint>

#include "engine/audio/track.h"

namespace pel::inst {

struct Note {
  double at = 0;       // start, seconds into the track
  float hz = 440;      // pitch (a drum's body pitch)
  float length = 0.25f;  // seconds the note is held (struck sounds ring on by themselves)
  float amp = 1;       // peak level before the clip is normalised
  float tone = 0.5f;   // 0 dark / short … 1 bright / long; each instrument reads it its own way
  uint32_t seed = 0;   // varies the noise of otherwise equal notes
};

using Instrument = void (*)(Track&, const Note&);

void Marimba(Track& t, const Note& n);     // wooden bars over gourds: bright strike, warm ring
void LogDrum(Track& t, const Note& n);     // hollow slit drum, short and round
void Lithophone(Track& t, const Note& n);  // struck stone bar: inharmonic, long ring (chimes)
void BoneFlute(Track& t, const Note& n);   // breathy, soft attack, delayed vibrato
void Horn(Track& t, const Note& n);        // horn trumpet for fanfares, brassy swell
void Pluck(Track& t, const Note& n);       // gut string (plucked-string model)
void Bass(Track& t, const Note& n);        // low plucked string with a round sine body
void FrameDrum(Track& t, const Note& n);   // skin drum; tone deepens and lengthens it
void Shaker(Track& t, const Note& n);      // seeds in a gourd
void Sticks(Track& t, const Note& n);      // clap sticks
// Droning tube with a slow "wah" (tone = wah rate in Hz) and a partner a
// quarter hertz above. It fades in and out over kDroneFade seconds; held for a
// loop's length plus kDroneFade, with hz, tone and 0.25 whole numbers of cycles
// per loop, its end crossfades into its start in phase: a drone without a seam.
constexpr float kDroneFade = 0.3f;
void Drone(Track& t, const Note& n);
// Air: band-passed noise sweeping from fromHz to toHz over length seconds.
void Whoosh(Track& t, double at, float length, float fromHz, float toHz, float amp);

}  // namespace pel::inst
