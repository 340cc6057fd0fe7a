// Plugs the bundle service into the game.
#pragma once

namespace burrow::app {
struct ModuleContext;
}

namespace burrow {

// Adds the BundleService (folder "AssetsBundles/" in the working directory).
void InstallBundles(app::ModuleContext& context);

}  // namespace burrow
