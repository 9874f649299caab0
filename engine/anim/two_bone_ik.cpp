#include "engine/anim/two_bone_ik.h"

#include "engine/anim/pose_math.h"
#include "engine/scene/scene.h"

namespace pel {

void TurnWorld(Transform* t, Quat delta) { t->SetRotation(Normalize(delta * t->rotation())); }

bool SolveTwoBone(const TwoBoneChain& chain, Vec3 target, Vec3 hintDirection) {
  if (!chain.complete() || !IsFinite(target)) return false;
  Vec3 a = chain.upper->position();
  Vec3 b = chain.lower->position();
  Vec3 c = chain.end->position();
  float upperLen = Distance(a, b), lowerLen = Distance(b, c);
  if (upperLen < 1e-5f || lowerLen < 1e-5f) return false;

  Vec3 toTarget = target - a;
  float dist = toTarget.Magnitude();
  if (dist < 1e-5f) return false;
  Vec3 dir = toTarget / dist;
  // Keep the triangle valid: just short of straight, just past folded.
  float reach = upperLen + lowerLen;
  dist = Clamp(dist, std::fabs(upperLen - lowerLen) + 1e-4f * reach, reach * 0.99999f);

  // The elbow's side: the hint across the line, else the current bend, else
  // any perpendicular.
  Vec3 pole = hintDirection - dir * Dot(hintDirection, dir);
  if (pole.SqrMagnitude() < 1e-8f) {
    Vec3 bend = b - a;
    pole = bend - dir * Dot(bend, dir);
  }
  if (pole.SqrMagnitude() < 1e-8f) pole = Cross(dir, std::fabs(dir.y) < 0.9f ? Vec3::Up() : Vec3::Right());
  pole = pole.Normalized();

  // Law of cosines: the shoulder's angle between the target line and the upper bone.
  float cosA = Clamp((upperLen * upperLen + dist * dist - lowerLen * lowerLen) / (2 * upperLen * dist), -1, 1);
  float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  Vec3 elbow = a + dir * (upperLen * cosA) + pole * (upperLen * sinA);

  TurnWorld(chain.upper, FromToRotation(b - a, elbow - a));
  Vec3 newElbow = chain.lower->position();
  Vec3 newEnd = chain.end->position();
  TurnWorld(chain.lower, FromToRotation(newEnd - newElbow, target - newElbow));
  return true;
}

}  // namespace pel
