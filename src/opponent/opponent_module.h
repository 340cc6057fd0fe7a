// The opponent's hook: its components by type name.
#pragma once

namespace burrow {
struct ModuleContext;
}

namespace burrow::opponent {

void InstallOpponent(ModuleContext& context);

}  // namespace burrow::opponent
