// The HUD's two door buttons: a press plays the door sound and the rabbit's door animation,
// hides the button and gives the remembered door name its new suffix. The door itself takes
// the name in the next frame in which the rabbit's door ray still rests on it.
#pragma once

namespace burrow {
class Engine;
}
namespace burrow::match {
class IHud;
}

namespace burrow::player {

class FsmManager;

// `machine` is the rabbit's state machine; none fails the press after its sound (played
// through `engine`'s audio manager).
void OpenDoorPressed(Engine& engine, match::IHud& hud, FsmManager* machine);
void CloseDoorPressed(Engine& engine, match::IHud& hud, FsmManager* machine);

}  // namespace burrow::player
