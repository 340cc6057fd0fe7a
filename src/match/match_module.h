// The match core's hook. The core has no components of its own: it is the rules and the state
// the player, the opponent, the HUD and the battle flow share.
#pragma once

namespace burrow {
struct ModuleContext;
}

namespace burrow::match {

void InstallMatch(ModuleContext& context);

}  // namespace burrow::match
