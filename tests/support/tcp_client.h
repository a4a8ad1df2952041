// Test fixture: a plain blocking TCP client on the loopback, standing in for a unit that dialled
// in. It connects with the kernel alone (no event loop needed), so several clients can be lined up
// before the server under test gets to accept them. Also: a free loopback port.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpServer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vistrel::test {

// A port nobody listens on right now.
inline uint16_t freeTcpPort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::AnyIPv4, 0)) return 0;
  const uint16_t port = probe.serverPort();
  probe.close();
  return port;
}

class TcpClient {
 public:
  explicit TcpClient(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~TcpClient() { close(); }
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  bool connected() const { return connected_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  bool send(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  bool send(const std::string& text) { return send(std::vector<uint8_t>(text.begin(), text.end())); }

  // Reads until `count` bytes arrived, the peer closed, or `pump` (the event loop of the server
  // under test, run between waits) has run for timeoutMs.
  std::string receive(size_t count, const std::function<void()>& pump, int timeoutMs = 3000) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
      pump();
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, std::min(sizeof buf, count - out.size()), 0);
      if (n <= 0) {
        closedByPeer_ = true;
        break;
      }
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  // True once the server closed the connection (all data before it read).
  bool waitClosed(const std::function<void()>& pump, int timeoutMs = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!closedByPeer_ && std::chrono::steady_clock::now() < deadline) {
      pump();
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 5) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0)
        closedByPeer_ = true;
      else
        unread_.append(buf, static_cast<size_t>(n));
    }
    return closedByPeer_;
  }
  const std::string& unread() const { return unread_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closedByPeer_ = false;
  std::string unread_;
};

}  // namespace vistrel::test
