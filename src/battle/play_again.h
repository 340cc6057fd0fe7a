// Playing a match again from its result panel: the battle scene loads again through the
// loading screen with the choices the match was played with, as if chosen again on the select
// scene.
#pragma once

namespace burrow::shell {
class SceneController;
}

namespace burrow::battle {

// Switches to a new battle. The battle's end resets the chosen character; it is set again
// before the load begins, so the load's hold and the new match read it as the select scene
// leaves it.
void PlayAgain(shell::SceneController& controller);

}  // namespace burrow::battle
