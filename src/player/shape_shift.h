// The HUD's shape-shift button: each press (at most one per cool-down, which the HUD runs)
// alternately turns the rabbit into the prop in range and back.
#pragma once

namespace burrow::player {

class IMainChar;

// Counts the press and turns into the prop or back, with its sound and dissolve.
void ShapeShiftPressed(IMainChar& mc);
// A copy of the prop last offered stands in for the rabbit, under its node.
void ShapeShift(IMainChar& mc);
// The copy goes.
void RecoverShape(IMainChar& mc);

}  // namespace burrow::player
