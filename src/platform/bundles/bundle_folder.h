// The bundles of one folder ("AssetsBundles/"), each in a file named after the bundle, loaded
// with their dependencies first, each at most once, and kept loaded for the folder's life.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_request.h"

namespace burrow {

class BundleFolder {
 public:
  explicit BundleFolder(std::filesystem::path folder, ArchiveLimits limits = {});
  ~BundleFolder();
  BundleFolder(const BundleFolder&) = delete;
  BundleFolder& operator=(const BundleFolder&) = delete;

  // Loads the bundle from the file folder/name, after every bundle it depends on (each
  // dependency's own dependencies first, in the order the manifests list them). Returns the
  // bundle, or null with one error line: a missing file, a dependency cycle, a bad archive
  // or manifest, or a manifest naming another bundle than its file. A bundle already loaded
  // is returned as it is. One load runs at a time; a second waits for the first.
  std::shared_ptr<const Bundle> Load(std::string_view name);

  // The same on a background thread; the request may outlive the folder object.
  BundleRequest LoadAsync(std::string name);

  // Every bundle `name` needs, directly or not, in the order they load; `name` itself is not
  // in the list. Reads manifests only. Nothing, with an error line, as Load would fail.
  std::optional<std::vector<std::string>> Dependencies(std::string_view name);

  // A bundle this folder has loaded, or null; never loads.
  std::shared_ptr<const Bundle> Loaded(std::string_view name) const;

 private:
  struct State;
  std::shared_ptr<State> state_;  // shared with background loads
};

}  // namespace burrow
