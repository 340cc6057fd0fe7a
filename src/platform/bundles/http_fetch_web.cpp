// Bundle downloads in the browser: emscripten's fetch (the page's own HTTP stack) instead of
// curl, with the same checks. Requests run on the bundle request's worker thread, where a
// synchronous fetch is allowed; the browser follows redirects itself and keeps to its
// cross-origin rules.
#include "platform/bundles/http_fetch.h"

#include <emscripten/fetch.h>
#include <emscripten/threading.h>
#include <fmt/format.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>

namespace burrow {
namespace {

struct FetchDeleter {
  void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct ParsedUrl {
  std::string scheme;
  std::string authority;  // host and port, without user or password
  std::string path;
};

std::optional<ParsedUrl> Parse(std::string_view url) {
  const auto colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  ParsedUrl parsed{Lower(url.substr(0, colon)), {}, {}};
  for (char c : parsed.scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
  std::string_view rest = url.substr(colon + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty()) return std::nullopt;
  for (char c : authority)
    if (std::isspace(static_cast<unsigned char>(c))) return std::nullopt;
  parsed.authority = Lower(authority);
  std::string_view path = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
  path = path.substr(0, path.find_first_of("?#"));
  parsed.path = path.empty() ? "/" : std::string(path);
  return parsed;
}

}  // namespace

std::optional<std::string> UrlForLog(const std::string& text) {
  const auto url = Parse(text);
  if (!url) return std::nullopt;
  return url->scheme + "://" + url->authority + url->path;
}

std::optional<std::vector<std::uint8_t>> HttpFetch(const std::string& url, const DownloadOptions& options,
                                                   RequestControl& control, std::string& error) {
  const auto parsed = Parse(url);
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https")) {
    error = "only http and https URLs are allowed";
    return std::nullopt;
  }
  if (control.Cancelled()) {
    error = "cancelled";
    return std::nullopt;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeout.count());
  std::unique_ptr<emscripten_fetch_t, FetchDeleter> fetch(emscripten_fetch(&attr, url.c_str()));
  if (!fetch) {
    // A blocking request is refused on the page's own thread (the build without threads).
    error = emscripten_is_main_browser_thread() ? "cannot start a transfer on the page's thread"
                                                : "cannot start a transfer";
    return std::nullopt;
  }
  if (control.Cancelled()) {
    error = "cancelled";
    return std::nullopt;
  }
  const unsigned status = fetch->status;
  // Status 0: the request never got an answer (no connection, a timeout, a refused
  // cross-origin read); the browser tells no more.
  if (status == 0) {
    error = fmt::format("could not connect within {} ms", options.timeout.count());
    return std::nullopt;
  }
  if (status / 100 != 2) {
    error = fmt::format("HTTP status {}", status);
    return std::nullopt;
  }
  // A synchronous request cannot stop early: the limit is checked on what arrived.
  const std::uint64_t received = fetch->numBytes;
  if (fetch->totalBytes > options.max_bytes)
    error = fmt::format("the response announces {} bytes, over the limit of {}", fetch->totalBytes, options.max_bytes);
  else if (received > options.max_bytes)
    error = fmt::format("the response is larger than the limit of {} bytes", options.max_bytes);
  else if (fetch->totalBytes > 0 && received < fetch->totalBytes)
    error = fmt::format("the connection closed after {} of {} bytes", received, fetch->totalBytes);
  if (!error.empty()) return std::nullopt;
  control.SetProgress(0.95f);
  const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
  return std::vector<std::uint8_t>(data, data + received);
}

}  // namespace burrow
