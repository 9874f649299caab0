// The four music loops. Each is a few bars of melody, an accompaniment built
// from its chords, a bass and hand percussion; tempo, key and instruments set
// the mood of the place.
//
// Sections: chord helpers · village · small pronghorn · rabbit · ancient bison.
#include "engine/audio/songs.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/instruments.h"
#include "engine/audio/sequencer.h"

namespace pel::songs {
namespace {

// ----------------------------------------------------------- chord helpers --
struct Chord {
  int root = 0;  // pitch class, C = 0
  bool minor = false;
};

// A name is a letter, an optional accidental and an optional final m: "Bm" gives root 11 and
// minor, "Bb" gives root 10.
std::vector<Chord> Chords(std::string_view names) {
  std::vector<Chord> out;
  size_t i = 0;
  while (i < names.size()) {
    if (names[i] == ' ') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < names.size() && names[j] != ' ') ++j;
    std::string_view n = names.substr(i, j - i);
    Chord c;
    c.minor = n.size() > 1 && n.back() == 'm';
    if (c.minor) n.remove_suffix(1);
    // ParseNote insists on an octave, so a 4 is appended, and % 12 takes it out again.
    c.root = (ParseNote(std::string(n) + "4") % 12 + 12) % 12;
    out.push_back(c);
    i = j;
  }
  return out;
}

// The reverse of ParseNote, spelled with sharps: 50 gives "D3". midi must be 12 or more, because
// ParseNote accepts no negative octave.
std::string NoteName(int midi) {
  static const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

// A broken chord of eight eighths per bar: root, fifth, third above, fifth,
// octave, fifth, third, fifth; low is the MIDI note under which no root falls.
std::string Arpeggio(const std::vector<Chord>& chords, int low) {
  std::string s;
  for (const Chord& c : chords) {
    // Finds the first note at or above low with the chord's pitch class. The added 12 corrects a
    // negative remainder: for G and low 50, 7 - 50 = -43 leaves 5, so r is 55.
    int r = low + ((c.root - low) % 12 + 12) % 12;
    int third = c.minor ? 3 : 4;
    // A D chord with r = 50 becomes D3 A3 F#4 A3 D4 A3 F#4 A3; a minor chord has its third one
    // semitone lower.
    const int steps[] = {0, 7, 12 + third, 7, 12, 7, third + 12, 7};
    for (int st : steps) s += NoteName(r + st) + " ";
    s += "| ";
  }
  return s;
}

// One bar of bass per chord, from a shape where R is the root, F the fifth,
// O the octave above and '.' / '-' rest and hold.
std::string BassLine(const std::vector<Chord>& chords, int low, std::string_view shape) {
  // The text is meant for Melody, where '-' lengthens the note before it. A D chord with low 38
  // and "R--.F.R." gives "D2 - - . A2 . D2 . | ". A character outside the five known ones adds no
  // step and so shortens the bar.
  std::string s;
  for (const Chord& c : chords) {
    int r = low + ((c.root - low) % 12 + 12) % 12;
    for (char k : shape) {
      if (k == 'R') s += NoteName(r) + " ";
      else if (k == 'F') s += NoteName(r + 7) + " ";
      else if (k == 'O') s += NoteName(r + 12) + " ";
      else if (k == '.' || k == '-') s += std::string(1, k) + " ";
    }
    s += "| ";
  }
  return s;
}

// hz matters to Hits, which plays its steps at that frequency; Melody takes pitch from the note
// names instead.
Layer L(inst::Instrument play, float amp, float tone, float send, float hz = 0) {
  Layer l;
  l.play = play;
  l.amp = amp;
  l.tone = tone;
  l.send = send;
  l.hz = hz;
  return l;
}

}  // namespace

// ------------------------------------------------------------------ village --
int64_t VillageFrames(int rate) { return Sequencer::LoopFrames(rate, 96, 16); }

// Tempo and bars must equal those in VillageFrames, which tells the length without rendering. Here
// 64 beats at 96 a minute last 40 seconds.
AudioClip Village(int rate) {
  Sequencer s(rate, 96, 16);
  s.SetSwing(0.12f);
  // One chord per bar, 16 in all; with fewer, the accompaniment would start over before the loop
  // ends.
  auto chords = Chords("D G D A Bm G A D D G D A Bm G A D");
  s.Melody(Arpeggio(chords, 50), 0.5, L(inst::Marimba, 0.32f, 0.45f, 0.25f));
  s.Melody(BassLine(chords, 38, "R--.F.R."), 0.5, L(inst::Bass, 0.55f, 0.3f, 0.1f));
  s.Melody(
      "A4 - D5 - E5 - F#5 - | E5 - D5 - B4 - - - | A4 - D5 - E5 - F#5 A5 | E5 - - - . . . . |"
      "F#5 - E5 D5 B4 - D5 - | E5 - D5 B4 A4 - - - | B4 - A4 - E4 - F#4 - | D4 - - - . . . . |"
      ". . A5 - F#5 - A5 - | B5 - A5 F#5 E5 - - - | D5 - E5 F#5 A5 - F#5 - | E5 - - - . . E5 D5 |"
      "B4 - D5 - F#5 - E5 D5 | B4 - - - A4 - B4 - | A4 - E5 - C#5 - E5 - | D5 - - - - - . . |",
      0.5, L(inst::BoneFlute, 0.42f, 0.5f, 0.4f), 0);
  s.Hits("X..ox...", 0.5, L(inst::FrameDrum, 0.42f, 0.5f, 0.15f, 62));
  s.Hits(".x.x", 1.0, L(inst::Sticks, 0.14f, 0.3f, 0.2f));
  s.Hits("oxox oxox", 0.5, L(inst::Shaker, 0.12f, 0.4f, 0.1f));
  // 32 half-beat steps span four bars, so the log drum sounds only in the second half of each
  // fourth bar.
  s.Hits("........ ........ ........ ....x.xX", 0.5, L(inst::LogDrum, 0.3f, 0.4f, 0.2f, 294));
  return s.Finish("MusicVillage", 0.55f, 0.55f, 0.75f, 0.25f);
}

// ---------------------------------------------------------- small pronghorn --
int64_t DwarfPronghornFrames(int rate) { return Sequencer::LoopFrames(rate, 120, 8); }

// 32 beats at 120 a minute last 16 seconds. Swing stays at zero, so the off-beats are even.
AudioClip DwarfPronghorn(int rate) {
  Sequencer s(rate, 120, 8);
  auto chords = Chords("G C G D Em C D G");
  s.Melody(Arpeggio(chords, 55), 0.5, L(inst::Pluck, 0.3f, 0.6f, 0.2f));
  // With low 40 the roots fall between 40 and 51: Em starts on E2 (40), D on D3 (50).
  s.Melody(BassLine(chords, 40, "R.R.F.R."), 0.5, L(inst::Bass, 0.5f, 0.4f, 0.1f));
  s.Melody(
      "D5 - G5 - A5 G5 E5 D5 | E5 - G5 - E5 - D5 - | B4 - D5 - G5 - A5 B5 | A5 - - - F#5 - D5 - |"
      "E5 - G5 - B5 - A5 G5 | E5 - D5 - C5 - E5 - | D5 - F#5 - A5 - F#5 D5 | G5 - - - . . . . |",
      0.5, L(inst::BoneFlute, 0.4f, 0.6f, 0.35f));
  s.Hits("X..xX...X..xX...", 0.25, L(inst::FrameDrum, 0.55f, 0.3f, 0.1f, 70));
  s.Hits("xoxoxoxoxoxoxoxo", 0.25, L(inst::Shaker, 0.1f, 0.3f, 0.1f));
  s.Hits(".x.x", 1.0, L(inst::Sticks, 0.13f, 0.5f, 0.15f));
  s.Hits("..x...x. ..x..xx.", 0.5, L(inst::LogDrum, 0.22f, 0.3f, 0.15f, 392));
  return s.Finish("MusicDwarfPronghorn", 0.4f, 0.45f, 0.75f, 0.2f);
}

// ------------------------------------------------------------------- rabbit --
int64_t RabbitFrames(int rate) { return Sequencer::LoopFrames(rate, 138, 8); }

AudioClip Rabbit(int rate) {
  Sequencer s(rate, 138, 8);
  // Half-beats come 0.11 beat late, about 48 ms at this tempo. The shaker's quarter-beat steps at
  // .25 and .75 do not move.
  s.SetSwing(0.22f);
  auto chords = Chords("F Bb F C Dm Bb C F");
  s.Melody(
      "C5 . F5 . A5 . G5 F5 | D5 . F5 . D5 C5 . . | C5 . F5 . A5 . C6 . | G5 . E5 . C5 . . . |"
      "D5 . F5 . A5 . G5 F5 | D5 . F5 . G5 . F5 D5 | C5 . D5 . E5 . G5 . | F5 . . . C5 . F4 . |",
      0.5, L(inst::Marimba, 0.45f, 0.35f, 0.25f));
  // The 32 steps of rest keep the flute out of the first four bars. Without them the pattern would
  // last 16 beats and Melody would play it twice.
  s.Melody(
      ". . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |"
      "A5 - - - - - - - | F5 - - - - - - - | G5 - - - E5 - - - | F5 - - - - - . . |",
      0.5, L(inst::BoneFlute, 0.3f, 0.5f, 0.45f));
  s.Melody(BassLine(chords, 41, "R.O.R.O."), 0.5, L(inst::Bass, 0.45f, 0.5f, 0.1f));
  s.Hits("X...x.x.", 0.5, L(inst::FrameDrum, 0.5f, 0.2f, 0.1f, 80));
  s.Hits(".o.o.o.x", 0.5, L(inst::Sticks, 0.15f, 0.7f, 0.15f));
  s.Hits("xoxo", 0.25, L(inst::Shaker, 0.09f, 0.2f, 0.1f));
  s.Hits("..x...x.", 0.5, L(inst::LogDrum, 0.2f, 0.2f, 0.15f, 523));
  return s.Finish("MusicRabbit", 0.35f, 0.4f, 0.5f, 0.2f);
}

// ------------------------------------------------------------ ancient bison --
int64_t AncientBisonFrames(int rate) { return Sequencer::LoopFrames(rate, 80, 8); }

AudioClip AncientBison(int rate) {
  Sequencer s(rate, 80, 8);
  auto chords = Chords("Em Em C D Em Em C B");
  // E2 over the whole loop, tuned to a whole number of cycles in it.
  const double loopSeconds = s.BeatSeconds(s.beats());
  // 82.41 Hz for 24 seconds is 1977.84 cycles; rounding to 1978 gives about 82.417 Hz, so the wave
  // meets its own start in phase.
  const float e2 = static_cast<float>(std::round(82.41 * loopSeconds) / loopSeconds);
  Layer drone = L(inst::Drone, 0.22f, 0.25f, 0.3f);
  // kDroneFade, turned from seconds into beats, makes the drone outlast the loop. Play wraps that
  // tail onto the head, where it overlaps the drone's beginning.
  s.Note(drone, 0, e2, s.beats() + inst::kDroneFade / s.BeatSeconds(1));
  s.Melody(BassLine(chords, 33, "R---..F."), 0.5, L(inst::Bass, 0.55f, 0.2f, 0.15f));
  s.Melody(
      "E4 - - - G4 - A4 - | B4 - - - - - A4 G4 | G4 - - - E4 - G4 - | A4 - - - - - - - |"
      "B4 - - - D5 - B4 - | A4 - - - G4 - A4 - | G4 - E4 - - - D4 - | F#4 - - - D#4 - - - |",
      0.5, L(inst::BoneFlute, 0.38f, 0.3f, 0.5f));
  s.Melody(
      "E3 - - - - - . . | . . . . . . . . | C3 - - - - - . . | D3 - - - - - . . |"
      "E3 - - - - - . . | . . . . . . . . | C3 - - - - - . . | B2 - - - - - - . |",
      0.5, L(inst::Horn, 0.22f, 0.2f, 0.4f));
  s.Hits("X..xX... X...x.x.", 0.5, L(inst::FrameDrum, 0.8f, 0.9f, 0.2f, 52));
  // The same drum at twice the frequency, 104 against 52, answers softly on the last two eighths
  // of each bar.
  s.Hits("......xo", 0.5, L(inst::FrameDrum, 0.35f, 0.3f, 0.2f, 104));
  s.Hits("..x.", 1.0, L(inst::Sticks, 0.1f, 0.1f, 0.3f));
  s.Hits("oooo", 0.5, L(inst::Shaker, 0.07f, 0.6f, 0.2f));
  return s.Finish("MusicAncientBison", 0.8f, 0.6f, 1.0f, 0.2f);
}

}  // namespace pel::songs
