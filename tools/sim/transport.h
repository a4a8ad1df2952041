// The simulator's two ways onto the line: a pseudo-terminal pair whose slave end the program
// opens like a serial port, or a TCP connection to the program's remote-mode server (as a unit
// told "GPS:TCPNOW:" would dial). Both can hang up on request, like a pulled cable, and come back.
// Runs on the Qt event loop.
#pragma once

#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QSocketNotifier;

namespace vistrel::sim {

struct TransportEvents {
  std::function<void(std::span<const uint8_t>)> received;  // bytes from the program
  std::function<void()> connectionReset;                   // a new connection (or the old one ended)
  std::function<void(const std::string&)> note;            // a state change worth a line on stderr
  std::function<void(const std::string&)> path;            // a new pty slave path (stdout)
};

class Transport {
 public:
  virtual ~Transport() = default;
  // Opens the line; false with a reason when it cannot.
  virtual bool start(std::string* error) = 0;
  // True while someone is on the other end and has spoken (worth sending unsolicited traffic).
  virtual bool ready() const = 0;
  // Sends bytes; they are dropped while nobody is on the other end.
  virtual void write(std::span<const uint8_t> bytes) = 0;
  // Drops the line and brings it back after a short pause.
  virtual void hangup() = 0;
  virtual size_t pendingBytes() const = 0;
};

class PtyTransport : public Transport {
 public:
  // How long the line stays down after a hang-up.
  static constexpr int kReopenDelayMs = 500;
  // Without a stable link path, how long to wait for the old slave name to come free.
  static constexpr int kSameNameWaitMs = 3000;

  // linkPath: a symbolic link kept pointing at the current slave (empty: none).
  PtyTransport(std::string linkPath, TransportEvents events);
  ~PtyTransport() override;

  bool start(std::string* error) override;
  bool ready() const override { return master_ >= 0 && peerSpoke_; }
  void write(std::span<const uint8_t> bytes) override;
  void hangup() override;
  size_t pendingBytes() const override { return out_.size(); }

  const std::string& slavePath() const { return slavePath_; }

 private:
  bool open(std::string* error);
  void close();
  void onReadable();
  void onWritable();
  void flush();
  void peerGone();
  void checkPeerBack();
  void tryReopen();
  bool pointLink(std::string* error);

  std::string linkPath_;
  TransportEvents events_;
  int master_ = -1;
  std::string slavePath_;
  std::string previousPath_;
  std::unique_ptr<QSocketNotifier> readNotifier_;
  std::unique_ptr<QSocketNotifier> writeNotifier_;
  QTimer peerPoll_;  // while the slave is closed: looks for it to be opened again
  QTimer reopen_;    // after a hang-up
  int reopenWaitedMs_ = 0;
  bool peerSpoke_ = false;
  std::vector<uint8_t> out_;
};

class DialTransport : public Transport {
 public:
  static constexpr int kRedialDelayMs = 500;

  DialTransport(std::string host, uint16_t port, TransportEvents events);

  bool start(std::string* error) override;
  bool ready() const override { return socket_.state() == QAbstractSocket::ConnectedState; }
  void write(std::span<const uint8_t> bytes) override;
  void hangup() override;
  size_t pendingBytes() const override { return static_cast<size_t>(socket_.bytesToWrite()); }

 private:
  void dial();

  std::string host_;
  uint16_t port_;
  TransportEvents events_;
  QTcpSocket socket_;
  QTimer redial_;
};

}  // namespace vistrel::sim
