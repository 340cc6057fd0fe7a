// A download's response as the server sends it, status line, headers and body: a local
// server answers the game's own download of one bundle with the input bytes. Whatever comes,
// the download ends in a bundle or one error, within the size limit.
#include "platform/bundles/bundle_download.h"
#include "platform/engine/log.h"

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// Answers every request that arrives while an input runs (a redirect may come back) with the
// same response.
class LocalServer {
 public:
  LocalServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LocalServer() { ::close(listener_); }
  int port() const { return port_; }

  // Until `done`.
  void Serve(const std::string& response, const std::atomic<bool>& done) {
    while (!done) {
      pollfd wait{listener_, POLLIN, 0};
      if (::poll(&wait, 1, 20) == 1) Answer(response);
    }
  }

 private:
  void Answer(const std::string& response) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    timeval limit{0, 200000};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    char request[4096];
    std::string seen;
    while (seen.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(client, request, sizeof request, 0);
      if (got <= 0) break;
      seen.append(request, static_cast<std::size_t>(got));
    }
    for (std::size_t sent = 0; sent < response.size();) {
      const ssize_t put = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    ::close(client);
  }

  int listener_ = -1;
  int port_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  static LocalServer server;
  const std::string response(reinterpret_cast<const char*>(data), size);
  std::atomic<bool> done{false};
  std::thread answer([&] { server.Serve(response, done); });
  DownloadOptions options;
  options.max_bytes = 1 << 20;
  // Short: a redirect elsewhere has nowhere to connect to.
  options.timeout = std::chrono::milliseconds(500);
  options.connect_timeout = std::chrono::milliseconds(200);
  options.archive.max_unpacked_bytes = 1 << 20;
  options.archive.max_entries = 256;
  BundleRequest request = DownloadBundle("http://127.0.0.1:" + std::to_string(server.port()) + "/walls.001", options);
  request.Wait();
  done = true;
  answer.join();
  if (!request.Result() && request.Error().empty()) std::abort();  // a failure always says why
  return 0;
}
