/*
 * Fetches an http or https URL into memory with libcurl, and renders URLs for log lines. HttpFetch
 * checks the scheme, wires one Transfer into curl's header, write and progress callbacks, and
 * blocks until the transfer ends. The header side notes the announced length and vets the status,
 * the write side gathers the body under the byte limit, and the progress side reports and polls
 * for cancellation. A header or write callback that stops the transfer leaves its reason in the
 * Transfer, which HttpFetch reads before curl's own code.
 */
#include "platform/bundles/http_fetch.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <mutex>
#include <string_view>

namespace burrow {
namespace {

// curl's global setup must come before the first easy handle; the once_flag makes concurrent
// fetches wait for a single run.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// curl allocates the text it hands out, so it is copied into a string and then released with
// curl_free. A part curl cannot give yields nothing.
std::optional<std::string> Part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
  std::string value = text;
  curl_free(text);
  return value;
}

Url ParseUrl(const std::string& text) {
  Url url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return url;
}

// Lowers text alone, so prefix must be given in lower case: "HTTP/1.1 200" matches "http/".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// What the transfer callbacks see and decide. `failure` is set when they stop the transfer.
struct Transfer {
  const DownloadOptions& options;
  RequestControl& control;
  CURL* curl;
  std::vector<std::uint8_t> body;
  std::uint64_t announced = 0;  // Content-Length of the response being read, 0 if none
  std::string failure;

  bool Stop(std::string why) {
    failure = std::move(why);
    return false;
  }

  // Checks a final response as soon as its headers are complete, before its body is read.
  bool HeadersDone() {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status / 100 == 1 || status / 100 == 3) return true;  // interim, or a redirect curl follows
    if (status / 100 != 2) return Stop(fmt::format("HTTP status {}", status));
    if (announced > options.max_bytes)
      return Stop(fmt::format("the response announces {} bytes, over the limit of {}", announced, options.max_bytes));
    return true;
  }

  bool Header(std::string_view line) {
    if (StartsWithNoCase(line, "http/")) announced = 0;  // a new response starts
    if (line == "\r\n" || line == "\n") return HeadersDone();
    constexpr std::string_view kLength = "content-length:";
    if (StartsWithNoCase(line, kLength)) {
      std::string_view value = line.substr(kLength.size());
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      std::uint64_t length = 0;
      // from_chars stops at the line's trailing CR: "Content-Length: 42" loses its prefix and the
      // space, then yields 42.
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
      // An unreadable length is curl's to reject; a huge one is still over the limit.
      announced = ec == std::errc::result_out_of_range ? UINT64_MAX : ec == std::errc() ? length : 0;
      (void)end;
    }
    return true;
  }

  bool Write(const char* data, std::size_t size) {
    // body never grows past max_bytes, so the subtraction cannot wrap. With a limit of 10 and 7
    // bytes held, 3 more pass and 4 stop the transfer.
    if (size > options.max_bytes - body.size())
      return Stop(fmt::format("the response is larger than the limit of {} bytes", options.max_bytes));
    body.insert(body.end(), data, data + size);
    return true;
  }
};

// Returning a count other than the one offered makes curl abort, so 0 turns a refusal by Header
// into a failed transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  return transfer->Header(std::string_view(data, size * count)) ? size * count : 0;
}

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  return transfer->Write(data, size * count) ? size * count : 0;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (total > 0) transfer->control.SetProgress(0.95f * static_cast<float>(now) / static_cast<float>(total));
  return transfer->control.Cancelled() ? 1 : 0;
}

std::string DescribeFailure(CURL* curl, CURLcode code, const Transfer& transfer, const char* details) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: {
      double connected = 0;
      curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connected);
      // A connect time of 0 means no connection was made yet, so the connect limit is the one
      // named.
      return connected > 0 ? fmt::format("timed out after {} ms", transfer.options.timeout.count())
                           : fmt::format("could not connect within {} ms", transfer.options.connect_timeout.count());
    }
    case CURLE_PARTIAL_FILE:
      return fmt::format("the connection closed after {} of {} bytes", transfer.body.size(), transfer.announced);
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "only http and https URLs are allowed";
    default:
      return details[0] ? std::string(details) : std::string(curl_easy_strerror(code));
  }
}

}  // namespace

std::optional<std::string> UrlForLog(const std::string& text) {
  Url url = ParseUrl(text);
  if (!url) return std::nullopt;
  // Setting a part to null removes it, so credentials, query and fragment are gone before the URL
  // is put together again.
  for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT})
    curl_url_set(url.get(), part, nullptr, 0);
  return Part(url.get(), CURLUPART_URL);
}

std::optional<std::vector<std::uint8_t>> HttpFetch(const std::string& url, const DownloadOptions& options,
                                                   RequestControl& control, std::string& error) {
  const Url parsed = ParseUrl(url);
  const auto scheme = parsed ? Part(parsed.get(), CURLUPART_SCHEME) : std::nullopt;
  if (!scheme || (*scheme != "http" && *scheme != "https")) {
    error = "only http and https URLs are allowed";
    return std::nullopt;
  }

  InitCurlOnce();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    error = "cannot start a transfer";
    return std::nullopt;
  }
  Transfer transfer{options, control, curl.get(), {}, 0, {}};
  char details[CURL_ERROR_SIZE] = "";
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  // Redirects too may only go to http or https.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals are unusable off the main thread
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "burrow");
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, details);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  // curl leaves progress callbacks off by default; without this line OnProgress would not run and
  // a cancel would go unnoticed until the transfer ended.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = curl_easy_perform(handle);
  // Tested first, because curl reports a stop by Header or Write as a plain write error, while
  // failure holds the real reason.
  if (!transfer.failure.empty()) {
    error = transfer.failure;
    return std::nullopt;
  }
  // Tested even when curl succeeded, so a cancel that arrives late still discards the body.
  if (control.Cancelled()) {
    error = "cancelled";
    return std::nullopt;
  }
  if (code != CURLE_OK) {
    error = DescribeFailure(handle, code, transfer, details);
    return std::nullopt;
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // HeadersDone lets 3xx through, so a 3xx without a Location to follow ends here with CURLE_OK
  // and is rejected.
  if (status / 100 != 2) {
    error = fmt::format("HTTP status {}", status);
    return std::nullopt;
  }
  return std::move(transfer.body);
}

}  // namespace burrow
