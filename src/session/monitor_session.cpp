#include "session/monitor_session.h"

#include <QTimer>

#include <unistd.h>

#include <cerrno>

#include "common/cp1250.h"
#include "common/format.h"
#include "decode/analog.h"
#include "decode/detailed_view.h"
#include "decode/driver_key.h"
#include "decode/tachograph.h"
#include "link/usb_adapter_linux.h"
#include "session/main_controls.h"
#include "session/port_holders.h"

namespace vistrel {
namespace {

// Commands of the main window's buttons and the poll caps that follow them.
constexpr char kPowerDownCommand[] = "GPS:PWRDOWN";
constexpr char kTestEventCommand[] = "GPS:TESTZ";
constexpr char kLogisticCommand[] = "GPS:LOGISTIC";
constexpr char kOtherLogisticCommand[] = "GPS:OLOGISTIC";
constexpr char kFirmwareUpdatePrefix[] = "GPS:TCPNOW:";
constexpr char kFirmwareUpdatePort[] = ",3009";
constexpr int kCommandPollCap = 5;
constexpr int kFirmwarePollCap = 10;
// FadeStep amounts: each 200 ms tick, and the double click that ends every highlight at once.
constexpr uint32_t kFadeAmount = 8;
constexpr uint32_t kFadeAll = 0xFFFFFFFFu;

}  // namespace

// Passes the link manager's message requests on; a port error for a device the user may not open
// gets one more line telling how to get the rights.
class MonitorSession::PortMessageSink : public MessageSink {
 public:
  explicit PortMessageSink(MonitorSession& session) : session_(session) {}
  MessageAnswer show(const MessageRequest& request) override {
    MessageRequest shown = request;
    if (request.text == kPortErrorText) {
      session_.portErrorShown_ = true;
      const std::string device = portPermissionProblem(session_.linkBoard().get(link_controls::kPortBox).text);
      if (!device.empty()) {
        shown.text += "\n" + dialoutLine(device);
      } else if (const std::string busy = portBusyLines(session_.linkBoard().get(link_controls::kPortBox).text);
                 !busy.empty()) {
        shown.text += "\n" + busy;
      }
    }
    return session_.options_.messages ? session_.options_.messages->show(shown) : shown.defaultAnswer;
  }

