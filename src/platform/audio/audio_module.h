// Plugs audio into the game.
#pragma once

namespace burrow {
struct ModuleContext;
}

namespace burrow {

// Registers AudioSource and adds the AudioService: SDL's "dummy" driver with --headless
// (it mixes in real time, so isPlaying stays truthful), the system's driver otherwise.
void InstallAudio(ModuleContext& context);

}  // namespace burrow
