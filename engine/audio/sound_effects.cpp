// Sections: interface sounds · village sounds · chimes · hunt sounds and voices.
#include "engine/audio/sound_effects.h"

#include "engine/audio/dsp.h"
#include "engine/audio/effects.h"
#include "engine/audio/instruments.h"
#include "engine/audio/voice.h"

namespace pel::sfx {
namespace {

using inst::Note;

// hz is a frequency, so MIDI numbers must pass through Hz() first. Drums are often given plain
// values such as 70, and the sticks and shaker get 0.
Note N(double at, float hz, float length, float amp, float tone = 0.5f) {
  Note n;
  n.at = at;
  n.hz = hz;
  n.length = length;
  n.amp = amp;
  n.tone = tone;
  return n;
}

float Hz(int midi) { return dsp::NoteHz(static_cast<float>(midi)); }

// Starts with no samples. Room has to be reserved before writing, as Voice does, because Add drops
// whatever falls outside a one-shot track.
Track OneShot(int rate) { return Track(rate, 0, false); }

}  // namespace

// ------------------------------------------------------- interface sounds --
AudioClip Tap(int rate) {
  Track t = OneShot(rate);
  // Both hits start at time 0, so they merge into one knock, with the sticks at a quarter of the
  // drum's level.
  inst::LogDrum(t, N(0, Hz(84), 0.05f, 1.0f, 0.0f));
  inst::Sticks(t, N(0, 0, 0.05f, 0.25f, 0.2f));
  return ClipFromTrack("Tap", t, 0.45f);
}

AudioClip Close(int rate) {
  Track t = OneShot(rate);
  inst::Whoosh(t, 0, 0.16f, 2600, 700, 0.25f);
  inst::LogDrum(t, N(0.02, Hz(79), 0.05f, 0.9f, 0.1f));
  // Five semitones below the first knock and 70 ms after it, which makes the sound fall.
  inst::LogDrum(t, N(0.09, Hz(74), 0.05f, 0.8f, 0.2f));
  return ClipFromTrack("Close", t, 0.5f);
}

AudioClip SwichMode(int rate) {
  Track t = OneShot(rate);
  inst::Whoosh(t, 0, 0.38f, 300, 2400, 0.5f);
  inst::LogDrum(t, N(0.10, Hz(62), 0.1f, 0.9f, 0.5f));
  // A fifth above the note before; the marimba doubles it an octave higher at the same moment.
  inst::LogDrum(t, N(0.22, Hz(69), 0.1f, 1.0f, 0.6f));
  inst::Marimba(t, N(0.22, Hz(81), 0.1f, 0.3f, 0.3f));
  ApplyReverb(t, 0.3f, 0.25f);
  return ClipFromTrack("SwichMode", t, 0.6f);
}

AudioClip Fast(int rate) {
  Track t = OneShot(rate);
  const int run[] = {72, 76, 79, 84};
  // Notes start at 0, 45, 90 and 135 ms, and their level grows from 0.6 to 0.96.
  for (int i = 0; i < 4; ++i) inst::Marimba(t, N(0.045 * i, Hz(run[i]), 0.05f, 0.6f + 0.12f * i, 0.2f));
  inst::Whoosh(t, 0, 0.22f, 800, 5000, 0.3f);
  return ClipFromTrack("Fast", t, 0.55f);
}

// --------------------------------------------------------- village sounds --
AudioClip AddUnit(int rate) {
  Track t = OneShot(rate);
  inst::FrameDrum(t, N(0, 70, 0.1f, 0.8f, 0.4f));
  const int call[] = {74, 78, 81};
  for (int i = 0; i < 3; ++i) {
    // Only the last note of the call is held; the marimba doubles each note an octave below.
    float hold = i == 2 ? 0.35f : 0.08f;
    inst::BoneFlute(t, N(0.05 + 0.1 * i, Hz(call[i]), hold, 0.55f));
    inst::Marimba(t, N(0.05 + 0.1 * i, Hz(call[i] - 12), 0.05f, 0.35f, 0.5f));
  }
  ApplyReverb(t, 0.4f, 0.3f);
  return ClipFromTrack("AddUnit", t, 0.65f);
}

AudioClip Training(int rate) {
  Track t = OneShot(rate);
  inst::Sticks(t, N(0, 0, 0.05f, 0.7f, 0.3f));
  inst::Sticks(t, N(0.12, 0, 0.05f, 0.7f, 0.5f));
  inst::FrameDrum(t, N(0.26, 65, 0.1f, 1.0f, 0.3f));
  VoiceShape hup;
  hup.length = 0.18f;
  hup.pitchStart = 150, hup.pitchPeak = 200, hup.pitchEnd = 140, hup.peakAt = 0.3f;
  hup.from = Vowel::Uh(), hup.to = Vowel::U();
  hup.breath = 0.03f, hup.growl = 0.2f, hup.amp = 0.5f;
  // Voice puts the breath before the tone: begun at 0.24 with 0.03 s of breath, the tone starts at
  // 0.27, just behind the drum at 0.26.
  Voice(t, 0.24, hup);
  ApplyReverb(t, 0.25f, 0.2f);
  return ClipFromTrack("Training", t, 0.65f);
}

AudioClip Build(int rate) {
  Track t = OneShot(rate);
  // A roll that swells into the last note, then one big beat under it.
  for (int i = 0; i < 12; ++i) inst::FrameDrum(t, N(0.05 * i, 90, 0.05f, 0.2f + 0.04f * i, 0.1f));
  struct Step {
    double at;
    int midi;
    float hold;
  };
  // The roll's last stroke is at 0.55, so it is over before the horn's fourth note at 0.6. The
  // final note shares 0.8 with the big drum beat.
  const Step fanfare[] = {{0.0, 67, 0.12f}, {0.16, 67, 0.12f}, {0.32, 72, 0.24f}, {0.6, 76, 0.16f}, {0.8, 79, 0.9f}};
  for (const Step& s : fanfare) {
    inst::Horn(t, N(s.at, Hz(s.midi), s.hold, 0.6f, 0.6f));
    // A second horn an octave lower, 5 ms late and at half the level, thickens the first.
    inst::Horn(t, N(s.at + 0.005, Hz(s.midi - 12), s.hold, 0.3f, 0.3f));
  }
  inst::FrameDrum(t, N(0.8, 55, 0.1f, 1.3f, 0.9f));
  inst::Lithophone(t, N(0.82, Hz(91), 0.1f, 0.25f, 0.5f));
  inst::Lithophone(t, N(0.9, Hz(96), 0.1f, 0.2f, 0.5f));
  ApplyReverb(t, 0.6f, 0.4f, 5000.0f, 1.5f);
  return ClipFromTrack("Build", t, 0.8f);
}

AudioClip Celebration(int rate) {
  Track t = OneShot(rate);
  // A half-beat step is about 0.208 s, and the 16 drum characters last 3.33 s. Start times below
  // are multiples of beat, so a new tempo moves them together.
  const double beat = 60.0 / 144.0;
  const char* drums = "X.x.X.xxX.x.XxX.";
  for (int i = 0; drums[i]; ++i) {
    float v = drums[i] == 'X' ? 1.0f : drums[i] == 'x' ? 0.6f : 0.0f;
    if (v > 0) inst::FrameDrum(t, N(i * beat * 0.5, 75, 0.1f, 0.8f * v, 0.3f));
    // The shaker plays on rests too, and the sticks mark the odd steps, which are the off-beats.
    inst::Shaker(t, N(i * beat * 0.5, 0, 0.05f, 0.12f, 0.3f));
    if (i % 2 == 1) inst::Sticks(t, N(i * beat * 0.5, 0, 0.05f, 0.2f, 0.5f));
  }
  const int arp[] = {67, 71, 74, 79, 74, 79, 83, 86};
  for (int i = 0; i < 8; ++i) inst::Marimba(t, N(i * beat * 0.5, Hz(arp[i]), 0.1f, 0.45f, 0.5f));
  // Enters as the eight marimba notes end at beat 4 and holds 1.5 beats, up to 5.5, where the next
  // flute note begins.
  inst::BoneFlute(t, N(beat * 4, Hz(86), beat * 1.5f, 0.4f));
  inst::BoneFlute(t, N(beat * 5.5, Hz(91), beat * 2.2f, 0.45f));
  VoiceShape hey;
  hey.length = 0.28f;
  hey.pitchStart = 230, hey.pitchPeak = 320, hey.pitchEnd = 260, hey.peakAt = 0.35f;
  hey.from = Vowel::Uh(), hey.to = Vowel::E();
  hey.breath = 0.04f, hey.amp = 0.22f;
  Voice(t, beat * 4, hey);
  // Length, vowels, breath and level carry over from the first shout; only the pitches are
  // lowered.
  hey.pitchStart = 200, hey.pitchPeak = 280, hey.pitchEnd = 230;
  Voice(t, beat * 6, hey);
  ApplyReverb(t, 0.5f, 0.35f, 5000.0f, 1.2f);
  return ClipFromTrack("Celebration", t, 0.8f);
}

// ----------------------------------------------------------------- chimes --
AudioClip UpParameter(int rate) {
  Track t = OneShot(rate);
  inst::Lithophone(t, N(0, Hz(84), 0.1f, 0.8f, 0.3f));
  inst::Lithophone(t, N(0.1, Hz(91), 0.1f, 1.0f, 0.4f));
  // Nine semitones above the second chime but at a fifth of its level, so it colours that chime
  // more than it stands out.
  inst::Lithophone(t, N(0.16, Hz(100), 0.1f, 0.2f, 0.2f));
  ApplyReverb(t, 0.5f, 0.35f, 6000.0f, 1.0f);
  return ClipFromTrack("UpParameter", t, 0.55f);
}

AudioClip TutorialNew(int rate) {
  Track t = OneShot(rate);
  const int notes[] = {76, 79, 84};
  for (int i = 0; i < 3; ++i) inst::Lithophone(t, N(0.09 * i, Hz(notes[i]), 0.1f, 0.7f + 0.1f * i, 0.6f));
  // Starts with the third chime on the same pitch, 84, and softly prolongs it.
  inst::BoneFlute(t, N(0.18, Hz(84), 0.25f, 0.15f, 0.5f));
  ApplyReverb(t, 0.6f, 0.4f, 5000.0f, 1.2f);
  return ClipFromTrack("TutorialNew", t, 0.55f);
}

// ------------------------------------------------ hunt sounds and voices --
AudioClip Observation(int rate) {
  Track t = OneShot(rate);
  VoiceShape hm;
  hm.length = 0.36f;
  // pitchPeak is simply the value reached at peakAt. Here the pitch dips from 135 to 130, then
  // climbs to 195, like a question.
  hm.pitchStart = 135, hm.pitchPeak = 130, hm.pitchEnd = 195, hm.peakAt = 0.45f;
  hm.from = Vowel::M(), hm.to = Vowel::U();
  hm.breath = 0.02f, hm.amp = 0.8f;
  Voice(t, 0, hm);
  inst::Marimba(t, N(0.34, Hz(88), 0.05f, 0.2f, 0.1f));
  return ClipFromTrack("Observation", t, 0.55f);
}

AudioClip Hit(int rate) {
  Track t = OneShot(rate);
  inst::Whoosh(t, 0, 0.06f, 1500, 3500, 0.3f);
  // Drum, sticks and log drum all start at 0.05 to make a single impact, while the whoosh begins
  // 50 ms earlier.
  inst::FrameDrum(t, N(0.05, 68, 0.1f, 1.0f, 0.2f));
  inst::Sticks(t, N(0.05, 0, 0.05f, 0.8f, 1.0f));
  inst::LogDrum(t, N(0.05, 190, 0.05f, 0.3f, 0.0f));
  return ClipFromTrack("Hit", t, 0.75f);
}

AudioClip VoiceAttack(int rate) {
  Track t = OneShot(rate);
  VoiceShape hah;
  hah.length = 0.3f;
  hah.pitchStart = 200, hah.pitchPeak = 270, hah.pitchEnd = 165, hah.peakAt = 0.2f;
  hah.from = Vowel::Uh(), hah.to = Vowel::A();
  // punch raises the start of the tone and dies away with a 0.07 s time constant: when the swell
  // is complete at 0.03 s, the level is about 1.65 times normal.
  hah.breath = 0.04f, hah.growl = 0.25f, hah.punch = 1.0f;
  Voice(t, 0, hah);
  ApplyReverb(t, 0.3f, 0.15f);
  return ClipFromTrack("VoiceAttack", t, 0.75f);
}

AudioClip VoiceAnger(int rate) {
  Track t = OneShot(rate);
  VoiceShape grr;
  grr.length = 0.5f;
  grr.pitchStart = 115, grr.pitchPeak = 150, grr.pitchEnd = 95, grr.peakAt = 0.6f;
  grr.from = Vowel::U(), grr.to = Vowel::A();
  // With growl 0.85 the wobble swings the level between 1 and about 0.24, which is 1 - 0.85 * 0.45
  // * 2.
  grr.breath = 0.03f, grr.growl = 0.85f, grr.punch = 0.4f;
  Voice(t, 0, grr);
  ApplyReverb(t, 0.3f, 0.15f);
  return ClipFromTrack("VoiceAnger", t, 0.75f);
}

}  // namespace pel::sfx
