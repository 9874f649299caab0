#include "engine/anim/humanoid_poses.h"

#include "engine/anim/pose_math.h"

namespace pel {

namespace {

// Limb offsets are written for the right side; the left side mirrors them.
void SetArm(HumanoidPose& p, Side s, Vec3 upper, Vec3 fore, Vec3 hand = {}) {
  bool left = s == Side::Left;
  p.bones[UpperArm(s)] = left ? Mirror(upper) : upper;
  p.bones[Forearm(s)] = left ? Mirror(fore) : fore;
  p.bones[Hand(s)] = left ? Mirror(hand) : hand;
}

// A leg by its segments' angles from straight down (forwards positive), its
// outward spread and how far the foot follows the shin (1 keeps it flat).
void SetLeg(HumanoidPose& p, Side s, float thighForward, float shinForward, float spread = 0, float footFlat = 1) {
  bool left = s == Side::Left;
  Vec3 thigh{-thighForward, 0, left ? -spread : spread};
  p.bones[Thigh(s)] = thigh;
  p.bones[Shin(s)] = {thighForward - shinForward, 0, 0};
  p.bones[Foot(s)] = {shinForward * footFlat, 0, 0};
}

// SetLeg, returning how far the hips sink for this leg.
float PlaceLeg(HumanoidPose& p, Side s, const PoseClock& c, float thighForward, float shinForward,
               float spread = 0, float footFlat = 1) {
  SetLeg(p, s, thighForward, shinForward, spread, footFlat);
  return LegDrop(c.hipHeight, thighForward, shinForward);
}

// Both legs standing with a small knee bend: returns the drop, the same for both.
float Stand(HumanoidPose& p, const PoseClock& c, float bend, float spread) {
  SetLeg(p, Side::Left, bend, -bend, spread);
  SetLeg(p, Side::Right, bend, -bend, spread);
  return LegDrop(c.hipHeight, bend, -bend);
}

float Frac(float x) { return x - std::floor(x); }

// A gait cycle: the legs swing in opposition, the swinging knee bends, the
// hips sink onto whichever leg is lower. s and co: the sine and cosine of the
// cycle's phase, which the caller needs as well.
float Stride(HumanoidPose& p, const PoseClock& c, float swing, float kneeBase, float kneeLift, float s, float co) {
  float aR = swing * s, aL = -aR;
  float kR = kneeBase + kneeLift * std::max(0.0f, co);
  float kL = kneeBase + kneeLift * std::max(0.0f, -co);
  float dR = PlaceLeg(p, Side::Right, c, aR, aR - kR, 2, 0.5f);
  float dL = PlaceLeg(p, Side::Left, c, aL, aL - kL, 2, 0.5f);
  return std::min(dR, dL);
}

}  // namespace

float LegDrop(float hipHeight, float thighForward, float shinForward) {
  float half = hipHeight * 0.5f;
  return hipHeight - half * (std::cos(thighForward * kDeg2Rad) + std::cos(shinForward * kDeg2Rad));
}

HumanoidPose IdlePose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  p.rootOffset.y = -Stand(p, c, 3, 3);
  float breath = Wave(0.35f * t);
  p.bones[kSpine] = {2 + 1.5f * breath, 0, 0};
  p.bones[kHips] = {0, 0, 2 * Wave(0.2f * t)};
  p.bones[kHead] = {-2, 10 * Wave(0.11f * t), 2 * Wave(0.17f * t)};
  SetArm(p, Side::Right, {2 * breath, 0, 7}, {-12, 0, 0});
  SetArm(p, Side::Left, {2 * breath, 0, 7}, {-12, 0, 0});
  return p;
}

HumanoidPose WalkPose(const PoseClock& c) {
  HumanoidPose p;
  float s = Wave(c.gait);
  p.rootOffset.y = -Stride(p, c, 26, 5, 40, s, std::cos(c.gait * 2 * kPi));
  p.bones[kHips] = {0, -7 * s, 2 * std::cos(c.gait * 4 * kPi)};
  p.bones[kSpine] = {5, 9 * s, 0};
  p.bones[kHead] = {-3, -4 * s, 0};
  SetArm(p, Side::Right, {24 * s, 0, 6}, {-18 - 14 * std::max(0.0f, -s), 0, 0});
  SetArm(p, Side::Left, {-24 * s, 0, 6}, {-18 - 14 * std::max(0.0f, s), 0, 0});
  return p;
}

