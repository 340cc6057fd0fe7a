// A checked http(s) GET into memory, for bundle downloads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundles/bundle_download.h"
#include "platform/bundles/bundle_request.h"

namespace burrow {

// The URL as log lines show it: scheme, host, port and path only. Nothing if it does not parse.
std::optional<std::string> UrlForLog(const std::string& url);

// The response body of a GET of `url`, or nothing with `error` set: not http or https, a
// status other than 2xx, more than options.max_bytes announced or received, a timeout, a
// connection closed early, a cancel through `control`. Progress goes to `control` (0 to 1).
std::optional<std::vector<std::uint8_t>> HttpFetch(const std::string& url, const DownloadOptions& options,
                                                   RequestControl& control, std::string& error);

}  // namespace burrow
