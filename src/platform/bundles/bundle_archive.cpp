/*
 * Reads a bundle from a zip archive held in memory. Open checks the archive's size, its entry
 * names and declared sizes, then parses the manifest; only Unpack decompresses the remaining files
 * and builds the Bundle. Both go through Read, which counts the bytes that really come out.
 * Failures return null, nullopt or false with the reason in error.
 */
#include "platform/bundles/bundle_archive.h"

#include <fmt/format.h>
#include <zip.h>

#include <array>
#include <string_view>

#include "platform/bundles/bundle_names.h"

namespace burrow {
namespace {

constexpr std::uint64_t kMaxManifestBytes = 1u << 20;
constexpr std::size_t kChunkBytes = 64u << 10;

}  // namespace

BundleArchive::BundleArchive(std::vector<std::uint8_t> bytes, const ArchiveLimits& limits)
    : bytes_(std::move(bytes)), limits_(limits) {}

BundleArchive::~BundleArchive() {
  // Closes the archive without writing anything. This runs before bytes_ is destroyed, which
  // libzip reads from until then.
  if (zip_) zip_discard(zip_);
}

std::unique_ptr<BundleArchive> BundleArchive::Open(std::vector<std::uint8_t> bytes, const ArchiveLimits& limits,
                                                   std::string& error) {
  if (bytes.size() > limits.max_archive_bytes) {
    error = fmt::format("the archive's {} bytes are over the limit of {}", bytes.size(), limits.max_archive_bytes);
    return nullptr;
  }
  // The bytes move into the archive object first because the zip source below points into bytes_
  // instead of copying it; the 0 argument leaves their ownership here.
  std::unique_ptr<BundleArchive> archive(new BundleArchive(std::move(bytes), limits));
  zip_error_t zip_error;
  zip_error_init(&zip_error);
  zip_source_t* source = zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &zip_error);
  if (source) {
    archive->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zip_error);
    // libzip takes over the source only when opening succeeds, so after a failure it must be freed
    // here.
    if (!archive->zip_) zip_source_free(source);
  }
  if (!archive->zip_) {
    error = fmt::format("not a readable zip archive ({})", zip_error_strerror(&zip_error));
    zip_error_fini(&zip_error);
    return nullptr;
  }
  zip_error_fini(&zip_error);
  if (!archive->CheckEntries(error)) return nullptr;

  std::uint64_t ignored = 0;
  // CheckEntries has succeeded, so manifest_entry_ is set. The manifest has its own limit, and its
  // bytes go to a throwaway counter so they count neither as progress nor against the unpacked
  // limit.
  const auto text = archive->Read(*archive->manifest_entry_, kMaxManifestBytes, nullptr, ignored, error);
  if (!text) return nullptr;
  std::string manifest_error;
  auto manifest = ParseBundleManifest(
      std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), manifest_error);
  if (!manifest) {
    error = fmt::format("{} {}", kBundleManifestEntry, manifest_error);
    return nullptr;
  }
  archive->manifest_ = std::move(*manifest);
  return archive;
}

