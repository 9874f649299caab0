// Short vocal sounds (grunts, shouts, hums) by formant synthesis: a glottal
// buzz with a pitch contour through three resonances that glide from one vowel
// to another, with breath at the start and an optional growl.
#pragma once
#include "engine/audio/track.h"

namespace pel {

struct Vowel {
  float f1, f2, f3;  // formant frequencies, Hz

  static Vowel A() { return {750, 1150, 2500}; }
  static Vowel O() { return {520, 860, 2450}; }
  static Vowel U() { return {330, 800, 2250}; }
  static Vowel E() { return {520, 1750, 2500}; }
  static Vowel Uh() { return {620, 1200, 2400}; }
  static Vowel M() { return {280, 1000, 2200}; }  // a closed-mouth hum
};

struct VoiceShape {
  float length = 0.4f;                             // seconds
  float pitchStart = 160, pitchPeak = 200, pitchEnd = 130;  // Hz; the peak comes at peakAt
  float peakAt = 0.3f;                             // fraction of the length
  Vowel from = Vowel::Uh(), to = Vowel::A();
  float breath = 0.06f;   // seconds of breathy "h" before the voice
  float growl = 0;        // 0 clean … 1 rough
  float punch = 0;        // extra level right at the onset (a shout), 0 … 1
  float amp = 1;
};

void Voice(Track& t, double at, const VoiceShape& v);

}  // namespace pel
