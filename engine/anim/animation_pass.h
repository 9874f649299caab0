// Puts the animation into the frame: the animators' controllers (the posers)
// run in the loop's animation slot, the scene's IK hooks then set this
// frame's goals, and the IK rigs solve them before the late hooks. On frames
// the loop does not draw (Loop::drawsFrames) the controllers still advance
// (the parameters they use up, as the game sees them, every frame; their own
// clocks and fades when next needed), but no bone is written: the loop runs no
// IK hook, whose goals serve only the bones, and any goal set elsewhere is
// dropped.
#pragma once

namespace pel {

class Loop;

// Fills loop.animate and loop.solveIK; call once when the loop is made.
void InstallAnimation(Loop& loop);

}  // namespace pel
