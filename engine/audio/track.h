// A float sample buffer that instruments write into. A looped track wraps every
// write past its end back onto its head, so a note that rings across the end of
// a music loop continues at its start and the loop has no seam.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pel {

class Track {
 public:
  // length samples at rate samples per second, all silent.
  Track(int rate, int64_t length, bool looped) : rate_(rate), looped_(looped), data_(static_cast<size_t>(length), 0.0f) {}

  int rate() const { return rate_; }
  bool looped() const { return looped_; }
  int64_t size() const { return static_cast<int64_t>(data_.size()); }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }

  int64_t Index(double seconds) const { return static_cast<int64_t>(seconds * rate_ + 0.5); }
  // Adds v at sample i; a one-shot track drops what falls outside it.
  void Add(int64_t i, float v) {
    int64_t n = size();
    if (looped_) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    data_[static_cast<size_t>(i)] += v;
  }
  // Grows a one-shot track so that it holds at least n samples.
  void Reserve(int64_t n) {
    if (!looped_ && n > size()) data_.resize(static_cast<size_t>(n), 0.0f);
  }
  void Scale(float g) {
    for (float& s : data_) s *= g;
  }
  float Peak() const;
  // Scales so that the loudest sample is at peak (silence stays silent).
  void Normalize(float peak);

 private:
  int rate_;
  bool looped_;
  std::vector<float> data_;
};

}  // namespace pel
