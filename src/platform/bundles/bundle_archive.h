// A bundle archive opened from memory and checked, before any of its files is unpacked.
// Opening checks every entry name, the limits and the manifest; Unpack then reads every file,
// checking its CRC, so a bundle only exists once all of it has been read and verified.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_manifest.h"

struct zip;

namespace burrow {

class BundleArchive {
 public:
  // Called with the bytes unpacked so far; returning false stops the unpacking.
  using Progress = std::function<bool(std::uint64_t unpacked)>;

  // Nothing, with `error` set, if the bytes are no zip archive, an entry name could leave
  // the bundle's folder, two entries share a name, a limit is passed, or the manifest is
  // missing or does not parse.
  static std::unique_ptr<BundleArchive> Open(std::vector<std::uint8_t> bytes, const ArchiveLimits& limits,
                                             std::string& error);
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  const BundleManifest& Manifest() const { return manifest_; }
  // What the entries say they unpack to (the real sizes are checked while unpacking).
  std::uint64_t DeclaredSize() const { return declared_size_; }

  // Reads every file. Nothing, with `error` set, on a damaged entry or a passed limit;
  // nothing with `error` "cancelled" when `progress` asks to stop.
  std::shared_ptr<const Bundle> Unpack(const Progress& progress, std::string& error);

 private:
  struct Entry {
    std::uint64_t index;
    std::string path;
  };
  BundleArchive(std::vector<std::uint8_t> bytes, const ArchiveLimits& limits);
  bool CheckEntries(std::string& error);
  std::optional<std::vector<std::uint8_t>> Read(const Entry& entry, std::uint64_t limit, const Progress& progress,
                                                std::uint64_t& unpacked, std::string& error);

  std::vector<std::uint8_t> bytes_;  // libzip reads from here; it outlives `zip_`
  ArchiveLimits limits_;
  ::zip* zip_ = nullptr;
  std::vector<Entry> files_;
  std::optional<Entry> manifest_entry_;
  BundleManifest manifest_;
  std::uint64_t declared_size_ = 0;
};

// Opens and unpacks in one step (downloads and the fuzz target).
std::shared_ptr<const Bundle> ReadBundle(std::vector<std::uint8_t> bytes, const ArchiveLimits& limits,
                                         const BundleArchive::Progress& progress, std::string& error);

}  // namespace burrow
