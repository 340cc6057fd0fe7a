// The HUD's two door buttons: a press plays the door sound and the rabbit's door animation,
// hides the button and gives the remembered door name its new suffix. The door itself takes
// the name in the next frame in which the rabbit's door ray still rests on it.
#pragma once

namespace burrow::panels {
class MainPanel;
}

namespace burrow::player {

void OpenDoorPressed(panels::MainPanel& hud);
void CloseDoorPressed(panels::MainPanel& hud);

}  // namespace burrow::player
