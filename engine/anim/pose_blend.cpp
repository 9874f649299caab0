/*
 * Fades between layers by moving one linear weight per layer in Advance or Snap, and turns the
 * weights into eased, normalised shares in UpdateShares, which Share runs only while sharesFresh_
 * is false.
 */
#include "engine/anim/pose_blend.h"

#include <algorithm>

#include "engine/anim/pose_math.h"

namespace pel {

PoseBlend::PoseBlend(int layers, int initial, float seconds)
    : blendSeconds(seconds), layers_(std::clamp(layers, 1, kMaxLayers)), target_(initial), settled_(initial) {
  raw_[static_cast<size_t>(initial)] = 1.0f;
}

void PoseBlend::Advance(float seconds) {
  if (seconds <= 0 || settled_ == target_) return;
  float step = blendSeconds > 0 ? seconds / blendSeconds : 1.0f;
  bool settled = true;
  for (int i = 0; i < layers_; ++i) {
    float goal = i == target_ ? 1.0f : 0.0f;
    float& w = raw_[static_cast<size_t>(i)];
    float next = w < goal ? std::min(goal, w + step) : std::max(goal, w - step);
    // Settled weights keep the shares worked out before.
    if (next != w) sharesFresh_ = false;
    w = next;
    settled = settled && w == goal;
  }
  // At -1 it matches no layer, so going back to the old target in mid-fade still advances.
  settled_ = settled ? target_ : -1;
}

void PoseBlend::Snap() {
  sharesFresh_ = false;
  for (int i = 0; i < layers_; ++i) raw_[static_cast<size_t>(i)] = i == target_ ? 1.0f : 0.0f;
  settled_ = target_;
}

void PoseBlend::UpdateShares() const {
  float sum = 0;
  for (int i = 0; i < layers_; ++i) sum += SmoothStep01(raw_[static_cast<size_t>(i)]);
  // Three layers caught at 0.25 each ease to 0.15625 and get a third each; with every weight near
  // zero the target takes it all.
  for (int i = 0; i < layers_; ++i)
    shares_[static_cast<size_t>(i)] =
        sum < 1e-6f ? (i == target_ ? 1.0f : 0.0f) : SmoothStep01(raw_[static_cast<size_t>(i)]) / sum;
  sharesFresh_ = true;
}

}  // namespace pel
