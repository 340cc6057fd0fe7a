// What the scenes' closing panels share. The panels themselves belong to the modules that own
// them (front end, battle panels), which register their makers with the UI systems.
#pragma once

namespace burrow {
class Engine;
}

namespace burrow::shell {

// Clears the whole UI registry: the End of each scene's closing panel.
void ClearUIRegistry(Engine& engine);

}  // namespace burrow::shell
