// Cross-fade weights of a poser's layers: the target layer's weight rises and
// every other falls, each at 1 / blendSeconds per second, so a change of pose
// takes blendSeconds of animation time (none passes while the game is paused).
#pragma once
#include <vector>

namespace pel {

class PoseBlend {
 public:
  explicit PoseBlend(int layers, int initial = 0, float blendSeconds = 0.2f);

  void SetTarget(int layer) {
    if (layer != target_) sharesFresh_ = false;
    target_ = layer;
  }
  int target() const { return target_; }
  void Advance(float seconds);
  // Jumps to the target at once.
  void Snap();

  // The layer's share of the pose: eased, and normalised so the shares sum to 1.
  float Share(int layer) const;
  float blendSeconds;

 private:
  void UpdateShares() const;
  std::vector<float> raw_;  // linear weights, 0..1
  int target_;
  // Share() of every layer, worked out once per change of the weights.
  mutable std::vector<float> shares_;
  mutable bool sharesFresh_ = false;
};

}  // namespace pel
