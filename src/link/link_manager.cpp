// The link manager: construction, the write path, the receive paths, the supervision tick and
// the recovery of an unplugged device. The connect procedure is in link_manager_connect.cpp.
#include "link/link_manager.h"

#include <QTimer>

#include <cerrno>
#include <filesystem>

#include "common/cp1250.h"
#include "common/format.h"

namespace vistrel {

LinkManager::LinkManager(LinkManagerDeps deps, QObject* parent)
    : QObject(parent),
      deps_(std::move(deps)),
      ownWindowBoard_(deps_.windowBoard ? nullptr : std::make_unique<Board>(linkWindowCatalogue())),
      windowBoard_(deps_.windowBoard ? deps_.windowBoard : ownWindowBoard_.get()),
      dispatcher_(builder_, consoles_),
      identification_(*windowBoard_),
      comm_(deps_.lineControl),
      tcp_(this) {
  buttonH_ = board_.handle(link_controls::kConnectButton);
  portBoxH_ = board_.handle(link_controls::kPortBox);
  autoH_ = board_.handle(link_controls::kAuto);
  usbPowerH_ = board_.handle(link_controls::kUsbPower);
  konfigH_ = board_.handle(link_controls::kKonfiguracja);
  warningH_ = board_.handle(link_controls::kWarning);
  counterH_ = board_.handle(link_controls::kFrameCounter);
  logToFileH_ = board_.handle(link_controls::kLogToFile);
  logDirH_ = board_.handle(link_controls::kLogDir);
  statusPanelH_ = windowBoard_->handle(link_controls::kStatusPanel);

  board_.setText(buttonH_, kCaptionConnectStart);
  board_.setChecked(buttonH_, false);
  board_.setBackground(portBoxH_, Colour::window());
  board_.setText(warningH_, kNoLinkWarning);
  board_.setVisible(warningH_, false);
  board_.setText(counterH_, "0");
  board_.setBackground(counterH_, link_colours::kFrameCounterIdle);
  board_.setEnabled(usbPowerH_, false);

  comm_.setBaudRate(br115200);
  comm_.setFlowControl(fcNone);
  comm_.setMonitorEvents(evRxChar);
  comm_.OnRxChar = [this](TComm&, int count) { Comm1RxChar(count); };
  comm_.OnHangUp = [this](TComm&) { onComHangUp(); };

  dispatcher_.attach(receiver_);
  FrameHandlers& h = dispatcher_.handlers();
  h.identification = [this](const FrameView& frame) { identification_.HandleIdentificationPayload(frame.payload); };
  h.linkAlive = [this] { supervision_.frameAccepted(); };
  h.statusCounted = [this] {
    ++frameTotal_;
    board_.setText(counterH_, strPrintf("%u", frameTotal_));
    board_.setBackground(counterH_, link_colours::kFrameCounterFrame);
    board_.setVisible(warningH_, false);
  };

  RemoteServer::Events events;
  events.listening = [this] { onTcpListening(); };
  events.closed = [this] { onTcpClosed(); };
  events.clientConnected = [this] { onTcpClientConnected(); };
  events.clientDisconnected = [this] { onTcpClientDisconnected(); };
  events.received = [this](std::span<const uint8_t> bytes) { feed(bytes); };
  tcp_.setEvents(std::move(events));

  usbTimer_ = new QTimer(this);
  usbTimer_->setInterval(kUsbReadIntervalMs);
  connect(usbTimer_, &QTimer::timeout, this, [this] { UsbReadTick(); });
}

LinkManager::~LinkManager() {
  tcp_.setEvents({});
  comm_.OnRxChar = nullptr;
  comm_.OnHangUp = nullptr;
  comm_.Close();
  usbHandle_.reset();
}

bool LinkManager::usbReadTimerActive() const { return usbTimer_->isActive(); }

LinkTransport LinkManager::transport() const {
  if (remoteMode_) return LinkTransport::TcpRemote;
  if (usbHandle_) return LinkTransport::UsbDirect;
  if (comm_.Enabled()) return LinkTransport::ComPort;
  return LinkTransport::None;
}

bool LinkManager::transportOpen() const {
  return comm_.Enabled() || usbHandle_ != nullptr || (remoteMode_ && tcp_.hasClient());
}

// --- Write path ----------------------------------------------------------------------------------

void LinkManager::SendToDevice(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  if (remoteMode_) {
    tcp_.send(bytes);  // dropped when no unit is connected
    return;
  }
  if (usbHandle_) {
    uint32_t written = 0;
    const int before = usbWriteStatus_;
    usbWriteStatus_ = usbHandle_->write(bytes, written);
    if (usbWriteStatus_ == kUsbDeviceNotFound) {
      onUsbGone();
    } else if (usbWriteStatus_ != kUsbOk) {
      board_.setChecked(buttonH_, false);  // the link stays open
      if (before == kUsbOk) reportAdapterStatus("write", usbWriteStatus_);
    }
    return;
  }
  if (comm_.Enabled()) comm_.Write(bytes.data(), static_cast<int>(bytes.size()));
}

void LinkManager::SendDeviceCommand(std::string_view command) {
  const std::string bytes = utf8ToCp1250(command);
  const std::span<const uint8_t> frame = builder_.BuildCommandFrame(bytes);
  if (!frame.empty()) SendToDevice(frame);
}

void LinkManager::SendStatusPoll() {
  const auto [ain1, ain2] = analogServerValues ? analogServerValues() : std::pair<bool, bool>{false, false};
  const uint8_t flags = statusPollFlags(remoteMode_, board_.get(konfigH_).checked, ain1, ain2);
  SendToDevice(builder_.BuildStatusPoll(accessCode_, flags));
}

// --- Receive paths -------------------------------------------------------------------------------

void LinkManager::feed(std::span<const uint8_t> bytes) {
  if (receivedBytesTap) receivedBytesTap(bytes);
  const uint64_t generation = transportGeneration_;
  for (uint8_t byte : bytes) {
    receiver_.FeedByte(byte);
    // A handler closed or replaced the link: the rest belongs to a connection that is gone.
    if (generation != transportGeneration_) return;
  }
}

void LinkManager::Comm1RxChar(int) {
  constexpr int kMaxPerEvent = 64 * 1024;
  uint8_t buffer[4096];
  const uint64_t generation = transportGeneration_;
  int budget = kMaxPerEvent;
  while (budget > 0 && comm_.Enabled() && generation == transportGeneration_) {
    const int waiting = comm_.InQueCount();
    if (waiting <= 0) break;
    const int n = comm_.Read(buffer, std::min<int>({waiting, static_cast<int>(sizeof buffer), budget}));
    if (n <= 0) break;
    budget -= n;
    feed(std::span<const uint8_t>(buffer, static_cast<size_t>(n)));
  }
}

void LinkManager::UsbReadTick() {
  if (!usbHandle_ || usbWriteStatus_ != kUsbOk) return;
  uint32_t rx = 0, tx = 0;
  const int status = usbHandle_->getStatus(rx, tx);
  if (status == kUsbDeviceNotFound) {
    onUsbGone();
    return;
  }
  if (status != kUsbOk) return;
  const uint64_t generation = transportGeneration_;
  uint8_t buffer[4096];
  while (rx > 0 && usbHandle_ && usbWriteStatus_ == kUsbOk && generation == transportGeneration_) {
    uint32_t got = 0;
    const int st = usbHandle_->read(buffer, std::min<uint32_t>(rx, sizeof buffer), got);
    if (st == kUsbDeviceNotFound) {
      onUsbGone();
      return;
    }
    if (st != kUsbOk || got == 0) break;
    rx -= std::min(rx, got);
    feed(std::span<const uint8_t>(buffer, got));
  }
}

// --- Supervision ---------------------------------------------------------------------------------

void LinkManager::SupervisionTick() {
  ++tickCount_;
  board_.setBackground(counterH_, link_colours::kFrameCounterIdle);

  const SupervisionTimings& timings = supervision_.timings();
  // An unplugged device is looked for again every second (and at once on a udev event).
  if (reopen_.waiting && tickCount_ % timings.reopenPeriod == 0) tryReopen();

  const bool open = transportOpen();
  if (!open && !reopen_.waiting && DemoCode_ == 0) {
    board_.setVisible(warningH_, false);
    return;
  }

  const bool alive = supervision_.LinkAlive();
  const bool warn = !alive || DemoCode_ != 0;
  board_.setVisible(warningH_, warn);
  if (!alive)
    for (const auto& hook : linkNotAliveHooks) hook();
  if (warn) {
    blinkPhase_ = !blinkPhase_;
    board_.setBackground(warningH_, blinkPhase_ ? colours::kRed : colours::kWhite);
    board_.setFont(warningH_, blinkPhase_ ? colours::kWhite : colours::kRed);
  }

  if (open) {
    const Supervision::TickResult result = supervision_.tick();
    if (result.silenceEnded) return;
    if (result.poll) {
      SendStatusPoll();
      ++pollsSent_;
    }
  }

  if (tickCount_ % timings.consoleTrimPeriod == 0) consoles_.TrimConsoles();
}

// --- TCP server events ---------------------------------------------------------------------------

void LinkManager::onTcpListening() {
  board_.setText(buttonH_, kCaptionTcpServer);
  board_.setBackground(portBoxH_, link_colours::kPortListening);
}

void LinkManager::onTcpClosed() {
  board_.setBackground(portBoxH_, Colour::window());
  board_.setText(buttonH_, kCaptionTcpClosed);
}

void LinkManager::onTcpClientConnected() {
  ++transportGeneration_;
  if (deps_.beep) deps_.beep();
  board_.setBackground(portBoxH_, link_colours::kPortClientLinked);
  board_.setText(buttonH_, kCaptionTcpLinked);
  board_.setEnabled(portBoxH_, false);
  openLogs();
  setLogControlsEnabled(false);
  supervision_.start(LinkTransport::TcpRemote);
  identification_.ResetIdentityDisplay();
}

void LinkManager::onTcpClientDisconnected() {
  ++transportGeneration_;
  board_.setBackground(portBoxH_, link_colours::kPortListening);
  consoles_.CloseLogs();
  setLogControlsEnabled(true);
  supervision_.stop();
}

// --- Unplugged devices ---------------------------------------------------------------------------

void LinkManager::onComHangUp() {
  // Event delivery has stopped; the descriptor of the vanished device is released at once.
  comm_.Close();
  deviceLost();
}

void LinkManager::onUsbGone() {
  usbHandle_.reset();
  usbTimer_->stop();
  deviceLost();
}

void LinkManager::deviceLost() {
  ++transportGeneration_;
  reopen_.waiting = true;
  supervision_.stop();
  board_.setText(warningH_, kNoLinkWarning);
  board_.setVisible(warningH_, true);
  // "Zasil z usb" drives the DTR of an open serial port only; it comes back with the port.
  board_.setEnabled(usbPowerH_, false);
  if (deps_.watchDevices) {
    if (!watcher_) {
      watcher_ = new DeviceWatcher(this);
      connect(watcher_, &DeviceWatcher::devicesChanged, this, [this] { tryReopen(); });
    }
    watcher_->start();
  }
}

void LinkManager::rememberDevice(const std::string& name, const std::string& adapterDescription) {
  reopen_.waiting = false;
  reopen_.direct = name.empty();
  reopen_.name = name;
  reopen_.byIdNames = name.empty() ? std::vector<std::string>() : deps_.devices.byIdNamesOf(name);
  reopen_.adapterDescription = adapterDescription;
}

void LinkManager::tryReopen() {
  if (!reopen_.waiting || transportOpen()) return;
  auto reopenedAsCom = [this](const std::string& name) {
    try {
      if (!openComPort(name)) return false;
      board_.setEnabled(usbPowerH_, true);
      applyModemLines();
    } catch (const ECommError&) {
      comm_.Close();
      return false;
    }
    comName_ = comm_.DeviceName();
    return true;
  };

  bool reopened = false;
  // The same adapter under whatever node it got now: its by-id name, then its description.
  for (const std::string& byId : reopen_.byIdNames) {
    if (reopened) break;
    std::error_code ec;
    if (std::filesystem::exists(byId, ec)) reopened = reopenedAsCom(byId);
  }
  if (!reopened && !reopen_.adapterDescription.empty() && deps_.usb) {
    std::unique_ptr<UsbAdapter> handle;
    if (deps_.usb->openByDescription(reopen_.adapterDescription, handle) == kUsbOk) {
      std::string node;
      if (handle->getTtyNode(node) == kUsbOk && !node.empty()) {
        handle.reset();
        reopened = reopenedAsCom(node);
      } else {
        usbHandle_ = std::move(handle);
        setUpAdapter(reopen_.adapterDescription);
        reopened = true;
      }
    }
  }
  if (!reopened && !reopen_.name.empty()) {
    std::error_code ec;
    if (std::filesystem::exists(reopen_.name, ec)) reopened = reopenedAsCom(reopen_.name);
  }
  if (!reopened) return;

  ++transportGeneration_;
  const std::string description = reopen_.adapterDescription;
  rememberDevice(usbHandle_ ? std::string() : comName_, description);
  if (watcher_) watcher_->stop();
  // Polling resumes as after a connect; the unit is shown alive once it answers.
  supervision_.start(usbHandle_ ? LinkTransport::UsbDirect : LinkTransport::ComPort, false);
}

}  // namespace vistrel
