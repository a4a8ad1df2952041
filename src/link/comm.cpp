// TComm over a POSIX terminal device, with its events delivered on the Qt main thread.
#include "link/comm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>

#include "common/format.h"

namespace vistrel {

namespace {
using Clock = std::chrono::steady_clock;

[[noreturn]] void raiseError(const char* message, int code) { throw ECommError(strPrintf(message, code), code); }

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The write timeout of the product: 19200 ms divided by the position of the rate in TBaudRate
// per byte. The first rate (110) has position 0; it gets the value of the second.
int writeTimeoutFor(TBaudRate rate) {
  const int position = static_cast<int>(rate);
  return 19200 / (position > 0 ? position : 1);
}
}  // namespace

TComm::TComm(SerialLineControl* lineControl)
    : line_(lineControl ? lineControl : &PosixLineControl::instance()), timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(kPollIntervalMs);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { PollTick(); });
}

TComm::~TComm() { Close(); }

// ---------------------------------------------------------------- properties

void TComm::setDeviceName(const std::string& name) {
  if (!Enabled()) deviceName_ = name;
}

void TComm::setReadBufSize(uint16_t size) {
  if (!Enabled()) readBufSize_ = size;
}

void TComm::setWriteBufSize(uint16_t size) {
  if (!Enabled()) writeBufSize_ = size;
}

void TComm::setMonitorEvents(TCommEventTypes events) {
  if (!Enabled()) monitorEvents_ = events & kAllCommEvents;
}

void TComm::settingChanged() {
  if (Enabled()) applySettings();
}

void TComm::setBaudRate(TBaudRate rate) {
  settings_.baudRate = rate;
  settingChanged();
}

void TComm::setParity(TParity parity) {
  settings_.parity = parity;
  settingChanged();
}

void TComm::setStopBits(TStopBits bits) {
  settings_.stopBits = bits;
  settingChanged();
}

void TComm::setDataBits(TDataBits bits) {
  settings_.dataBits = bits;
  settingChanged();
}

void TComm::setOptions(TCommOptions options) {
  settings_.options = options;
  settingChanged();
}

void TComm::setFlowControl(TFlowControl flow) {
  settings_.flowControl = flow;
  settingChanged();
}

void TComm::setEventChars(const TCommEventChars& chars) {
  settings_.eventChars = chars;
  settingChanged();
}

int TComm::writeTimeoutPerByteMs() const { return writeTimeoutFor(settings_.baudRate); }

// Reads the driver's record, overwrites what the properties decide, writes it back and checks
// that the driver kept it: a setting the device cannot do is an error, not a silent change.
void TComm::applySettings() {
  PortTermios record;
  int err = readPortTermios(fd_, record);
  if (err == 0) err = applyLineSettings(settings_, record);
  if (err == 0) err = writePortTermios(fd_, record);
  if (err == 0) {
    PortTermios readBack;
    err = readPortTermios(fd_, readBack);
    if (err == 0 && !lineSettingsTaken(record, readBack)) err = EINVAL;
  }
  if (err != 0) raiseError(kMsgDcb, err);
}

// ---------------------------------------------------------------- open and close

void TComm::Open() {
  CheckOpen();
  openError_ = 0;
  const int fd = ::open(deviceName_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    openError_ = errno;
    return;
  }
  struct stat st {};
  // Only a terminal that no other program holds: anything else stays closed without an error.
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) {
    openError_ = ENOTTY;
    ::close(fd);
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    openError_ = EBUSY;
    ::close(fd);
    return;
  }
  fd_ = fd;
  try {
    // The timeouts are kept by the component itself (Read, Write), so they cannot be refused;
    // the line settings can.
    applySettings();
  } catch (const ECommError& e) {
    openError_ = e.code();
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  // The driver buffer sizes (ReadBufSize, WriteBufSize) are advice the tty driver does not take:
  // it sizes its own queues.
  ++generation_;
  delivering_ = true;
  rxParked_ = false;
  parkedCount_ = 0;
  pendingErrors_ = 0;
  lastOutQue_ = 0;
  modemKnown_ = line_->getModemLines(fd_, lastModem_) == 0;
  countsKnown_ = line_->getErrorCounts(fd_, lastCounts_) == 0;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, [this] { onReadable(); });
  if (pollNeeded()) timer_->start();
}

// Stops every way an event could reach a handler.
void TComm::detachEvents() {
  delivering_ = false;
  timer_->stop();
  if (notifier_) {
    notifier_->setEnabled(false);
    // It may be the notifier whose signal is running right now.
    notifier_->deleteLater();
    notifier_ = nullptr;
  }
}

