// The link manager: the one connection between the program and a unit. A connect request (the
// port box text and the "Auto" box, which the session reads off the link bar) decides which
// transport is opened: a demonstration model, the remote-mode TCP server (a text beginning with a
// digit), a USB adapter of the unit family (by its description, or "KORVEL GPS" with the "Auto"
// box) either through its tty node or directly, or a serial device by name. Every outgoing byte
// goes through SendToDevice to the open transport; every received byte, whatever the transport,
// comes back through one receive path into the one FrameReceiver::FeedByte.
//
// The 200 ms supervision tick polls the unit (SupervisionTick: the app drives it from a QTimer,
// tests call it directly), shows the link state in the link manager's board (control names of the
// main window) and, when the cable of an open device is pulled, keeps the link waiting and opens
// the same device again when it comes back.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/board.h"
#include "common/messages.h"
#include "link/comm.h"
#include "link/console.h"
#include "link/demo_transport.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "link/identification.h"
#include "link/link_board.h"
#include "link/port_list.h"
#include "link/remote_transport.h"
#include "link/serial_transport.h"
#include "link/supervision.h"
#include "link/tcp_server.h"
#include "link/usb_adapter.h"
#include "link/usb_direct_transport.h"

namespace vistrel {

// What the link manager works with; everything not given has a working default.
struct LinkManagerDeps {
  MessageSink* messages = nullptr;           // message boxes; none shown when null
  UsbAdapterLibrary* usb = nullptr;          // adapters; none listed when null
  SystemDevices devices;                     // where tty devices and /dev/serial/by-id are found
  SerialLineControl* lineControl = nullptr;  // modem lines of the serial port; the tty driver's when null
  // The main window's board for the identity line, the sabotage caption and the status panel;
  // a board of linkWindowCatalogue() that the link manager keeps when null.
  Board* windowBoard = nullptr;
  // The system information sound (a TCP unit dialled in).
  std::function<void()> beep;
  // Watch udev for devices coming and going (off in tests on fake trees).
  bool watchDevices = true;
};

// What the connect button is to open, as the link bar shows it when the button goes down.
struct ConnectRequest {
  std::string portText;      // the port box text
  bool autoAdapter = false;  // the "Auto" box: the family's own adapter first
};

class LinkManager : public QObject {
  Q_OBJECT

 public:
  explicit LinkManager(LinkManagerDeps deps = {}, QObject* parent = nullptr);
  ~LinkManager() override;

  // --- Parts the link manager owns.
  Board& board() { return board_; }
  Board& windowBoard() { return *windowBoard_; }
  FrameReceiver& receiver() { return receiver_; }
  FrameDispatcher& dispatcher() { return dispatcher_; }
  FrameBuilder& builder() { return builder_; }
  Consoles& consoles() { return consoles_; }
  Identification& identification() { return identification_; }
  const DeviceIdentity& identity() const { return identification_.identity(); }
  TComm& Comm1() { return comm_; }
  RemoteServer& tcpServer() { return tcp_; }

  // --- User actions.
  // The connect button's click: its new state (checked = down) is already on the board; a button
  // that went down opens what `request` names.
  void SpeedButton4Click(const ConnectRequest& request);
  // The same with the request read off this manager's own link bar (tests, scripted use).
  void SpeedButton4Click() { SpeedButton4Click(linkBarRequest()); }
  // Puts the button down or up and runs its click (F1 and scripted use).
  void setConnectButton(bool down);
  void F1() { setConnectButton(!board_.get(buttonH_).checked); }
  ConnectRequest linkBarRequest() const;
  // Fills the port box list: adapter descriptions, then serial devices (port box dropped down,
  // and once at start-up).
  void RefreshPortList();
  // "Zasil z usb" toggled: drives DTR while the serial port is open.
  void UsbPowerButtonClick();

  // --- The write path.
  void SendToDevice(std::span<const uint8_t> bytes);
  // Builds a command frame for the text (at least 5 characters, else nothing) and sends it.
  void SendDeviceCommand(std::string_view command);
  void SendStatusPoll();
  // After a command: the next poll follows within `cap` ticks (PollCountdown := cap if above).
  void ShortenPoll(uint8_t cap) { supervision_.shortenPoll(cap); }
  // The configuration window's rule: 20 in remote mode, 4 otherwise.
  void SetPollAfterConfigCommand() { supervision_.setPollCountdown(remoteMode() ? 20 : 4); }

  // --- Timers.
  void SupervisionTick();
  void UsbReadTick();  // the 10 ms read loop of a directly driven adapter
  static constexpr int kSupervisionIntervalMs = 200;
  static constexpr int kUsbReadIntervalMs = UsbDirectTransport::kReadIntervalMs;
  bool usbReadTimerActive() const;

  // --- State read by the other windows.
  LinkTransport transport() const;
  bool remoteMode() const { return active_ == &remote_; }
  bool LinkAlive() const { return supervision_.LinkAlive(); }
  uint32_t FramesSinceTick() const { return supervision_.FramesSinceTick(); }
  uint8_t PollCountdown() const { return supervision_.PollCountdown(); }
  uint8_t SilenceBudget() const { return supervision_.SilenceBudget(); }
  const Supervision& supervision() const { return supervision_; }
  char DemoCode() const { return DemoCode_; }
  int lastUsbWriteStatus() const { return usb_->lastWriteStatus(); }
  uint32_t frameTotal() const { return frameTotal_; }
  // The device was unplugged and the link waits for it to come back.
  bool waitingForDevice() const { return reopen_.waiting; }
  // The device name of the open (or awaited) serial port.
  const std::string& comName() const { return comName_; }
  bool usbAdapterOpen() const { return usb_->isOpen(); }

