// A loaded bundle: its manifest and the bytes of every file it holds, unpacked and checked.
// Immutable once made, so the loader thread can hand it to the main thread as it is.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/bundle_manifest.h"

namespace burrow {

// What one bundle archive may hold; past any of these the archive is rejected.
struct ArchiveLimits {
  std::uint64_t max_archive_bytes = 256ull << 20;   // the zip file itself
  std::uint64_t max_unpacked_bytes = 512ull << 20;  // every file unpacked, together
  std::uint64_t max_entries = 16384;
};

// One file of a bundle. Both views live as long as the bundle.
struct BundleAsset {
  std::string_view path;  // the file's path in the archive, with its extension
  std::span<const std::uint8_t> bytes;
};

class Bundle {
 public:
  struct File {
    std::string path;  // already checked with IsSafeEntryPath, unique within the bundle
    std::vector<std::uint8_t> bytes;
  };
  Bundle(BundleManifest manifest, std::vector<File> files);
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const std::string& Name() const { return manifest_.name; }
  // Direct dependencies, as the manifest lists them.
  const std::vector<std::string>& Dependencies() const { return manifest_.dependencies; }

  // A file by its path without extension ("MainChar/Rabbit3"), the way the content root
  // addresses resources, or by its exact path ("MainChar/Rabbit3.bin", as a glTF file refers
  // to its buffers). Nothing if absent. An unsafe name, or a name without extension that
  // several files share, gives nothing and an error line.
  std::optional<BundleAsset> Find(std::string_view name) const;

  // Every file's path (manifest excluded), in archive order: the bundle's order.
  std::vector<std::string_view> Paths() const;

 private:
  BundleManifest manifest_;
  std::vector<File> files_;
  std::map<std::string, std::size_t, std::less<>> by_path_;
  std::map<std::string, std::vector<std::size_t>, std::less<>> by_stem_;
};

}  // namespace burrow
