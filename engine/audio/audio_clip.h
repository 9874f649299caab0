// A sound clip: 16-bit mono PCM made at start-up by the synthesiser.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pel {

class Track;

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  bool loop = false;  // made to repeat: its last sample flows into its first

  int64_t frames() const { return static_cast<int64_t>(samples.size()); }
  double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
  float Sample(int64_t i) const { return samples[static_cast<size_t>(i)] * (1.0f / 32768.0f); }
};

// Normalises the track to peak (in (0, 1]) and quantises it.
AudioClip ClipFromTrack(std::string name, Track& t, float peak);

}  // namespace pel
