#include "engine/anim/animation_pass.h"

#include "engine/anim/animator.h"
#include "engine/anim/ik_rig.h"
#include "engine/loop/loop.h"

namespace pel {

void InstallAnimation(Loop& loop) {
  Animator::Install(loop);
  Scene* scene = &loop.scene;
  loop.solveIK = [scene] { IKRig::SolveAll(*scene); };
}

}  // namespace pel
