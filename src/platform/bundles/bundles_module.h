// Plugs the bundle service into the game.
#pragma once

namespace burrow {
struct ModuleContext;
}

namespace burrow {

// Adds the BundleService (folder "AssetsBundles/" in the working directory).
void InstallBundles(ModuleContext& context);

}  // namespace burrow