HumanoidPose RunPose(const PoseClock& c) {
  HumanoidPose p;
  float s = Wave(c.gait);
  float co = std::cos(c.gait * 2 * kPi);
  float lift = 0.05f * c.hipHeight * std::fabs(co);
  p.rootOffset.y = -Stride(p, c, 42, 14, 85, s, co) + lift;
  p.bones[kHips] = {0, -11 * s, 0};
  p.bones[kSpine] = {16, 12 * s, 0};
  p.bones[kHead] = {-12, -5 * s, 0};
  SetArm(p, Side::Right, {55 * s, 0, 10}, {-85, 0, 0});
  SetArm(p, Side::Left, {-55 * s, 0, 10}, {-85, 0, 0});
  return p;
}

HumanoidPose RestPose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  float breath = Wave(0.9f * t);
  // Sitting: legs straight out along the ground, toes up.
  SetLeg(p, Side::Left, 88, 84, 12, 0);
  SetLeg(p, Side::Right, 88, 84, 12, 0);
  p.bones[kLeftFoot].x = p.bones[kRightFoot].x = 5 * Wave(0.23f * t);
  p.rootOffset.y = -0.86f * c.hipHeight;
  p.bones[kSpine] = {-22 + 4 * breath, 0, 0};
  p.bones[kHead] = {-8 - 5 * breath, 14 * Wave(0.08f * t), 6 * Wave(0.12f * t)};
  // Leaning back on both hands.
  SetArm(p, Side::Right, {38 - 2 * breath, 0, 16}, {-6, 0, 0}, {-60, 0, 0});
  SetArm(p, Side::Left, {38 - 2 * breath, 0, 16}, {-6, 0, 0}, {-60, 0, 0});
  return p;
}

HumanoidPose ObservePose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  float dL = PlaceLeg(p, Side::Left, c, 62, -38, 10);
  float dR = PlaceLeg(p, Side::Right, c, 55, -45, 10);
  p.rootOffset.y = -std::min(dL, dR) + 0.01f * c.hipHeight * Wave(0.5f * t);
  p.root = {0, 0, 2.5f * Wave(0.25f * t)};
  p.bones[kSpine] = {30 + 3 * Wave(0.5f * t), 0, 0};
  // The face looks ahead over the lean, sweeping slowly from side to side.
  p.bones[kHead] = {-32 + 4 * Wave(0.6f * t), 16 * Wave(0.28f * t), 0};
  SetArm(p, Side::Right, {-118, 0, 22}, {-105, 0, 0}, {20, 0, 0});  // hand shading the eyes
  SetArm(p, Side::Left, {-48, 0, 8}, {-30, 0, 0});                  // on the knee
  return p;
}

HumanoidPose ButcherPose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  // Kneeling on the right knee, the left foot planted in front.
  SetLeg(p, Side::Right, 0, -90, 6, 0);
  p.bones[kRightFoot].x = 50;
  SetLeg(p, Side::Left, 90, 0, 8);
  p.rootOffset.y = -0.5f * c.hipHeight;
  // The chop: a slow raise, a fast blow, a short rest on the carcass.
  float k = Frac(1.4f * t);
  float raise = SmoothStep01(k / 0.62f);
  float blow = SmoothStep01((k - 0.62f) / 0.13f);
  float settle = SmoothStep01((k - 0.8f) / 0.2f);
  float arm = Lerp(Lerp(-15, -165, raise), -15, blow);
  float fore = Lerp(Lerp(-8, -75, raise), -8, blow);
  p.bones[kSpine] = {38 - 6 * raise * (1 - blow) + 10 * blow * (1 - settle), -8 * raise * (1 - blow), 0};
  p.bones[kHead] = {18, 0, 0};
  SetArm(p, Side::Right, {arm, 0, 12}, {fore, 0, 0});
  SetArm(p, Side::Left, {-62, 0, 10}, {-30, 0, 0}, {10, 0, 0});  // holding the catch
  return p;
}

HumanoidPose TalkPose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  p.rootOffset.y = -Stand(p, c, 4 + 3 * HalfWave(0.6f * t), 5);
  p.bones[kSpine] = {3, 7 * Wave(0.3f * t), 0};
  p.bones[kHead] = {5 * Wave(1.3f * t), 6 * Wave(0.21f * t), 7 * Wave(0.35f * t)};
  SetArm(p, Side::Right, {-32 + 14 * Wave(0.55f * t), 0, 18 + 8 * Wave(0.8f * t)},
         {-75 + 25 * Wave(1.1f * t), 0, 0}, {0, 35, 0});
  SetArm(p, Side::Left, {-16 + 15 * Wave(0.45f * t + 0.3f), 0, 10},
         {-55 + 18 * Wave(0.9f * t + 0.5f), 0, 0}, {0, 35, 0});
  return p;
}

