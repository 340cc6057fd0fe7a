/*
 * Indexes a bundle's files twice, by exact path and by path without extension, and answers lookups
 * from those maps. The maps hold positions in files_, which does not change after construction, so
 * the views handed out stay valid while the bundle lives.
 */
#include "platform/bundles/bundle.h"

#include "platform/bundles/bundle_names.h"
#include "platform/engine/log.h"

namespace burrow {

Bundle::Bundle(BundleManifest manifest, std::vector<File> files)
    : manifest_(std::move(manifest)), files_(std::move(files)) {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    by_path_.emplace(files_[i].path, i);
    // Files sharing a stem are collected rather than overwritten, so that Find can tell an
    // ambiguous name from a unique one.
    by_stem_[std::string(StemOf(files_[i].path))].push_back(i);
  }
}

std::optional<BundleAsset> Bundle::Find(std::string_view name) const {
  if (!IsSafeEntryPath(name)) {
    log::Error("bundle '{}': rejected asset name {}", Name(), Quoted(name));
    return std::nullopt;
  }
  auto as_asset = [this](std::size_t i) { return BundleAsset{files_[i].path, files_[i].bytes}; };
  // The exact path is tried first, so a full name still works when its stem is shared by several
  // files.
  if (auto exact = by_path_.find(name); exact != by_path_.end()) return as_asset(exact->second);
  const auto stem = by_stem_.find(name);
  if (stem == by_stem_.end()) return std::nullopt;
  if (stem->second.size() > 1) {
    log::Error("bundle '{}': several files are named {}; ask for one with its extension", Name(),
               Quoted(name));
    return std::nullopt;
  }
  return as_asset(stem->second.front());
}

std::vector<std::string_view> Bundle::Paths() const {
  std::vector<std::string_view> paths;
  paths.reserve(files_.size());
  for (const auto& file : files_) paths.push_back(file.path);
  return paths;
}

}  // namespace burrow
