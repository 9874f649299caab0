#include "engine/anim/quadruped_poses.h"

#include "engine/anim/pose_math.h"

namespace pel {

namespace {

bool IsHind(int leg) { return leg == kHindLeft || leg == kHindRight; }

// One leg of a gait: `phase` in cycles, swinging forward while the sine is
// positive, the lower joint folding on the way forward (front knees fold
// backwards, hocks forwards). Returns how far the body must sink for this
// foot to touch the ground, taking the leg as two halves of the body height.
float SwingLeg(QuadrupedPose& p, int leg, float phase, float swing, float fold, float bodyHeight) {
  float s = Wave(phase);
  float lift = std::max(0.0f, std::cos(phase * 2 * kPi));
  float upper = -swing * s, lower = (IsHind(leg) ? -fold : fold) * lift;
  p.bones[kLegUpper0 + leg] = {upper, 0, 0};
  p.bones[kLegLower0 + leg] = {lower, 0, 0};
  p.bones[kLegFoot0 + leg] = {-lower * 0.5f, 0, 0};
  return 0.5f * bodyHeight * (2 - std::cos(upper * kDeg2Rad) - std::cos((upper + lower) * kDeg2Rad));
}

}  // namespace

QuadrupedPose AnimalIdlePose(const QuadClock& c) {
  QuadrupedPose p;
  float t = c.seconds;
  float graze = std::pow(HalfWave(0.09f * t), 3.0f);  // now and then the head dips to the grass
  p.bones[kBody] = {1.5f * Wave(0.4f * t), 0, 0};
  p.bones[kNeck] = {25 * graze, 0, 0};
  p.bones[kAnimalHead] = {4 * Wave(0.13f * t) + 20 * graze, 14 * Wave(0.1f * t) * (1 - graze), 0};
  p.bones[kTail] = {0, 22 * Wave(0.6f * t), 0};
  return p;
}

QuadrupedPose AnimalWalkPose(const QuadClock& c) {
  QuadrupedPose p;
  float g = c.gait;
  // Four beats: hind left, front left, hind right, front right.
  float h = c.bodyHeight;
  float drop = std::min(std::min(SwingLeg(p, kHindLeft, g, 22, 30, h), SwingLeg(p, kFrontLeft, g + 0.25f, 22, 30, h)),
                        std::min(SwingLeg(p, kHindRight, g + 0.5f, 22, 30, h),
                                 SwingLeg(p, kFrontRight, g + 0.75f, 22, 30, h)));
  p.rootOffset.y = -drop + 0.02f * h * std::cos(g * 4 * kPi);
  float sway = Wave(g), nod = Wave(2 * g);
  p.bones[kBody] = {0, 3 * sway, 2 * sway};
  p.bones[kNeck] = {4 * nod, 0, 0};
  p.bones[kAnimalHead] = {-4 * nod, -3 * sway, 0};
  p.bones[kTail] = {-10, 14 * sway, 0};
  return p;
}

QuadrupedPose AnimalGallopPose(const QuadClock& c) {
  QuadrupedPose p;
  float g = c.gait;
  // Hind legs push together, then the front pair reaches; a flight between.
  float h = c.bodyHeight;
  float drop = std::min(std::min(SwingLeg(p, kHindLeft, g, 45, 55, h), SwingLeg(p, kHindRight, g + 0.08f, 45, 55, h)),
                        std::min(SwingLeg(p, kFrontLeft, g + 0.45f, 48, 60, h),
                                 SwingLeg(p, kFrontRight, g + 0.53f, 48, 60, h)));
  float rock = Wave(g + 0.25f);
  p.rootOffset.y = -drop + 0.1f * h * HalfWave(g + 0.1f);
  p.bones[kBody] = {9 * rock, 0, 0};
  p.bones[kNeck] = {-10 - 6 * rock, 0, 0};
  p.bones[kAnimalHead] = {-6 * rock, 0, 0};
  float swish = Wave(g);
  p.bones[kTail] = {-40 + 12 * swish, 6 * swish, 0};
  return p;
}

QuadrupedPose AnimalHopPose(const QuadClock& c, float progress) {
  QuadrupedPose p;
  float hop = std::sin(kPi * Clamp01(progress / 0.7f));
  float kick = std::sin(kPi * Clamp01((progress - 0.1f) / 0.55f));
  p.rootOffset.y = 0.5f * c.bodyHeight * hop;
  p.bones[kBody] = {16 * kick - 6 * hop * (1 - kick), 0, 4 * kick};
  p.bones[kNeck] = {-20 * hop, 0, 0};
  p.bones[kAnimalHead] = {-10 * hop, 0, 0};
  p.bones[kTail] = {-50 * hop, 0, 0};
  for (int leg : {kFrontLeft, kFrontRight}) {
    p.bones[kLegUpper0 + leg] = {-35 * hop, 0, 0};
    p.bones[kLegLower0 + leg] = {70 * hop, 0, 0};
  }
  for (int leg : {kHindLeft, kHindRight}) {
    p.bones[kLegUpper0 + leg] = {80 * kick, 0, 0};  // both hind legs kick out backwards
    p.bones[kLegLower0 + leg] = {10 * kick, 0, 0};
  }
  return p;
}

QuadrupedPose AnimalDeathPose(const QuadClock& c, float seconds) {
  QuadrupedPose p;
  float s = std::min(seconds, kFallSettled);
  float fall = Clamp01(s / 0.45f);
  float bounce = std::sin(kPi * Clamp01((s - 0.45f) / 0.25f));
  float angle = 90 * fall * fall - 8 * bounce;
  // Onto its left side, the body settling on the ground where it stood.
  p.root = {0, 0, angle};
  float h = c.bodyHeight;
  p.rootOffset = {0.5f * h * std::sin(angle * kDeg2Rad), c.lyingHeight * angle / 90.0f, 0};
  float twitch = 10 * Wave(4 * s) * std::max(0.0f, 1 - s / kFallSettled);
  for (int leg = 0; leg < kQuadLegCount; ++leg) {
    float out = IsHind(leg) ? 28.0f : -28.0f;  // stiff, splayed forward and back
    p.bones[kLegUpper0 + leg] = {(out + twitch) * fall, 0, 0};
    p.bones[kLegLower0 + leg] = {0, 0, 0};
  }
  p.bones[kNeck] = {-12 * fall, 0, 0};
  p.bones[kAnimalHead] = {-10 * fall, 0, 0};
  p.bones[kTail] = {20 * fall, 0, 0};
  return p;
}

}  // namespace pel
