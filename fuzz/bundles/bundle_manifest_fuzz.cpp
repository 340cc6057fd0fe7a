// Parses the input as a bundle manifest: any text either fails with a reason or gives a
// manifest whose names are all bundle names, each dependency listed once.
#include "platform/bundles/bundle_manifest.h"
#include "platform/bundles/bundle_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto manifest =
      burrow::ParseBundleManifest(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!manifest) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!burrow::IsBundleName(manifest->name)) std::abort();
  auto names = manifest->dependencies;
  for (const auto& name : names)
    if (!burrow::IsBundleName(name)) std::abort();
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end()) std::abort();
  return 0;
}