 private:
  MonitorSession& session_;
};

std::string MonitorSession::portPermissionProblem(const std::string& portText) {
  if (portText.empty()) return {};
  std::vector<std::string> candidates{portText};
  if (portText.front() != '/') candidates.push_back(kDevicePrefix + portText);
  for (const std::string& path : candidates) {
    if (::access(path.c_str(), F_OK) != 0) continue;
    if (::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES) return path;
  }
  return {};
}

std::string MonitorSession::portBusyLines(const std::string& portText) {
  if (portText.empty()) return {};
  const std::string path = portText.front() == '/' ? portText : kDevicePrefix + portText;
  if (::access(path.c_str(), F_OK) != 0) return {};
  return portHolderLines(path);
}

std::string MonitorSession::dialoutLine(const std::string& device) {
  return "Brak uprawnień do " + device +
         ": dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER) i zaloguj się ponownie.";
}

MonitorSession::MonitorSession(MonitorSessionOptions options)
    : options_(std::move(options)),
      clock_(options_.clock ? options_.clock : &systemClock()),
      rules_(main_),
      simple_(main_, *clock_),
      keyList_(*clock_) {
  switches_ = ParseStartupSwitches(options_.switches);

  deferredMessages_ = std::make_unique<DeferredMessageSink>(options_.messages);
  if (options_.messages) options_.messages = deferredMessages_.get();
  portSink_ = std::make_unique<PortMessageSink>(*this);
  LinkManagerDeps deps;
  deps.messages = portSink_.get();
  deps.devices = options_.devices;
  if (options_.usb) {
    deps.usb = options_.usb;
  } else {
    ownUsb_ = std::make_unique<LinuxUsbAdapterLibrary>(options_.devices);
    deps.usb = ownUsb_.get();
  }
  deps.windowBoard = &main_;
  deps.beep = options_.beep;
  deps.watchDevices = options_.watchDevices;
  link_ = std::make_unique<LinkManager>(std::move(deps));
  // Frames reach the dispatcher inside a frame scope, so that no message box opens nested in a
  // frame handler.
  link_->receiver().setFrameSink([this](std::span<uint8_t> frame) {
    DeferredMessageSink::FrameScope scope(*deferredMessages_);
    link_->dispatcher().Dispatch(frame);
  });

  InstallMainControls(main_);
  rules_.setLinkBoard(&link_->board());
  checkBox2_ = main_.handle(main_controls::kFadeBox);
  clockLabel_ = main_.handle(main_controls::kClock);
  simplePanel_ = main_.handle(main_controls::kSimplePanel);

  ctx_ = std::make_unique<DecodeContext>(main_, link_->identity());
  ctx_->ServiceMode = switches_.ServiceMode;
  ctx_->Accel3DMode = switches_.Accel3DMode;
  ctx_->accessories = &accessories_;
  ctx_->requestStatusPoll = [this] { link_->SendStatusPoll(); };
  accessories_.vehicles = &vehicles_;
  accessories_.out.sendCommand = [this](std::string_view command, int cap) { sendCommand(command, cap); };
  accessories_.out.textConsole = [this](std::string_view line) { consoles().ConsoleOut(line, kConsoleTexts); };
  accessories_.out.appendKeyToList = [this](std::string_view key) {
    keyList_.AppendKeyToList(key, link_->board().get(link_controls::kLogDir).text, identity().serial());
  };
  counterDialog_ = std::make_unique<CounterDialog>(options_.messages, consoles());
  powerDownTimer_ = std::make_unique<QTimer>();
  powerDownTimer_->setSingleShot(true);
  powerDownTimer_->setInterval(kPowerDownDelayMs);
  QObject::connect(powerDownTimer_.get(), &QTimer::timeout, [this] { powerDownDue(); });

  // The calibration window: readings of every status frame while it is shown, a red lamp while
  // the unit does not answer; its files go under the log directory.
  CalibrationDeps calibrationDeps;
  calibrationDeps.clock = clock_;
  calibrationDeps.messages = options_.messages;
  calibrationDeps.workDir = [this] { return link_->board().get(link_controls::kLogDir).text; };
  calibrationDeps.unitSerial = [this] { return identity().serial(); };
  calibrationDeps.beep = options_.beep;
  calibration_ = std::make_unique<CalibrationCore>(std::move(calibrationDeps));
  ctx_->windows.calibration = calibration_.get();
  link_->linkNotAliveHooks.push_back([this] { calibration_->LinkNotAlive(); });

  events_.setSimpleViewShown([this] { return simpleViewShown(); });
  simple_.sendStatusPoll = [this] { link_->SendStatusPoll(); };
  link_->analogServerValues = [this] {
    return std::pair<bool, bool>(analogServerValue(main_, 1), analogServerValue(main_, 2));
  };

  // The frame consumers of the main window.
  statusHandler_ = std::make_unique<StatusFrameHandler>(*ctx_, events_);
  FrameHandlers& handlers = link_->dispatcher().handlers();
  statusHandler_->install(handlers);
  handlers.tachograph = [this](const FrameView& frame) { ShowTachographData(*ctx_, frame.payload); };
  handlers.sideMemo = [this](const FrameView& frame) { rules_.showSideMemo(cp1250ToUtf8(frame.text())); };
  link_->dispatcher().setEchoCommandAnswers(switches_.FreeCommandBox);
  // The configuration protocol takes the other command answers from start-up, window open or not.
  config_ = std::make_unique<ConfigService>(*link_, vehicles_, options_.messages, switches_.ServiceMode);
  // The decoders write the window's angle, activity square, counter and eco controls on its board.
  ctx_->windows.config = &config_->board();
  // A read that finds eco-driving on shows the main window's eco-driving state in the window.
  config_->form().setEcoStatusSource([this] { return main_.get(main_.handle(main_controls::kEco)).text; });
  // The installation report reads the main window's displays and the configuration summary.
  report_ = std::make_unique<ReportSession>(*this);
  report_->useConfig(config_->protocol());

  // Identification: a new unit resets the per-unit state, every identification adapts the panels.
  Identification& identification = link_->identification();
  identification.addNewUnitHook([this](const DeviceIdentity&) {
    ResetAccessoriesForNewUnit(*ctx_);
    keyList_.forgetLastKey();
    simple_.ResetSimpleView(ctx_->events);
  });
  identification.addIdentifiedHook([this](const DeviceIdentity& unit) { rules_.AdaptToUnit(unit); });
}

MonitorSession::~MonitorSession() {
  // A recording still running is closed before the link it listens to goes away.
  if (link_) stopRecording();
}

void MonitorSession::applySettings(const MainSettings& settings) {
  applyMainSettings(settings, main_, link_->board());
  main_.setVisible(main_.handle(main_controls::kSimplePanel), settings.simpleView);
  main_.setVisible(main_.handle(main_controls::kEventList), settings.eventsVisible);
  if (!settings.firmwareServer.empty()) firmwareServer_ = settings.firmwareServer;
  if (!settings.reportDesk.empty()) report_->generator().setReportDesk(settings.reportDesk);
  report_->form().setSaveScreenshot(settings.saveScreenshot);
  hosts_ = settings;
}

MainSettings MonitorSession::collectSettings() const {
  MainSettings base;
  base.firmwareServer = firmwareServer_;
  base.reportDesk = report_->generator().reportDesk();
  base.saveScreenshot = report_->form().saveScreenshot();
  base.mapServer = hosts_.mapServer;
  base.secondMapServer = hosts_.secondMapServer;
  base.webPage = hosts_.webPage;
  base.downloadServer = hosts_.downloadServer;
  return collectMainSettings(main_, link_->board(), base);
}

void MonitorSession::start() {
  // The view shown at the last exit, then the switches (service controls only in the detailed view).
  const bool simple = simpleViewShown();
  if (simple)
    rules_.showSimpleView();
  else
    rules_.showDetailedView(false);
  if (switches_.ServiceMode) rules_.applyServiceMode(simple);
  if (switches_.FreeCommandBox) rules_.applyFreeCommandButton();

  fillServiceLists();
  fillReplaySpeeds();
  // No unit yet, so no report, except in service mode.
  main_.setEnabled(main_.handle(main_controls::kReportButton), switches_.ServiceMode);
  link_->RefreshPortList();
  simple_.ResetSimpleView(ctx_->events);
  rules_.showFirstPicture();
  if (options_.vehicleDatabaseAtStart) {
    loadVehicleDatabase();
  } else {
    main_.setText(main_.handle(main_controls::kWindow),
                  startupWindowCaption(switches_.ServiceMode, switches_.Accel3DMode));
  }
}

void MonitorSession::loadVehicleDatabase() {
  vehiclesRead_ = true;
  if (options_.loadVehicleDatabase) {
    RecordingMessageSink quiet;
    MessageSink& sink = options_.messages ? *options_.messages : static_cast<MessageSink&>(quiet);
    vehicles_.LoadVehicleDatabase(vehicleDatabaseSearchDirs(options_.exeDir), sink);
  }
  // Only a database that was read completes the caption; without one it keeps its start-up text.
  main_.setText(main_.handle(main_controls::kWindow),
                vehicles_.version() != 0 ? mainWindowCaption(switches_.ServiceMode, switches_.Accel3DMode, vehicles_)
                                         : startupWindowCaption(switches_.ServiceMode, switches_.Accel3DMode));
}

// What the connect button is to open, as the link bar shows it: the port box text and "Auto".
static ConnectRequest linkBarConnectRequest(Board& linkBar) {
  return ConnectRequest{linkBar.get(link_controls::kPortBox).text, linkBar.get(link_controls::kAuto).checked};
}

void MonitorSession::connectAttempt(const std::function<void()>& attempt) {
  portErrorShown_ = false;
  attempt();
  // A serial device that stayed closed for lack of rights releases the button without a message;
  // the technician is told what to do about it.
  if (link_->board().get(link_controls::kConnectButton).checked || portErrorShown_) return;
  const std::string device = portPermissionProblem(link_->board().get(link_controls::kPortBox).text);
  if (device.empty() || !options_.messages) return;
  MessageRequest request;
  request.text = std::string(kPortErrorText) + "\n" + dialoutLine(device);
  request.caption = kPortErrorCaption;
  request.icon = MessageIcon::Error;
  options_.messages->show(request);
}

void MonitorSession::connectPort(const std::string& portText) {
  if (replaying()) return;
  Board& b = link_->board();
  b.setText(b.handle(link_controls::kPortBox), portText);
  b.setChecked(b.handle(link_controls::kConnectButton), true);
  connectAttempt([this] { link_->SpeedButton4Click(linkBarConnectRequest(link_->board())); });
}

void MonitorSession::connectButtonClicked() {
  if (replaying()) {
    // The replay holds the link bar; the button stays as the replay shows it.
    link_->board().setChecked(link_->board().handle(link_controls::kConnectButton), false);
    return;
  }
  const bool down = link_->board().get(link_controls::kConnectButton).checked;
  const ConnectRequest request = linkBarConnectRequest(link_->board());
  if (down)
    connectAttempt([this, &request] { link_->SpeedButton4Click(request); });
  else
    link_->SpeedButton4Click(request);
}

void MonitorSession::disconnect() {
  if (link_->board().get(link_controls::kConnectButton).checked) link_->setConnectButton(false);
}

SimpleViewInputs MonitorSession::simpleInputs() {
  DriverFacts driver;
  driver.keyCounter = accessories_.keyCounter;
  driver.keyText = accessories_.keyText;
  driver.externalTemperature = accessories_.externalTemperature;
  driver.authorizationState = accessories_.authorization;
  return SimpleViewInputs{ctx_->snapshot, ctx_->events, identity().modelLetter, driver};
}

void MonitorSession::tick() {
  ++ticks_;
  if (simpleViewShown()) simple_.RefreshSimpleView(simpleInputs());
  DriverKeyCaptionTick(*ctx_);
  if (main_.get(checkBox2_).checked) FadeStep(main_, ctx_->view.fadeList(), kFadeAmount);
  // The frame counter's return to silver, the link supervision and the console limit.
  link_->SupervisionTick();
  const CivilTime now = clock_->localNow();
  main_.setText(clockLabel_, strPrintf("%02d:%02d:%02d", now.hour, now.minute, now.second));
  // A replay's bytes come last, so that what they show is not faded before it is seen once.
  tickReplay();
}

void MonitorSession::showSimpleView() {
  rules_.showSimpleView();
  simple_.ResetSimpleView(ctx_->events);
}

void MonitorSession::showDetailedView() { rules_.showDetailedView(switches_.ServiceMode); }

WindowRequest MonitorSession::hotKey(HotKey key) {
  auto enabled = [this](const char* name) { return main_.get(main_.handle(name)).enabled; };
  switch (key) {
    case HotKey::F1:
      if (replaying()) return WindowRequest::None;
      link_->board().setChecked(link_->board().handle(link_controls::kConnectButton),
                                !link_->board().get(link_controls::kConnectButton).checked);
      connectButtonClicked();
      return WindowRequest::None;
    case HotKey::F5: return enabled(main_controls::kReportButton) ? WindowRequest::Report : WindowRequest::None;
    case HotKey::F8:
      return enabled(main_controls::kCalibrationButton) ? WindowRequest::Calibration : WindowRequest::None;
    case HotKey::F9:
      return enabled(main_controls::kConfigurationButton) ? WindowRequest::Configuration : WindowRequest::None;
  }
  return WindowRequest::None;
}

void MonitorSession::backgroundDoubleClicked() { FadeStep(main_, ctx_->view.fadeList(), kFadeAll); }

void MonitorSession::lacCidClicked(int height, int width) {
  consoles().ConsoleOut(MainWindowRules::windowSizeLine(height, width), kConsoleSystem);
}

void MonitorSession::sendCommand(std::string_view command, int pollCap) {
  // A replay shows a recorded unit; nothing is sent to it.
  if (replaying()) return;
  link_->SendDeviceCommand(command);
  if (pollCap > 0) link_->ShortenPoll(static_cast<uint8_t>(pollCap));
}

void MonitorSession::outClicked() {
  if (replaying()) return;
  link_->SendDeviceCommand(rules_.outputCommand());
}

void MonitorSession::simpleOutputClicked() {
  const std::string command = rules_.simpleOutputCommand();
  if (!command.empty() && !replaying()) link_->SendDeviceCommand(command);
}

void MonitorSession::batteryDisconnectClicked() {
  TComm& com = link_->Comm1();
  if (!com.Enabled()) {
    sendCommand(kPowerDownCommand, kCommandPollCap);
    return;
  }
  try {
    com.SetDTRState(false);
  } catch (const ECommError&) {
    // A port that refuses the line change still gets the command.
  }
  Board& b = link_->board();
  b.setChecked(b.handle(link_controls::kUsbPower), false);
  // The unit needs the supply gone before it is told to power down; the window keeps running
  // meanwhile.
  powerDownPending_ = true;
  powerDownTimer_->start();
}

void MonitorSession::powerDownDue() {
  powerDownTimer_->stop();
  if (!powerDownPending_) return;
  powerDownPending_ = false;
  sendCommand(kPowerDownCommand, kCommandPollCap);
}

void MonitorSession::firmwareUpdateClicked() {
  sendCommand(kFirmwareUpdatePrefix + firmwareServer_ + kFirmwareUpdatePort, kFirmwarePollCap);
}

void MonitorSession::logisticClicked(int which) {
  rules_.revealSideMemo();
  sendCommand(which == 1 ? kLogisticCommand : kOtherLogisticCommand, kCommandPollCap);
}

void MonitorSession::testEventClicked() { sendCommand(kTestEventCommand, kCommandPollCap); }

void MonitorSession::tachographTestClicked() { TachographConnectionTest(*ctx_); }

void MonitorSession::tachographDataClicked() { TachographDataTest(*ctx_); }

void MonitorSession::analogCaptionClicked(int input) { SetAnalogMode(*ctx_, input, true); }

void MonitorSession::analogBoxClicked(int input) { SetAnalogMode(*ctx_, input, false); }

void MonitorSession::simpleAnalogClicked(int input) { ToggleAnalogTemperature(*ctx_, input); }

}  // namespace vistrel