void TComm::Close() {
  if (fd_ < 0) return;
  detachEvents();
  ++generation_;
  rxParked_ = false;
  tcflush(fd_, TCIOFLUSH);
  ioctl(fd_, TIOCNXCL);
  flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

void TComm::CheckOpen() const {
  if (Enabled()) raiseError(kMsgPortAlreadyOpen, -1);
}

// ---------------------------------------------------------------- data

int TComm::Write(const void* buffer, int count) {
  if (!Enabled()) return -1;
  if (count <= 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  ssize_t n = ::write(fd_, bytes, static_cast<size_t>(count));
  if (n == count) return count;
  if (n < 0 && errno != EAGAIN && errno != EINTR) {
    clearLineErrors(nullptr, nullptr);
    return 0;
  }
  // The driver's queue is full: wait for room, bounded by the write timeout.
  int written = n > 0 ? static_cast<int>(n) : 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(writeTimeoutPerByteMs()) * count);
  while (written < count) {
    pollfd p{fd_, POLLOUT, 0};
    const int r = ::poll(&p, 1, remainingMs(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) break;
    n = ::write(fd_, bytes + written, static_cast<size_t>(count - written));
    if (n > 0) {
      written += static_cast<int>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      continue;
    } else {
      clearLineErrors(nullptr, nullptr);
      break;
    }
  }
  return written;
}

int TComm::Read(void* buffer, int count) {
  if (!Enabled()) return -1;
  clearLineErrors(nullptr, nullptr);
  if (count <= 0) return 0;
  auto* bytes = static_cast<uint8_t*>(buffer);
  int got = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  while (got < count) {
    const ssize_t n = ::read(fd_, bytes + got, static_cast<size_t>(count - got));
    if (n > 0) {
      got += static_cast<int>(n);
      continue;
    }
    if (n == 0) break;  // hang-up; the notifier reports it
    if (errno == EINTR) continue;
    if (errno != EAGAIN) break;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, remainingMs(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) break;
  }
  // Everything read that OnRxChar left waiting: new bytes are reported by the notifier again.
  if (rxParked_ && InQueCount() == 0) {
    rxParked_ = false;
    if (notifier_ && delivering_) notifier_->setEnabled(true);
  }
  return got;
}

int TComm::InQueCount() {
  if (!Enabled()) return -1;
  int n = 0;
  return ioctl(fd_, FIONREAD, &n) == 0 ? n : 0;
}

int TComm::OutQueCount() {
  if (!Enabled()) return -1;
  int n = 0;
  return ioctl(fd_, TIOCOUTQ, &n) == 0 ? n : 0;
}

void TComm::PurgeIn() {
  if (Enabled()) tcflush(fd_, TCIFLUSH);
}

void TComm::PurgeOut() {
  if (Enabled()) tcflush(fd_, TCOFLUSH);
}

// ---------------------------------------------------------------- line functions

void TComm::escape(int result) const {
  if (result != 0) raiseError(kMsgEscape, result);
}

void TComm::SetDTRState(bool on) {
  if (!Enabled()) raiseError(kMsgNotOpen, -1);
  escape(line_->setModemLines(fd_, kModemDtr, on));
}

void TComm::SetRTSState(bool on) {
  if (!Enabled()) raiseError(kMsgNotOpen, -1);
  escape(line_->setModemLines(fd_, kModemRts, on));
}

void TComm::SetXONState(bool on) {
  if (!Enabled()) raiseError(kMsgNotOpen, -1);
  escape(tcflow(fd_, on ? TCOON : TCOOFF) == 0 ? 0 : errno);
}

void TComm::SetBREAKState(bool on) {
  if (!Enabled()) raiseError(kMsgNotOpen, -1);
  escape(line_->setBreak(fd_, on));
  tcflush(fd_, TCIOFLUSH);
}

bool TComm::GetModemState(int n) {
  if (!Enabled()) return false;
  int lines = 0;
  if (line_->getModemLines(fd_, lines) != 0) return false;
  switch (n) {
    case 1: return lines & kModemCts;
    case 2: return lines & kModemDsr;
    case 3: return lines & kModemRi;
    case 4: return lines & kModemCd;
    default: return false;
  }
}

// Linux holds output only for CTS (hardware flow control); DSR and RLSD never hold it, and the
// XOFF state of the driver is not visible from outside, so those report false.
bool TComm::GetComState(int n) {
  if (!Enabled()) return false;
  if (n >= 2 && n <= 5) return false;
  PortTermios record;
  if (readPortTermios(fd_, record) != 0 || !(record.cflag & CRTSCTS)) return false;
  int lines = 0;
  return line_->getModemLines(fd_, lines) == 0 && !(lines & kModemCts);
}

// ---------------------------------------------------------------- events

// Folds the driver's counters into the pending line error flags; returns the flags of what
// changed since the counters were last seen.
uint32_t TComm::absorbCounts(const LineErrorCounts& now) {
  uint32_t flags = 0;
  if (countsKnown_) {
    if (now.bufOverrun != lastCounts_.bufOverrun) flags |= ceRxOver;
    if (now.overrun != lastCounts_.overrun) flags |= ceOverrun;
    if (now.parity != lastCounts_.parity) flags |= ceRxParity;
    if (now.frame != lastCounts_.frame) flags |= ceFrame;
    if (now.brk != lastCounts_.brk) flags |= ceBreak;
  }
  lastCounts_ = now;
  countsKnown_ = true;
  pendingErrors_ |= flags;
  return flags;
}

// The line error state since the last call (then cleared), and the queue counts.
uint32_t TComm::clearLineErrors(int* inQue, int* outQue) {
  LineErrorCounts now;
  if (line_->getErrorCounts(fd_, now) == 0) absorbCounts(now);
  const uint32_t errors = pendingErrors_;
  pendingErrors_ = 0;
  if (inQue) *inQue = InQueCount();
  if (outQue) *outQue = OutQueCount();
  return errors;
}

void TComm::DoEvents(TCommEventTypes events) {
  events &= monitorEvents_;
  if (!Enabled() || !delivering_ || events == 0) return;
  const uint64_t generation = generation_;
  // A handler may close (or close and reopen) the port: nothing more is delivered then.
  auto stillOpen = [&] { return generation_ == generation && delivering_; };
  int inQue = 0;
  int outQue = 0;
  const uint32_t errors = clearLineErrors(&inQue, &outQue);

  auto notify = [&](TCommEventType bit, NotifyEvent& handler) {
    if ((events & bit) && handler && stillOpen()) handler(*this);
  };
  notify(evBreak, OnBreak);
  notify(evCts, OnCts);
  notify(evDsr, OnDsr);
  if ((events & evError) && OnError && stillOpen()) OnError(*this, errors);
  notify(evRing, OnRing);
  notify(evRlsd, OnRlsd);
  if ((events & evRxChar) && inQue > 0 && OnRxChar && stillOpen()) {
    inRxHandler_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{inRxHandler_};
    OnRxChar(*this, inQue);
  }
  notify(evRxFlag, OnRxFlag);
  notify(evTxEmpty, OnTxEmpty);
  if (OnComStatEvent && stillOpen()) OnComStatEvent(*this, events, errors, inQue, outQue);
}

void TComm::hangUp() {
  detachEvents();
  if (OnHangUp) OnHangUp(*this);
}

// The descriptor is readable: bytes arrived, or the device hung up.
void TComm::onReadable() {
  if (!Enabled() || !delivering_) return;
  // A handler of the previous bytes runs a nested event loop: the new bytes wait for it.
  if (inRxHandler_) {
    parkRx(-1);
    return;
  }
  pollfd p{fd_, POLLIN, 0};
  ::poll(&p, 1, 0);
  int waiting = 0;
  const bool countOk = ioctl(fd_, FIONREAD, &waiting) == 0;
  if (!countOk || (waiting <= 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))) {
    // A hung-up tty fails every request and stays readable for ever.
    hangUp();
    return;
  }
  if (waiting <= 0) {
    // Readable without bytes: look again at the next poll tick instead of spinning.
    parkRx(0);
    return;
  }
  const uint64_t generation = generation_;
  DoEvents(evRxChar);
  if (generation_ != generation || !delivering_) return;
  // Bytes left unread would make the descriptor readable at once again; report them again only
  // when more arrive or when they are read.
  const int left = InQueCount();
  if (left > 0) parkRx(left);
}

// The receive notifier rests until the poll tick sees the waiting bytes read or more arrive.
void TComm::parkRx(int count) {
  rxParked_ = true;
  parkedCount_ = count;
  if (notifier_) notifier_->setEnabled(false);
  if (delivering_ && !timer_->isActive()) timer_->start();
}

bool TComm::pollNeeded() const {
  return rxParked_ || OnBreak || OnCts || OnDsr || OnRing || OnRlsd || OnError || OnTxEmpty || OnComStatEvent;
}

bool TComm::polling() const { return timer_->isActive(); }

void TComm::PollTick() {
  if (!Enabled() || !delivering_) return;
  TCommEventTypes events = 0;
  int lines = 0;
  if (line_->getModemLines(fd_, lines) == 0) {
    if (modemKnown_) {
      const int changed = lines ^ lastModem_;
      if (changed & kModemCts) events |= evCts;
      if (changed & kModemDsr) events |= evDsr;
      if (changed & kModemCd) events |= evRlsd;
      if (changed & kModemRi) events |= evRing;
    }
    lastModem_ = lines;
    modemKnown_ = true;
  }
  LineErrorCounts counts;
  if (line_->getErrorCounts(fd_, counts) == 0) {
    const uint32_t flags = absorbCounts(counts);
    if (flags & ceBreak) events |= evBreak;
    if (flags & (ceFrame | ceOverrun | ceRxParity)) events |= evError;
  }
  const int out = OutQueCount();
  if (lastOutQue_ > 0 && out == 0) events |= evTxEmpty;
  lastOutQue_ = out;
  if (rxParked_) {
    const int in = InQueCount();
    if (in == 0 || in != parkedCount_) {
      rxParked_ = false;
      if (notifier_) notifier_->setEnabled(true);
    }
  }
  if (!pollNeeded()) timer_->stop();
  if (events == 0) return;
  DoEvents(events);
}

}  // namespace vistrel