HumanoidPose DancePose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  float sway = Wave(t);               // one sway a second
  float bounce = 0.5f - 0.5f * std::cos(t * 4 * kPi);  // two bounces a second
  float k = 10 + 28 * bounce;
  float dL = PlaceLeg(p, Side::Left, c, k * 0.5f + 6 * sway, -k * 0.5f + 6 * sway, 6);
  float dR = PlaceLeg(p, Side::Right, c, k * 0.5f - 6 * sway, -k * 0.5f - 6 * sway, 6);
  p.rootOffset.y = -std::min(dL, dR);
  p.root = {0, 12 * Wave(0.25f * t), 5 * sway};
  p.bones[kHips] = {0, 0, 10 * sway};
  p.bones[kSpine] = {-4, 0, -12 * sway};
  p.bones[kHead] = {-6 + 6 * bounce, 0, 12 * Wave(t + 0.25f)};
  // Both arms up, waving from the elbows, the left half a wave behind.
  float waveR = Wave(2 * t), waveL = Wave(2 * t + 0.5f);
  SetArm(p, Side::Right, {-12, 0, 148 + 15 * sway}, {0, 0, 28 * waveR}, {0, 0, 15 * waveR});
  SetArm(p, Side::Left, {-12, 0, 148 - 15 * sway}, {0, 0, 28 * waveL}, {0, 0, 15 * waveL});
  return p;
}

HumanoidPose ThreatenPose(const PoseClock& c) {
  HumanoidPose p;
  float t = c.seconds;
  // Stomps: each foot in turn is lifted high and slammed down.
  float liftR = HalfWave(0.8f * t), liftL = HalfWave(0.8f * t + 0.5f);
  float dR = PlaceLeg(p, Side::Right, c, 48 * liftR + 4, 4 - 30 * liftR, 10);
  float dL = PlaceLeg(p, Side::Left, c, 48 * liftL + 4, 4 - 30 * liftL, 10);
  float shake = Wave(3.5f * t);
  p.rootOffset.y = -std::min(dL, dR);
  p.bones[kSpine] = {14 + 3 * shake, 10 * (liftR - liftL), 0};
  p.bones[kHead] = {-20, 0, 4 * shake};
  // Fists raised high and shaken.
  float shakeFore = Wave(3.5f * t + 0.25f);
  SetArm(p, Side::Right, {-72 + 10 * shake, 0, 48}, {-95 + 12 * shakeFore, 0, 0});
  SetArm(p, Side::Left, {-72 - 10 * shake, 0, 48}, {-95 - 12 * shakeFore, 0, 0});
  return p;
}

HumanoidPose StrikePose(float progress) {
  // Wind up overhead, swing down and forward, settle.
  float up = SmoothStep01(progress / 0.32f);
  float down = SmoothStep01((progress - 0.32f) / 0.16f);
  float back = SmoothStep01((progress - 0.55f) / 0.45f);
  HumanoidPose p;
  float arm = Lerp(Lerp(Lerp(-20, -170, up), -35, down), -20, back);
  float fore = Lerp(Lerp(Lerp(-20, -55, up), -8, down), -20, back);
  float lean = Lerp(Lerp(Lerp(0, -14, up), 26, down), 5, back);
  SetArm(p, Side::Right, {arm, 0, 14}, {fore, 0, 0});
  SetArm(p, Side::Left, {Lerp(Lerp(0, -25, up), 30, down), 0, 8}, {-35, 0, 0});
  p.bones[kSpine] = {lean, Lerp(Lerp(0, -18, up), 14, down) * (1 - back), 0};
  p.bones[kHips] = {0, Lerp(Lerp(0, -8, up), 8, down) * (1 - back), 0};
  p.bones[kHead] = {-lean * 0.5f, 0, 0};
  return p;
}

const float* StrikeMask() {
  static const float mask[kHumanBoneCount] = {
      0.6f, 1.0f, 0.6f,  // hips, spine, head
      0.5f, 0.5f, 0.5f,  // left arm
      1.0f, 1.0f, 1.0f,  // right arm
      0, 0, 0, 0, 0, 0,  // legs
  };
  return mask;
}

}  // namespace pel
