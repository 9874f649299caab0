// A small step sequencer that writes a music loop: text patterns of notes and
// hits played by the instruments onto a looped track (plus a reverb send), so
// the loop is a whole number of beats and its end flows into its start.
//
// Melody steps are separated by spaces: a note ("C4", "F#3", "Bb2"; chords
// "D3+A3"), "." a rest, "-" holds the note before one more step, "|" is a bar
// line for the reader. A trailing "!" accents a note, "?" plays it softly.
// Hit steps are characters: 'X' accent, 'x' normal, 'o' ghost, '.' nothing.
// A pattern shorter than the loop repeats until the loop is full.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/instruments.h"
#include "engine/audio/track.h"

namespace pel {

// Who plays a pattern, and how.
struct Layer {
  inst::Instrument play = nullptr;
  float amp = 1;
  float tone = 0.5f;
  float send = 0.2f;   // share sent to the reverb
  float hz = 0;        // pitch of hits (drums)
  int transpose = 0;   // semitones added to melody notes
};

class Sequencer {
 public:
  Sequencer(int rate, float bpm, int bars, int beatsPerBar = 4);
  // The frames of a loop of those bars at that tempo: what Finish makes.
  static int64_t LoopFrames(int rate, float bpm, int bars, int beatsPerBar = 4);

  double BeatSeconds(double beat) const { return beat * 60.0 / bpm_; }
  int beats() const { return beats_; }
  Track& dry() { return dry_; }
  // Delays the off-beat eighths by this share of an eighth (0 straight … 0.3 lilting).
  void SetSwing(float s) { swing_ = s; }

  void Melody(std::string_view steps, double stepBeats, const Layer& layer, double fromBeat = 0);
  void Hits(std::string_view steps, double stepBeats, const Layer& layer, double fromBeat = 0);
  // One note outside the patterns (a drone over the whole loop, a fill).
  void Note(const Layer& layer, double beat, float hz, double lengthBeats);

  // Mixes dry and reverb, echoes, and quantises: the finished loop.
  AudioClip Finish(std::string name, float room, float reverb, float echoBeats = 0, float echoLevel = 0,
                   float peak = 0.6f);

 private:
  void Play(const Layer& layer, double beat, float hz, double lengthBeats, float velocity);
  // A note at level 1 from time 0. A loop repeats the same notes many times,
  // so each is made once (in two variants, so that repeated hits differ a little).
  const std::vector<float>& Rendered(const Layer& layer, float hz, float length, uint32_t variant);

  struct NoteKey {
    inst::Instrument play;
    float hz, length, tone;
    uint32_t variant;
  };
  double Swung(double beat) const;

  float bpm_;
  int beats_;
  float swing_ = 0;
  Track dry_, send_;
  uint32_t jitter_ = 0x2545F491u;
  std::deque<std::pair<NoteKey, std::vector<float>>> rendered_;  // stable references
};

// MIDI note number of a name such as "C4", "F#3", "Bb2"; -1 when it is none.
int ParseNote(std::string_view name);

}  // namespace pel
