// Puts the animation into the frame: the animators' controllers (the posers)
// run in the loop's animation slot, the scene's IK hooks then set this
// frame's goals, and the IK rigs solve them before the late hooks. On frames
// the loop does not draw (Loop::drawsFrames) the controllers still advance
// and the goals are still used up, but no bone is written.
#pragma once

namespace pel {

class Loop;

// Fills loop.animate and loop.solveIK; call once when the loop is made.
void InstallAnimation(Loop& loop);

}  // namespace pel
