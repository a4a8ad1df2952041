// Remote-mode TCP server: accepting, greeting, counting and reading the unit's connection.
#include "link/tcp_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace vistrel {

namespace {
// Marks a socket as counted in openClients_; the disconnected handler clears it, so each socket
// lowers the count only once.
constexpr char kCountedProperty[] = "vistrelCounted";
}

int ParseTcpPort(std::string_view text) {
  // At most five characters, so the value stays below 100000 and cannot overflow int before the
  // range check.
  if (text.empty() || text.size() > 5) return -1;
  int port = 0;
  for (char ch : text) {
    // Signs and spaces fail: "+80" and " 80" give -1.
    if (ch < '0' || ch > '9') return -1;
    port = port * 10 + (ch - '0');
  }
  // "8080" gives 8080; "0" and "65536" both give -1.
  return port >= 1 && port <= 65535 ? port : -1;
}

RemoteServer::RemoteServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, [this] { onNewConnection(); });
}

RemoteServer::~RemoteServer() {
  // Set before stop() so that closing the listener during destruction raises no closed event.
  shuttingDown_ = true;
  stop();
}

bool RemoteServer::start(std::string_view portText, std::string* error) {
  const int port = ParseTcpPort(portText);
  if (port < 0) {
    if (error) *error = "not a TCP port: " + std::string(portText);
    return false;
  }
  // Starting again on a new port closes the old listener first; the current client is left as it
  // is.
  if (server_.isListening()) server_.close();
  server_.setListenBacklogSize(kTcpListenBacklog);
  if (!server_.listen(QHostAddress::AnyIPv4, static_cast<quint16>(port))) {
    if (error) *error = server_.errorString().toStdString();
    return false;
  }
  if (events_.listening) events_.listening();
  return true;
}

void RemoteServer::stop() {
  if (QTcpSocket* old = current_) {
    // Forgotten before closing and the generation is bumped, so a drain in progress stops handing
    // on bytes and the socket's later disconnection raises no clientDisconnected.
    current_ = nullptr;
    ++clientGeneration_;
    closeGracefully(old);
  }
  if (server_.isListening()) {
    server_.close();
    if (!shuttingDown_ && events_.closed) events_.closed();
  }
}

int64_t RemoteServer::send(std::span<const uint8_t> bytes) {
  // QTcpSocket::write gives the bytes queued, or -1 on failure.
  if (!current_ || bytes.empty()) return 0;
  return current_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void RemoteServer::onNewConnection() {
  // One newConnection signal can stand for several queued sockets, so all of them are taken here.
  while (server_.hasPendingConnections()) {
    QTcpSocket* socket = server_.nextPendingConnection();
    if (!socket) break;
    // Set before the socket is adopted or refused, so its unread bytes are capped from the start.
    socket->setReadBufferSize(kSocketReadBuffer);
    // The count includes replaced sockets still closing: with a current client and two older ones
    // not yet gone, the next connection is refused.
    if (openClients_ >= kTcpMaxClients)
      refuse(socket);
    else
      adopt(socket);
  }
}

void RemoteServer::adopt(QTcpSocket* socket) {
  ++openClients_;
  socket->setProperty(kCountedProperty, true);
  auto gone = [this, socket] {
    // A second call for the same socket finds the mark cleared and does nothing.
    if (!socket->property(kCountedProperty).toBool()) return;
    socket->setProperty(kCountedProperty, false);
    --openClients_;
    // Only the current client's loss is reported; a replaced socket just lowers the count.
    if (socket == current_) {
      current_ = nullptr;
      ++clientGeneration_;
      if (events_.clientDisconnected) events_.clientDisconnected();
    }
    // Deleted later because this runs inside the socket's own signal.
    socket->deleteLater();
  };
  connect(socket, &QTcpSocket::disconnected, this, gone);
  // Queued first, so the greeting precedes anything the server sends later.
  socket->write(kTcpGreeting, sizeof kTcpGreeting - 1);

  // The newest connection is the unit: the previous one is forgotten first, so that its
  // disconnection later changes nothing.
  if (QTcpSocket* old = current_) {
    current_ = nullptr;
    closeGracefully(old);
  }
  current_ = socket;
  // The bump makes a drain still running for the older socket stop at its next check.
  ++clientGeneration_;
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
  if (events_.clientConnected) events_.clientConnected();
  // Bytes may have arrived before readyRead was connected; the current_ check covers a
  // clientConnected handler that replaced the client or stopped the server.
  if (current_ == socket && socket->bytesAvailable() > 0) onReadyRead(socket);
}

void RemoteServer::refuse(QTcpSocket* socket) {
  // A refused socket is never counted; it deletes itself once disconnected.
  socket->write(kTcpTooMany, sizeof kTcpTooMany - 1);
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  closeGracefully(socket);
}

void RemoteServer::closeGracefully(QTcpSocket* socket) {
  // After this, onReadyRead is no longer called for the socket, so a closing socket hands nothing
  // on.
  disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
  // Unsent bytes (the greeting) still go out; a peer that never lets them go is cut off.
  socket->disconnectFromHost();
  // The abort timer's context is the socket, so it is dropped if the socket is deleted before it
  // fires.
  if (socket->state() != QAbstractSocket::UnconnectedState)
    QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
}

void RemoteServer::onReadyRead(QTcpSocket* socket) {
  // Sockets other than the current client are ignored.
  if (socket != current_) return;
  // True only while a received handler is still running, which means it ran the event loop and
  // this call is nested.
  if (draining_) {
    // Bytes that arrive while a chunk is being handed on (an event loop run by a handler) wait
    // for the next pass, so their order is kept.
    if (!drainScheduled_) {
      drainScheduled_ = true;
      QTimer::singleShot(0, this, [this] { drain(); });
    }
    return;
  }
  drain();
}

void RemoteServer::drain() {
  // Cleared first, so a pass scheduled from within this pass is not lost.
  drainScheduled_ = false;
  if (draining_) return;
  // A QPointer, so a socket deleted by a handler reads as null instead of dangling.
  QPointer<QTcpSocket> socket = current_;
  if (!socket) return;
  const uint64_t generation = clientGeneration_;
  draining_ = true;
  char buffer[4096];
  int budget = kChunkPerPass;
  // With 64 KiB per pass and a 4096-byte buffer a pass makes at most 16 reads: of 100 KiB waiting,
  // 65536 bytes go now and 36864 on the next pass.
  while (budget > 0) {
    const qint64 n = socket->read(buffer, std::min<qint64>(sizeof buffer, budget));
    if (n <= 0) break;
    budget -= static_cast<int>(n);
    if (events_.received)
      events_.received(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(buffer), static_cast<size_t>(n)));
    // Stops when a handler deleted the socket, stopped the server or replaced the client, dropping
    // the rest of the chunk.
    if (!socket || socket != current_ || generation != clientGeneration_) break;
  }
  draining_ = false;
  // Leftover bytes of the same client get a pass of their own, after other events have run.
  if (socket && socket == current_ && socket->bytesAvailable() > 0 && !drainScheduled_) {
    drainScheduled_ = true;
    QTimer::singleShot(0, this, [this] { drain(); });
  }
}

}  // namespace vistrel
