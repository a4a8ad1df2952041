// The listening side of remote mode: the unit dials in over its mobile data link to a TCP port
// of this computer. The server listens on all interfaces with a backlog of 5, greets every
// accepted client with "Welcome to TcpSrv" and keeps one current client: a newer connection
// replaces the older one, which is closed and forgotten. At most three clients are counted at a
// time (QTcpServer sets no limit, so the server counts accepted sockets until they are gone); a
// client beyond them gets "Sorry, too many clients" and is closed.
//
// Bytes of the current client are read as they come, in chunks, and handed on in order. A chunk
// limit per pass keeps a flooding client from holding the event loop, and a bounded socket read
// buffer keeps it from growing memory: the rest waits in the kernel until the next pass.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class QTcpSocket;

namespace vistrel {

inline constexpr char kTcpGreeting[] = "Welcome to TcpSrv\r\n";
inline constexpr char kTcpTooMany[] = "Sorry, too many clients\r\n";
inline constexpr int kTcpMaxClients = 3;
inline constexpr int kTcpListenBacklog = 5;

// The port of a port box text: decimal digits only, 1 to 65535. -1 when the text is not one.
int ParseTcpPort(std::string_view text);

class RemoteServer : public QObject {
  Q_OBJECT

 public:
  // Events for the link manager; each may be empty.
  struct Events {
    std::function<void()> listening;           // the server socket is bound
    std::function<void()> closed;              // the server socket closed (not at shutdown)
    std::function<void()> clientConnected;     // a new current client
    std::function<void()> clientDisconnected;  // the current client went away
    // Bytes of the current client, in order. The handler may stop the server or replace the
    // client; the rest of the chunk is then dropped.
    std::function<void(std::span<const uint8_t>)> received;
  };

  explicit RemoteServer(QObject* parent = nullptr);
  ~RemoteServer() override;

  void setEvents(Events events) { events_ = std::move(events); }

  // Listens on 0.0.0.0 at the port of `portText`. False, with a reason in `error`, when the text
  // is not a port or the socket layer refuses it (in use, no permission).
  bool start(std::string_view portText, std::string* error = nullptr);
  // Closes the current client and forgets it, then closes the server unless already closed.
  void stop();

  bool isListening() const { return server_.isListening(); }
  uint16_t port() const { return server_.serverPort(); }
  bool hasClient() const { return !current_.isNull(); }
  // Accepted sockets not yet gone (the current one, and replaced ones still closing).
  int openClients() const { return openClients_; }

  // Sends to the current client; with none the bytes are dropped. Returns the bytes queued.
  int64_t send(std::span<const uint8_t> bytes);

  // Bytes of the current client handled per pass of the event loop.
  static constexpr int kChunkPerPass = 64 * 1024;
  // The most a client's socket holds unread before the kernel holds the rest.
  static constexpr int kSocketReadBuffer = 64 * 1024;
  // A socket being closed that has not finished after this is cut off.
  static constexpr int kCloseGraceMs = 5000;

 private:
  void onNewConnection();
  void adopt(QTcpSocket* socket);
  void refuse(QTcpSocket* socket);
  void closeGracefully(QTcpSocket* socket);
  void onReadyRead(QTcpSocket* socket);
  void drain();

  QTcpServer server_;
  QPointer<QTcpSocket> current_;
  int openClients_ = 0;
  bool drainScheduled_ = false;
  bool draining_ = false;
  bool shuttingDown_ = false;
  uint64_t clientGeneration_ = 0;
  Events events_;
};

}  // namespace vistrel
