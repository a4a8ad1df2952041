// The link manager: construction, the write path, the receive path, the supervision tick and
// the recovery of an unplugged device. The connect procedure is in link_manager_connect.cpp.
#include "link/link_manager.h"

#include <cerrno>
#include <charconv>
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

  dispatcher_.attach(receiver_);
  FrameHandlers& h = dispatcher_.handlers();
  h.identification = [this](const FrameView& frame) { identification_.HandleIdentificationPayload(frame.payload); };
  h.linkAlive = [this] { supervision_.frameAccepted(); };
  h.statusCounted = [this] {
    ++frameTotal_;
    // "%u" of the total, without the printf machinery: this runs for every status frame.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, frameTotal_).ptr;
    board_.setText(counterH_, std::string_view(digits, static_cast<size_t>(end - digits)));
    board_.setBackground(counterH_, link_colours::kFrameCounterFrame);
    board_.setVisible(warningH_, false);
  };

  usb_ = new UsbDirectTransport(this);
  // Every transport's bytes take the one receive path; a device that goes away by itself waits
  // to come back, a unit's connection that goes away leaves the server listening.
  Transport::Events events;
  events.bytesArrived = [this](std::span<const uint8_t> bytes) { feed(bytes); };
  events.lost = [this] { deviceLost(); };
  serial_.setEvents(events);
  events.writeFailed = [this](int status) { onUsbWriteFailed(status); };
  usb_->setEvents(events);
  events.writeFailed = nullptr;
  events.lost = [this] { onTcpClientDisconnected(); };
  remote_.setEvents(events);
  RemoteTransport::ServerEvents server;
  server.listening = [this] { onTcpListening(); };
  server.closed = [this] { onTcpClosed(); };
  server.unitConnected = [this] { onTcpClientConnected(); };
  remote_.setServerEvents(std::move(server));
}

LinkManager::~LinkManager() {
  remote_.setServerEvents({});
  remote_.setEvents({});
  serial_.setEvents({});
  usb_->setEvents({});
  activate(nullptr);
}

bool LinkManager::usbReadTimerActive() const { return usb_->readTimerActive(); }

void LinkManager::UsbReadTick() { usb_->readTick(); }

LinkTransport LinkManager::transport() const {
  if (!active_) return LinkTransport::None;
  // Remote mode counts from listening on; a device transport only while it is open.
  if (active_ == &remote_ || active_->isOpen()) return active_->kind();
  return LinkTransport::None;
}

bool LinkManager::transportOpen() const { return active_ && active_->isOpen(); }

void LinkManager::activate(Transport* transport) {
  if (active_ && active_ != transport) active_->close();
  active_ = transport;
  ++transportGeneration_;
}

// --- Write path ----------------------------------------------------------------------------------

void LinkManager::SendToDevice(std::span<const uint8_t> bytes) {
  // Remote mode with no unit connected, a demonstration or no link: the bytes are dropped.
  if (!bytes.empty() && active_) active_->write(bytes);
}

void LinkManager::onUsbWriteFailed(int status) {
  // The product releases only the button; the adapter stays open and its reading stops.
  board_.setChecked(buttonH_, false);
  reportAdapterStatus("write", status);
}

void LinkManager::SendDeviceCommand(std::string_view command) {
  const std::string bytes = utf8ToCp1250(command);
  const std::span<const uint8_t> frame = builder_.BuildCommandFrame(bytes);
  if (!frame.empty()) SendToDevice(frame);
}

void LinkManager::SendStatusPoll() {
  const auto [ain1, ain2] = analogServerValues ? analogServerValues() : std::pair<bool, bool>{false, false};
  const uint8_t flags = statusPollFlags(remoteMode(), board_.get(konfigH_).checked, ain1, ain2);
  SendToDevice(builder_.BuildStatusPoll(accessCode_, flags));
}

// --- Receive path --------------------------------------------------------------------------------

void LinkManager::feed(std::span<const uint8_t> bytes) {
  if (receivedBytesTap) receivedBytesTap(bytes);
  if (recordingTap) recordingTap(bytes);
  const uint64_t generation = transportGeneration_;
  for (uint8_t byte : bytes) {
    receiver_.FeedByte(byte);
    // A handler closed or replaced the link: the rest belongs to a connection that is gone.
    if (generation != transportGeneration_) return;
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

void LinkManager::connectionEnded() {
  for (const auto& hook : connectionEndedHooks) hook();
}

void LinkManager::onTcpClientConnected() {
  ++transportGeneration_;
  // A newer unit replaces the current one: nothing asked of the old connection is answered now.
  connectionEnded();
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
  connectionEnded();
}

// --- Unplugged devices ---------------------------------------------------------------------------

void LinkManager::deviceLost() {
  ++transportGeneration_;
  reopen_.waiting = true;
  supervision_.stop();
  connectionEnded();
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
      serial_.close();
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
        setUpAdapter(reopen_.adapterDescription, std::move(handle));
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
  // A new connection: what was sent while the device was away went nowhere.
  connectionEnded();
  const std::string description = reopen_.adapterDescription;
  const bool direct = active_ == usb_;
  rememberDevice(direct ? std::string() : comName_, description);
  if (watcher_) watcher_->stop();
  // Polling resumes as after a connect; the unit is shown alive once it answers.
  supervision_.start(direct ? LinkTransport::UsbDirect : LinkTransport::ComPort, false);
}

}  // namespace vistrel
