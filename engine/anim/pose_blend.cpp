#include "engine/anim/pose_blend.h"

#include "engine/anim/pose_math.h"

namespace pel {

PoseBlend::PoseBlend(int layers, int initial, float seconds)
    : blendSeconds(seconds), raw_(static_cast<size_t>(layers), 0.0f), target_(initial) {
  raw_[static_cast<size_t>(initial)] = 1.0f;
}

void PoseBlend::Advance(float seconds) {
  if (seconds <= 0) return;
  float step = blendSeconds > 0 ? seconds / blendSeconds : 1.0f;
  for (size_t i = 0; i < raw_.size(); ++i) {
    float goal = static_cast<int>(i) == target_ ? 1.0f : 0.0f;
    float& w = raw_[i];
    float next = w < goal ? std::min(goal, w + step) : std::max(goal, w - step);
    // Settled weights keep the shares worked out before.
    if (next != w) sharesFresh_ = false;
    w = next;
  }
}

void PoseBlend::Snap() {
  sharesFresh_ = false;
  for (size_t i = 0; i < raw_.size(); ++i) raw_[i] = static_cast<int>(i) == target_ ? 1.0f : 0.0f;
}

float PoseBlend::Share(int layer) const {
  if (!sharesFresh_) UpdateShares();
  return shares_[static_cast<size_t>(layer)];
}

void PoseBlend::UpdateShares() const {
  float sum = 0;
  for (float w : raw_) sum += SmoothStep01(w);
  shares_.resize(raw_.size());
  for (size_t i = 0; i < raw_.size(); ++i)
    shares_[i] = sum < 1e-6f ? (static_cast<int>(i) == target_ ? 1.0f : 0.0f) : SmoothStep01(raw_[i]) / sum;
  sharesFresh_ = true;
}

}  // namespace pel