// Walks the entries once without decompressing them, filling files_ in archive order and setting
// manifest_entry_. Open calls it before any Read, so a bad name or an oversized total is refused
// before unpacking starts.
bool BundleArchive::CheckEntries(std::string& error) {
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits_.max_entries) {
    error = fmt::format("more than {} entries", limits_.max_entries);
    return false;
  }
  // Duplicate names were refused when the archive opened (ZIP_CHECKCONS). libzip turns a NUL
  // inside a name into a space, so the names checked here are the names used afterwards.
  for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(count); ++i) {
    const char* name = zip_get_name(zip_, i, ZIP_FL_ENC_RAW);
    if (!name) {
      error = fmt::format("entry {}: {}", i, zip_strerror(zip_));
      return false;
    }
    const std::string raw = name;
    // Directory entries end in a slash, which is cut off before the check: "MainChar/" is tested
    // as "MainChar". They are then skipped, as they hold no bytes.
    const bool directory = !raw.empty() && raw.back() == '/';
    if (!IsSafeEntryPath(directory ? std::string_view(raw).substr(0, raw.size() - 1) : std::string_view(raw))) {
      error = fmt::format("unsafe entry name {}", Quoted(raw));
      return false;
    }
    if (directory) continue;

    zip_stat_t stat;
    if (zip_stat_index(zip_, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
      error = fmt::format("entry {}: {}", Quoted(raw), zip_strerror(zip_));
      return false;
    }
    if (raw == kBundleManifestEntry) {
      manifest_entry_ = Entry{i, raw};
      continue;
    }
    declared_size_ += stat.size;
    // The entry's own size is tested too because the sum could wrap: 10 plus a declared 2^64 - 5
    // gives 5, which would pass the second test alone.
    if (stat.size > limits_.max_unpacked_bytes || declared_size_ > limits_.max_unpacked_bytes) {
      error = fmt::format("the files unpack to more than the limit of {} bytes", limits_.max_unpacked_bytes);
      return false;
    }
    files_.push_back(Entry{i, raw});
  }
  if (!manifest_entry_) {
    error = fmt::format("no {} manifest", kBundleManifestEntry);
    return false;
  }
  return true;
}

// Decompresses one entry in chunks of up to 64 KiB. Success returns from inside the loop; each
// failure sets error and breaks to the shared close at the end. unpacked runs on across calls,
// while limit applies to this entry alone.
std::optional<std::vector<std::uint8_t>> BundleArchive::Read(const Entry& entry, std::uint64_t limit,
                                                             const Progress& progress, std::uint64_t& unpacked,
                                                             std::string& error) {
  zip_file_t* file = zip_fopen_index(zip_, entry.index, 0);
  if (!file) {
    error = fmt::format("entry {}: {}", Quoted(entry.path), zip_strerror(zip_));
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, kChunkBytes> chunk;
  while (true) {
    const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
    if (got < 0) {
      // The message is taken while the file is open, since it belongs to the handle closed below.
      error = fmt::format("entry {}: {}", Quoted(entry.path), zip_file_strerror(file));
      break;
    }
    if (got == 0) {
      zip_fclose(file);
      return bytes;
    }
    // The declared sizes are not trusted: the real bytes count against the limit.
    if (static_cast<std::uint64_t>(got) > limit - bytes.size()) {
      error = fmt::format("entry {}: unpacks to more than the limit of {} bytes", Quoted(entry.path), limit);
      break;
    }
    // Only chunks that fit get here, so bytes.size() never exceeds limit and the subtraction above
    // cannot wrap. With a limit of 100000, a first chunk of 65536 leaves room for 34464 more.
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    unpacked += static_cast<std::uint64_t>(got);
    // The callback gets the running total after each chunk, and returning false abandons the
    // unpacking.
    if (progress && !progress(unpacked)) {
      error = "cancelled";
      break;
    }
  }
  zip_fclose(file);
  return std::nullopt;
}

std::shared_ptr<const Bundle> BundleArchive::Unpack(const Progress& progress, std::string& error) {
  std::vector<Bundle::File> files;
  files.reserve(files_.size());
  std::uint64_t unpacked = 0;
  for (const Entry& entry : files_) {
    // Each file may use only what earlier ones left: with a limit of 512 MiB and 100 MiB unpacked,
    // the next gets 412 MiB.
    auto bytes = Read(entry, limits_.max_unpacked_bytes - unpacked, progress, unpacked, error);
    if (!bytes) return nullptr;
    files.push_back(Bundle::File{entry.path, std::move(*bytes)});
  }
  return std::make_shared<const Bundle>(manifest_, std::move(files));
}

// The archive and its zipped bytes are released on return; the bundle holds its own unpacked
// copies.
std::shared_ptr<const Bundle> ReadBundle(std::vector<std::uint8_t> bytes, const ArchiveLimits& limits,
                                         const BundleArchive::Progress& progress, std::string& error) {
  auto archive = BundleArchive::Open(std::move(bytes), limits, error);
  return archive ? archive->Unpack(progress, error) : nullptr;
}

}  // namespace burrow
