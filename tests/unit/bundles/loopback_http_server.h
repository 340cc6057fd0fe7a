// A tiny HTTP/1.1 server on 127.0.0.1 (port chosen by the system), serving canned replies
// from its own thread: one connection at a time, one request per connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace burrow::test {

struct HttpReply {
  int status = 200;
  std::string body;
  std::optional<std::uint64_t> announced_length = std::nullopt;  // sent as Content-Length instead of the body's size
  bool close_delimited = false;                   // no Content-Length: the body ends with the connection
  bool stall = false;                             // after the body, hold the connection until the server stops
};

class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Unknown paths get 404.
  void Serve(const std::string& path, HttpReply reply);
  std::string Url(std::string_view path) const;

 private:
  void Run();
  void Answer(int connection);
  bool WaitReadable(int fd) const;

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, HttpReply> replies_;
  std::thread thread_;
};

}  // namespace burrow::test
