// Reads the input as a bundle archive: whatever the bytes, opening and unpacking must not
// crash, and a bundle that comes out holds only safe, findable paths within the limits.
#include "platform/bundles/bundle_archive.h"
#include "platform/bundles/bundle_names.h"
#include "platform/engine/log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  burrow::ArchiveLimits limits;
  limits.max_unpacked_bytes = 1 << 20;  // a zip bomb must stop here, not exhaust memory
  limits.max_entries = 256;
  std::string error;
  const auto bundle =
      burrow::ReadBundle(std::vector<std::uint8_t>(data, data + size), limits, nullptr, error);
  if (!bundle) {
    if (error.empty()) std::abort();  // a rejection always says why
    return 0;
  }
  std::size_t total = 0;
  for (const std::string_view path : bundle->Paths()) {
    if (!burrow::IsSafeEntryPath(path)) std::abort();
    const auto asset = bundle->Find(path);
    if (!asset || asset->path != path) std::abort();
    total += asset->bytes.size();
    bundle->Find(burrow::StemOf(path));
  }
  if (total > limits.max_unpacked_bytes) std::abort();
  return 0;
}
