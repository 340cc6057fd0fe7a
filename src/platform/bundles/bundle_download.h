// Downloading one bundle over http or https. The bundle exists only if the transfer ended
// with a 2xx status inside the size and time limits and the whole archive, manifest included,
// then unpacked and checked; anything else gives one error line and no bundle. A downloaded
// bundle stands alone: its dependencies are the caller's to load (Bundle::Dependencies).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_request.h"

namespace burrow {

struct DownloadOptions {
  std::uint64_t max_bytes = 64ull << 20;  // the transfer stops as soon as it would pass this
  std::chrono::milliseconds timeout{30'000};
  std::chrono::milliseconds connect_timeout{10'000};
  ArchiveLimits archive;
};

// Starts the download on a background thread. Log lines show the URL without its user
// info, query or fragment, which may carry credentials.
BundleRequest DownloadBundle(std::string url, DownloadOptions options = {});

}  // namespace burrow
