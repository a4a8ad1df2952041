// The connect button: the connect procedure, Disconnect, the demonstration start and the port list.
#include <QTimer>

#include <cerrno>
#include <cstring>

#include "common/format.h"
#include "link/demo_mode.h"
#include "link/link_manager.h"

namespace vistrel {

namespace {

// The error a port text or a listening socket gives, raised like the serial port's errors so
// that the connect procedure handles all of them in one place.
class LinkOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The causes written to the system console beside the fixed "Błąd portu COM!" box.
constexpr char kPortCause[] = "Port %s: %s";
constexpr char kTcpCause[] = "Serwer TCP %s: %s";
constexpr char kAdapterCause[] = "Adapter %s: %s, status %d (%s)";
constexpr char kUsbPowerCause[] = "Zasil z usb: %s: %s";

// An error raised while connecting, with the system's words for its error number.
std::string errorCause(const std::exception& e) {
  std::string cause = e.what();
  if (const auto* comm = dynamic_cast<const ECommError*>(&e); comm && comm->code() > 0)
    cause += std::string(" - ") + std::strerror(comm->code());
  return cause;
}

}  // namespace

void LinkManager::reportLinkError(const std::string& line) { consoles_.ConsoleOut(line, kConsoleSystem); }

void LinkManager::reportComOpenFailure() {
  if (const int error = comm_.OpenError(); error != 0)
    reportLinkError(strPrintf(kPortCause, comm_.DeviceName().c_str(), std::strerror(error)));
}

void LinkManager::reportAdapterStatus(const char* operation, int status) {
  if (status == kUsbOk) return;
  const std::string& name = adapterDescription_.empty() ? board_.get(portBoxH_).text : adapterDescription_;
  reportLinkError(strPrintf(kAdapterCause, name.c_str(), operation, status, UsbStatusText(status)));
}

ConnectRequest LinkManager::linkBarRequest() const {
  return ConnectRequest{board_.get(portBoxH_).text, board_.get(autoH_).checked};
}

void LinkManager::SpeedButton4Click(const ConnectRequest& request) {
  DemoCode_ = 0;
  board_.setText(warningH_, kNoLinkWarning);
  // A demonstration of a model without the status panel hid it; any new choice shows it again.
  windowBoard_->setVisible(statusPanelH_, true);
  if (board_.get(buttonH_).checked)
    Connect(request);
  else
    Disconnect();
}

void LinkManager::setConnectButton(bool down) {
  board_.setChecked(buttonH_, down);
  SpeedButton4Click();
}

void LinkManager::releaseButton() { board_.setChecked(buttonH_, false); }

void LinkManager::setLogControlsEnabled(bool enabled) {
  board_.setEnabled(logToFileH_, enabled);
  board_.setEnabled(logDirH_, enabled);
}

void LinkManager::openLogs() { consoles_.OpenLogs(board_.get(logDirH_).text, board_.get(logToFileH_).checked); }

void LinkManager::showPortError() {
  if (!deps_.messages) return;
  MessageRequest request;
  request.text = kPortErrorText;
  request.caption = kPortErrorCaption;
  request.icon = MessageIcon::Error;
  deps_.messages->show(request);
}

void LinkManager::closeTransports() {
  activate(nullptr);
  connectionEnded();
  reopen_ = Reopen();
  if (watcher_) watcher_->stop();
  adapterDescription_.clear();
}

void LinkManager::Connect(const ConnectRequest& request) {
  // An adapter whose write failed released only the button and is still open: close it (and
  // anything else) so that the new link holds the only handle.
  closeTransports();
  supervision_.stop();
  const std::string& text = request.portText;
  if (text.empty()) {
    releaseButton();
    return;
  }
  if (const DemoModel* model = FindDemoModel(text)) {
    startDemonstration(*model);
    return;
  }

  try {
    if (text[0] >= '0' && text[0] <= '9') {
      activate(&remote_);
      std::string error;
      if (!remote_.open(text, &error)) throw LinkOpenError(strPrintf(kTcpCause, text.c_str(), error.c_str()));
      board_.setEnabled(portBoxH_, false);
      return;
    }

    std::unique_ptr<UsbAdapter> handle;
    std::string description;
    std::vector<UsbAdapterInfo> adapters;
    if (deps_.usb && request.autoAdapter) {
      deps_.usb->listAdapters(adapters);
      for (const UsbAdapterInfo& adapter : adapters) {
        if (adapter.description != kKorvelAdapter) continue;
        if (const int status = deps_.usb->openByDescription(kKorvelAdapter, handle); status == kUsbOk) {
          board_.setText(portBoxH_, kKorvelAdapter);
          description = kKorvelAdapter;
        } else {
          handle.reset();
          reportLinkError(strPrintf(kAdapterCause, kKorvelAdapter, "open", status, UsbStatusText(status)));
        }
        break;
      }
    }
    if (!handle) {
      bool found = false;
      if (deps_.usb) {
        deps_.usb->listAdapters(adapters);
        for (const UsbAdapterInfo& adapter : adapters) found = found || adapter.description == text;
      }
      if (!found) {
        comProcedure(text);
        return;
      }
      description = text;
      if (deps_.usb->openByDescription(text, handle) != kUsbOk) {
        usbDirect(description, nullptr);
        return;
      }
    }

    // An adapter its kernel driver serves as a tty is opened as a serial port under that node.
    std::string node;
    if (handle->getTtyNode(node) == kUsbOk && !node.empty()) {
      handle.reset();
      adapterDescription_ = description;
      comProcedure(node);
      return;
    }
    usbDirect(description, std::move(handle));
  } catch (const std::exception& e) {
    const std::string cause = errorCause(e);
    const bool tcp = dynamic_cast<const LinkOpenError*>(&e) != nullptr;
    reportLinkError(tcp ? cause : strPrintf(kPortCause, comm_.DeviceName().c_str(), cause.c_str()));
    showPortError();
    Disconnect();
  }
}

void LinkManager::comProcedure(const std::string& name) {
  // The port opens synchronously here: Enabled tells at once whether it did, so the product's
  // 2 s of checking every 100 ms has nothing to wait for.
  if (openComPort(name)) {
    comOpened();
    return;
  }
  reportComOpenFailure();
  if (name[0] != '/') {
    if (openComPort(kDevicePrefix + name)) {
      comOpened();
      return;
    }
    reportComOpenFailure();
  }
  releaseButton();
  Disconnect();
}

bool LinkManager::openComPort(const std::string& name) {
  activate(&serial_);
  return serial_.open(name);
}

void LinkManager::applyModemLines() {
  auto modemLine = [this](bool usbPower, auto&& set) {
    try {
      set();
    } catch (const ECommError& e) {
      if (e.code() != ENOTTY && e.code() != EINVAL) throw;
      // A device without modem lines is served all the same; with "Zasil z usb" on, the
      // technician learns why it has no effect on this device.
      if (usbPower) reportLinkError(strPrintf(kUsbPowerCause, comm_.DeviceName().c_str(), errorCause(e).c_str()));
    }
  };
  const bool usbPower = board_.get(usbPowerH_).checked;
  modemLine(usbPower, [this, usbPower] { comm_.SetDTRState(usbPower); });
  modemLine(false, [this] { comm_.SetRTSState(true); });
}

void LinkManager::comOpened() {
  ++transportGeneration_;
  comName_ = comm_.DeviceName();
  board_.setEnabled(usbPowerH_, true);
  applyModemLines();
  board_.setText(buttonH_, kCaptionPortOpen);
  board_.setEnabled(portBoxH_, false);
  openLogs();
  setLogControlsEnabled(false);
  supervision_.start(LinkTransport::ComPort);
  rememberDevice(comName_, adapterDescription_);
}

void LinkManager::setUpAdapter(const std::string& description, std::unique_ptr<UsbAdapter> handle) {
  activate(usb_);
  adapterDescription_ = description;
  // The product goes on whatever the settings report; the statuses that are not OK are shown.
  for (const UsbDirectTransport::SettingStatus& failed : usb_->open(std::move(handle)))
    reportAdapterStatus(failed.operation, failed.status);
}

void LinkManager::usbDirect(const std::string& description, std::unique_ptr<UsbAdapter> handle) {
  if (!handle) {
    const int status = deps_.usb ? deps_.usb->openByDescription(description, handle) : kUsbDeviceNotFound;
    if (status != kUsbOk || !handle) {
      handle.reset();
      reportLinkError(strPrintf(kAdapterCause, description.c_str(), "open", status, UsbStatusText(status)));
      releaseButton();
      Disconnect();
      return;
    }
  }
  setUpAdapter(description, std::move(handle));
  board_.setText(buttonH_, kCaptionPortOpen);
  board_.setEnabled(portBoxH_, false);
  openLogs();
  setLogControlsEnabled(false);
  supervision_.start(LinkTransport::UsbDirect);
  adapterDescription_ = description;
  rememberDevice(std::string(), description);
}

void LinkManager::Disconnect() {
  // The server's closing names the button "Polacz"; after a Disconnect it reads "Połacz" like
  // every idle state, so the transport is closed before the caption is set.
  activate(nullptr);
  connectionEnded();
  board_.setText(buttonH_, kCaptionConnect);
  releaseButton();
  board_.setEnabled(portBoxH_, true);
  consoles_.CloseLogs();
  setLogControlsEnabled(true);
  supervision_.stop();
  board_.setEnabled(usbPowerH_, false);
  board_.setBackground(portBoxH_, Colour::window());
  reopen_ = Reopen();
  if (watcher_) watcher_->stop();
  adapterDescription_.clear();
}

void LinkManager::startDemonstration(const DemoModel& model) {
  activate(&demo_);
  demo_.open(model);
  board_.setText(warningH_, DemoWarningText(model.portText));
  board_.setVisible(warningH_, true);
  DemoCode_ = model.code;
  windowBoard_->setVisible(statusPanelH_, model.statusPanelShown);
  // As a frame would bring it: the text followed by its terminating zero.
  std::string payload = DemoIdentityText(model);
  payload.push_back('\0');
  identification_.HandleIdentificationPayload(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
}

void LinkManager::RefreshPortList() {
  const std::string remembered = board_.get(portBoxH_).text;
  std::vector<std::string> descriptions;
  if (deps_.usb) {
    std::vector<UsbAdapterInfo> adapters;
    if (deps_.usb->listAdapters(adapters) == kUsbOk)
      for (const UsbAdapterInfo& adapter : adapters) descriptions.push_back(adapter.description);
  }
  std::vector<std::string> items = BuildPortList(descriptions, deps_.devices.ttyDevices());
  Control& box = board_.edit(portBoxH_);
  box.items = std::move(items);
  if (remembered.empty()) box.text = box.items.empty() ? std::string() : box.items.front();
}

void LinkManager::UsbPowerButtonClick() {
  if (active_ != &serial_ || !comm_.Enabled()) return;
  try {
    comm_.SetDTRState(board_.get(usbPowerH_).checked);
  } catch (const ECommError& e) {
    // A device without modem lines has no DTR to drive; the cause is shown, the link goes on.
    reportLinkError(strPrintf(kUsbPowerCause, comm_.DeviceName().c_str(), errorCause(e).c_str()));
  }
}

}  // namespace vistrel
