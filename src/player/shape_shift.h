// The HUD's shape-shift button: each press (at most one per cool-down, which the HUD runs)
// alternately turns the rabbit into the prop in range and back.
#pragma once

namespace burrow::panels {
class MainPanel;
}

namespace burrow::player {

// Counts the press on `hud` and turns into the prop or back, with its sound and dissolve.
void ShapeShiftPressed(panels::MainPanel& hud);

}  // namespace burrow::player
