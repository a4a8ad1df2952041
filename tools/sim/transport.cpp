#include "sim/transport.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vistrel::sim {

// ---- pseudo-terminal -----------------------------------------------------------------------

PtyTransport::PtyTransport(std::string linkPath, TransportEvents events)
    : linkPath_(std::move(linkPath)), events_(std::move(events)) {
  peerPoll_.setInterval(100);
  QObject::connect(&peerPoll_, &QTimer::timeout, [this] { checkPeerBack(); });
  reopen_.setInterval(100);
  QObject::connect(&reopen_, &QTimer::timeout, [this] { tryReopen(); });
}

PtyTransport::~PtyTransport() {
  close();
  if (!linkPath_.empty()) {
    // Remove the link only while it still names our slave: another run may have taken it over.
    char target[256] = {};
    const ssize_t n = ::readlink(linkPath_.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == slavePath_) ::unlink(linkPath_.c_str());
  }
}

bool PtyTransport::start(std::string* error) {
  if (!open(error)) return false;
  if (events_.path) events_.path(slavePath_);
  return true;
}

bool PtyTransport::open(std::string* error) {
  const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  char name[128] = {};
  if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0 || ::ptsname_r(fd, name, sizeof name) != 0) {
    if (error) *error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  // Raw line from the start: no echo of the program's bytes back to us, no CR/LF translation,
  // whatever the program sets when it opens the slave.
  termios t{};
  if (::tcgetattr(fd, &t) == 0) {
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B115200);
    ::cfsetospeed(&t, B115200);
    ::tcsetattr(fd, TCSANOW, &t);
  }
  master_ = fd;
  slavePath_ = name;
  peerSpoke_ = false;
  out_.clear();
  readNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
  writeNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
  writeNotifier_->setEnabled(false);
  QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] { onWritable(); });
  if (!linkPath_.empty() && !pointLink(error)) {
    close();
    return false;
  }
  return true;
}

bool PtyTransport::pointLink(std::string* error) {
  // A new link under a temporary name, renamed over the old one, so the path never dangles.
  const std::string tmp = linkPath_ + ".new";
  ::unlink(tmp.c_str());
  if (::symlink(slavePath_.c_str(), tmp.c_str()) != 0 || ::rename(tmp.c_str(), linkPath_.c_str()) != 0) {
    if (error) *error = "cannot create the link " + linkPath_ + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

void PtyTransport::close() {
  readNotifier_.reset();
  writeNotifier_.reset();
  peerPoll_.stop();
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  peerSpoke_ = false;
  out_.clear();
}

void PtyTransport::onReadable() {
  uint8_t buf[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      peerSpoke_ = true;
      if (events_.received) events_.received(std::span<const uint8_t>(buf, static_cast<size_t>(n)));
      if (master_ < 0) return;  // hung up from inside the handler
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    peerGone();  // EIO or end of file: the program closed the slave
    return;
  }
}

void PtyTransport::peerGone() {
  // A closed slave makes the master readable for good; stop listening until it is opened again.
  if (readNotifier_) readNotifier_->setEnabled(false);
  if (writeNotifier_) writeNotifier_->setEnabled(false);
  const bool wasTalking = peerSpoke_;
  peerSpoke_ = false;
  out_.clear();
  peerPoll_.start();
  if (wasTalking && events_.note) events_.note("the program closed " + slavePath_);
  if (events_.connectionReset) events_.connectionReset();
}

void PtyTransport::checkPeerBack() {
  if (master_ < 0) return;
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP)) {
    peerPoll_.stop();
    readNotifier_->setEnabled(true);
  }
}

void PtyTransport::write(std::span<const uint8_t> bytes) {
  if (master_ < 0 || peerPoll_.isActive()) return;  // nobody on the line
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  flush();
}

void PtyTransport::flush() {
  size_t done = 0;
  while (done < out_.size()) {
    const ssize_t n = ::write(master_, out_.data() + done, out_.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EAGAIN: the program is not reading; EIO: it closed the slave
  }
  out_.erase(out_.begin(), out_.begin() + static_cast<long>(done));
  if (writeNotifier_) writeNotifier_->setEnabled(!out_.empty());
}

void PtyTransport::onWritable() { flush(); }

void PtyTransport::hangup() {
  if (master_ < 0) return;
  previousPath_ = slavePath_;
  if (events_.note) events_.note("hang-up of " + slavePath_);
  close();
  if (events_.connectionReset) events_.connectionReset();
  reopenWaitedMs_ = -kReopenDelayMs;
  reopen_.start();
}

void PtyTransport::tryReopen() {
  reopenWaitedMs_ += reopen_.interval();
  if (reopenWaitedMs_ < 0) return;
  std::string error;
  if (!open(&error)) {
    if (events_.note) events_.note(error);
    return;  // try again at the next interval
  }
  // Without a stable link the program can only come back under the old name: wait a while for
  // the kernel to free it (the program still holds the old slave until it notices the hang-up).
  if (linkPath_.empty() && slavePath_ != previousPath_ && reopenWaitedMs_ < kSameNameWaitMs) {
    close();
    return;
  }
  reopen_.stop();
  if (events_.note) events_.note("line back on " + slavePath_);
  if (events_.path) events_.path(slavePath_);
}

// ---- TCP dial-in ---------------------------------------------------------------------------

DialTransport::DialTransport(std::string host, uint16_t port, TransportEvents events)
    : host_(std::move(host)), port_(port), events_(std::move(events)) {
  redial_.setSingleShot(true);
  QObject::connect(&redial_, &QTimer::timeout, [this] { dial(); });
  QObject::connect(&socket_, &QTcpSocket::connected, [this] {
    if (events_.note) events_.note("connected to " + host_ + ":" + std::to_string(port_));
    if (events_.connectionReset) events_.connectionReset();
  });
  QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
    const QByteArray data = socket_.readAll();
    if (events_.received) {
      events_.received(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.constData()),
                                                static_cast<size_t>(data.size())));
    }
  });
  QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
    if (events_.note) events_.note("connection to " + host_ + ":" + std::to_string(port_) + " ended");
    if (events_.connectionReset) events_.connectionReset();
    redial_.start(kRedialDelayMs);
  });
  QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
    // Refused or unreachable: the server may not listen yet; keep dialling like a unit does.
    if (socket_.state() == QAbstractSocket::UnconnectedState && !redial_.isActive()) redial_.start(kRedialDelayMs);
  });
}

bool DialTransport::start(std::string*) {
  dial();
  return true;
}

void DialTransport::dial() {
  if (socket_.state() != QAbstractSocket::UnconnectedState) return;
  socket_.connectToHost(QString::fromStdString(host_), port_);
}

void DialTransport::write(std::span<const uint8_t> bytes) {
  if (!ready()) return;
  socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void DialTransport::hangup() {
  if (socket_.state() == QAbstractSocket::UnconnectedState) return;
  if (events_.note) events_.note("hang-up of the connection to " + host_ + ":" + std::to_string(port_));
  socket_.abort();
  if (events_.connectionReset) events_.connectionReset();
  redial_.start(kRedialDelayMs);
}

}  // namespace vistrel::sim
