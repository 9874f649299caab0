// Puts the animation into the frame: the animators' controllers (the posers)
// run in the loop's animation slot, the scene's IK hooks then set this
// frame's goals, and the IK rigs solve them before the late hooks.
#pragma once

namespace pel {

class Loop;

// Fills loop.animate and loop.solveIK; call once when the loop is made.
void InstallAnimation(Loop& loop);

}  // namespace pel
