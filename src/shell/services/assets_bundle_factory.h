// The second asset factory, over asset bundles in "AssetsBundles/" or on the web. The game
// itself loads everything from the built-in resources; this is the toolkit's bundle path.
#pragma once

#include "platform/engine/routine.h"
#include "shell/services/resources_factory.h"

#include <string>
#include <string_view>

namespace burrow::shell {

class AssetsBundleFactory : public IAssetsFactory {
 public:
  // Over the bundle service of `engine` (the bundles module installs it).
  explicit AssetsBundleFactory(Engine& engine) : engine_(engine) {}

  static constexpr std::string_view Dir = "AssetsBundles/";
  // The bundle whose dependencies OrderDependenceLoad loads, and the template the two
  // routines instantiate.
  static constexpr std::string_view kDependentBundle = "cube_wall.001";
  static constexpr std::string_view kWallTemplate = "CubeWall";

  // Loads the bundle now; with `isInstantiate`, instantiates each of its templates in order.
  void LoadAsset(const std::string& name, bool isInstantiate) const;
  // Routines for a behaviour's StartRoutine: load in the background (or download), then with
  // `isInstantiate` instantiate "CubeWall". A failed load or download is an error line and
  // nothing more: nothing from a failed transfer is used. The routine needs the engine, not
  // this factory.
  Routine AsyncLoadAsset(std::string name, bool isInstantiate) const;
  Routine WebLoadAsset(std::string uri, bool isInstantiate) const;
  // Loads, in the manifest's order, the bundles "cube_wall.001" depends on (not itself).
  void OrderDependenceLoad() const;

 private:
  Engine& engine_;
};

}  // namespace burrow::shell
