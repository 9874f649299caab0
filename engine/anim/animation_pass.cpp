/*
 * Hooks animators into a loop, with IK solved on drawn frames and its goals dropped otherwise.
 */
#include "engine/anim/animation_pass.h"

#include "engine/anim/animator.h"
#include "engine/anim/ik_rig.h"
#include "engine/loop/loop.h"

namespace pel {

void InstallAnimation(Loop& loop) {
  Animator::Install(loop);
  Loop* l = &loop;
  // Reads drawsFrames at each call, so it can change after installation; the captured Loop must
  // not move.
  loop.solveIK = [l] {
    if (l->drawsFrames) IKRig::SolveAll(l->scene);
    else IKRig::DropGoalsAll(l->scene);
  };
}

}  // namespace pel
