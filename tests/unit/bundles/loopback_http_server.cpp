#include "loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace burrow::test {

LoopbackHttpServer::LoopbackHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  thread_.join();
  close(listener_);
}

void LoopbackHttpServer::Serve(const std::string& path, HttpReply reply) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Polls in short steps so that stopping never waits on a silent peer.
bool LoopbackHttpServer::WaitReadable(int fd) const {
  pollfd entry{fd, POLLIN, 0};
  while (!stopping_) {
    if (poll(&entry, 1, 20) > 0) return true;
  }
  return false;
}

void LoopbackHttpServer::Run() {
  while (WaitReadable(listener_)) {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void LoopbackHttpServer::Answer(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (!WaitReadable(connection)) return;
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<std::size_t>(got));
  }
  // "GET /path HTTP/1.1"
  const std::size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  HttpReply reply;
  reply.status = 404;
  reply.body = "not found";
  {
    std::lock_guard lock(mutex_);
    if (const auto it = replies_.find(path); it != replies_.end()) reply = it->second;
  }
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error") + "\r\n";
  if (!reply.close_delimited)
    response += "Content-Length: " + std::to_string(reply.announced_length.value_or(reply.body.size())) + "\r\n";
  response += "Connection: close\r\n\r\n" + reply.body;
  // The client may hang up first (a limit passed); that is no error here.
  for (std::size_t sent = 0; sent < response.size();) {
    const ssize_t put = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<std::size_t>(put);
  }
  if (reply.stall)
    while (!stopping_) {
      pollfd entry{connection, POLLIN, 0};
      if (poll(&entry, 1, 20) > 0 && recv(connection, buffer, sizeof buffer, 0) <= 0) return;
    }
}

}  // namespace burrow::test
