/*
 * Runs one download as the work of a BundleRequest: the fetched bytes are moved into ReadBundle,
 * and the request's control is given to both steps.
 */
#include "platform/bundles/bundle_download.h"

#include "platform/bundles/bundle_archive.h"
#include "platform/bundles/http_fetch.h"
#include "platform/engine/log.h"

namespace burrow {

BundleRequest DownloadBundle(std::string url, DownloadOptions options) {
  return BundleRequest([url = std::move(url), options](RequestControl& control) -> BundleOutcome {
    const auto shown = UrlForLog(url);
    const std::string label = shown ? "bundle download " + *shown : std::string("bundle download");
    // After a cancel the outcome still carries an error text, but no error line is written.
    auto fail = [&](const std::string& why) {
      BundleOutcome outcome{nullptr, label + ": " + why};
      if (!control.Cancelled()) log::Error(outcome.error);
      return outcome;
    };

    std::string error;
    auto bytes = HttpFetch(url, options, control, error);
    if (!bytes) return fail(error);
    // The byte count is ignored; the callback only turns a cancel into the false that stops the
    // unpacking.
    auto bundle = ReadBundle(std::move(*bytes), options.archive,
                             [&](std::uint64_t) { return !control.Cancelled(); }, error);
    if (!bundle) return fail(error);
    log::Info("downloaded bundle '{}' ({} files) from {}", bundle->Name(), bundle->Paths().size(),
              shown.value_or(""));
    return {std::move(bundle), {}};
  });
}

}  // namespace burrow