  // State setters for the supervision's own tests and for replays.
  void setLinkState(bool alive, uint32_t framesSinceTick, uint8_t countdown, uint8_t silenceBudget) {
    supervision_.setState(alive, framesSinceTick, countdown, silenceBudget);
  }

  // --- Settings and hooks.
  // The hidden access-code text of the status poll (empty by default).
  void setAccessCode(std::string code) { accessCode_ = std::move(code); }
  // Whether the unit is to report analog input 1 / 2 as its server value (poll flag bits 4 and 5).
  std::function<std::pair<bool, bool>()> analogServerValues;
  // Run on every supervision tick that finds the link not alive: the configuration and
  // calibration windows turn their activity indicators red.
  std::vector<std::function<void()>> linkNotAliveHooks;
  // Run when the connection to the unit ends or is replaced: the device hung up or was
  // unplugged, the remote unit's connection went away or a newer unit dialled in, Disconnect, a
  // new connect. Whatever was asked of the old connection will not be answered (a pending answer
  // exchange ends as lost at once instead of waiting for its time-out).
  std::vector<std::function<void()>> connectionEndedHooks;
  // Every chunk of bytes received from the unit, whatever the transport, just before the receiver
  // is fed with it (the command line tool's capture file).
  std::function<void(std::span<const uint8_t>)> receivedBytesTap;
  // The same for the session's recording of a capture, kept apart so that a console showing the
  // raw bytes and a recording do not replace each other.
  std::function<void(std::span<const uint8_t>)> recordingTap;
  // Supervision poll counts (for the log of a session and the tests).
  uint32_t pollsSent() const { return pollsSent_; }

 private:
  void Connect(const ConnectRequest& request);
  void Disconnect();
  // Makes `transport` the link's transport (null: none).
  void activate(Transport* transport);
  bool openComPort(const std::string& name);
  void comProcedure(const std::string& name);
  void comOpened();
  // DTR from "Zasil z usb", RTS raised. A device without modem lines (a pseudo-terminal) is
  // served all the same.
  void applyModemLines();
  void usbDirect(const std::string& description, std::unique_ptr<UsbAdapter> handle);
  // Opens the directly driven adapter's transport and reports the settings it refused.
  void setUpAdapter(const std::string& description, std::unique_ptr<UsbAdapter> handle);
  // Closes whatever a previous link left open, without touching the controls.
  void closeTransports();
  void startDemonstration(const struct DemoModel& model);
  void releaseButton();
  void setLogControlsEnabled(bool enabled);
  void openLogs();
  void showPortError();
  // The cause of a failure, in the system console (and its log) beside any fixed message box.
  void reportLinkError(const std::string& line);
  // Why a serial device stayed closed, after a failed open.
  void reportComOpenFailure();
  // An adapter operation that did not succeed: its status in the system console.
  void reportAdapterStatus(const char* operation, int status);
  bool transportOpen() const;
  void pollScheduling();
  // The one receive path: bytes of whatever transport, in order, into the receiver.
  void feed(std::span<const uint8_t> bytes);

  // Unplugged devices.
  void deviceLost();
  void connectionEnded();
  void tryReopen();
  void rememberDevice(const std::string& name, const std::string& adapterDescription);

  // TCP server events.
  void onTcpListening();
  void onTcpClosed();
  void onTcpClientConnected();
  void onTcpClientDisconnected();
  void onUsbWriteFailed(int status);

  LinkManagerDeps deps_;
  Board board_{linkCatalogue()};
  std::unique_ptr<Board> ownWindowBoard_;  // the window controls' board when no window is given
  Board* windowBoard_;
  FrameBuilder builder_;
  Consoles consoles_;
  FrameReceiver receiver_;
  FrameDispatcher dispatcher_;
  Identification identification_;
  TComm comm_;
  RemoteServer tcp_;
  // The transports; at most one is the link's (active_).
  SerialTransport serial_{comm_};
  RemoteTransport remote_{tcp_};
  UsbDirectTransport* usb_ = nullptr;
  DemoTransport demo_;
  Transport* active_ = nullptr;
  DeviceWatcher* watcher_ = nullptr;

  Board::Handle buttonH_, portBoxH_, autoH_, usbPowerH_, konfigH_, warningH_, counterH_, logToFileH_, logDirH_,
      statusPanelH_;

  Supervision supervision_;
  char DemoCode_ = 0;
  uint32_t frameTotal_ = 0;
  uint32_t tickCount_ = 0;
  uint32_t pollsSent_ = 0;
  bool blinkPhase_ = false;
  // Changes whenever the transport is opened or closed, so a byte loop notices.
  uint64_t transportGeneration_ = 0;
  std::string comName_;
  std::string accessCode_;

  struct Reopen {
    bool waiting = false;
    bool direct = false;                 // the adapter was driven directly
    std::string name;                    // the device name it was opened under
    std::vector<std::string> byIdNames;  // its /dev/serial/by-id names
    std::string adapterDescription;      // the adapter it was found as, if any
  } reopen_;
  std::string adapterDescription_;  // the adapter of the open link, if any
};

}  // namespace vistrel
