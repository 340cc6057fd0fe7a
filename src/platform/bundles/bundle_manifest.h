// The manifest every bundle archive carries at its root, as "bundle.json":
//
//   { "name": "cube_wall.001", "dependencies": ["walls.001", "materials.001"] }
//
// "name" is the bundle's name (see IsBundleName), which is also its file name in a bundle
// folder. "dependencies" (optional, default none) lists the bundles that must be loaded
// before this one, each named once. No other keys: a misspelt key is an error, not a
// silently missing dependency.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

inline constexpr std::string_view kBundleManifestEntry = "bundle.json";

struct BundleManifest {
  std::string name;
  std::vector<std::string> dependencies;
};

// Parses a manifest; on failure returns nothing and sets `error` to the JSON pointer of the
// fault and what is wrong there ("/dependencies/1: expected a bundle name").
std::optional<BundleManifest> ParseBundleManifest(std::string_view text, std::string& error);

}  // namespace burrow
