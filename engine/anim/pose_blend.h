// Cross-fade weights of a poser's layers: the target layer's weight rises and
// every other falls, each at 1 / blendSeconds per second, so a change of pose
// takes blendSeconds of animation time (none passes while the game is paused).
#pragma once
#include <array>
#include <cstddef>

namespace pel {

class PoseBlend {
 public:
  // Room for every poser's layers, kept inside the poser rather than on the heap.
  static constexpr int kMaxLayers = 12;
  // layers: 1..kMaxLayers (more are cut to kMaxLayers).
  explicit PoseBlend(int layers, int initial = 0, float blendSeconds = 0.2f);

  void SetTarget(int layer) {
    if (layer != target_) sharesFresh_ = false;
    target_ = layer;
  }
  int target() const { return target_; }
  // The target's weight stands at 1 and every other at 0: advancing changes nothing.
  bool settled() const { return settled_ == target_; }
  void Advance(float seconds);
  // Jumps to the target at once.
  void Snap();

  // The layer's share of the pose: eased, and normalised so the shares sum to 1.
  float Share(int layer) const {
    if (!sharesFresh_) UpdateShares();
    return shares_[static_cast<std::size_t>(layer)];
  }
  float blendSeconds;

 private:
  void UpdateShares() const;
  // What a settled blend reads each frame comes first, in one run of memory.
  int layers_;
  int target_;
  // The target whose weight stands at 1 with every other at 0 (-1 while a
  // fade runs): advancing then changes nothing.
  int settled_;
  mutable bool sharesFresh_ = false;
  // Share() of every layer, worked out once per change of the weights.
  mutable std::array<float, kMaxLayers> shares_{};
  std::array<float, kMaxLayers> raw_{};  // linear weights, 0..1
};

}  // namespace pel
