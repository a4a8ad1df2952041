// The monitor session: one program run's link to a unit, its decoders and the main window's rules,
// without any widget. It composes the link manager (with its own board of link controls), the
// frame dispatcher's consumers, the decoders writing the main window's board, the event list, the
// simple view and the main window rules, and runs the 200 ms refresh in the product's order. The
// GUI binds its widgets to the two boards and turns user input into the calls below; the command
// line tool drives the same session and prints the same boards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/calibration_core.h"
#include "common/board.h"
#include "common/clock.h"
#include "common/deferred_messages.h"
#include "common/messages.h"
#include "config/config_service.h"
#include "decode/accessory_state.h"
#include "decode/decode_context.h"
#include "decode/event_list.h"
#include "decode/status_frame_handler.h"
#include "link/capture_file.h"
#include "link/command_line.h"
#include "link/link_manager.h"
#include "session/about_controls.h"
#include "session/capture_replay.h"
#include "session/counter_dialog.h"
#include "session/driver_key_list.h"
#include "session/main_controls.h"
#include "session/main_window_rules.h"
#include "session/monitor_settings.h"
#include "session/report_session.h"
#include "session/simple_view.h"
#include "vehicles/vehicle_database.h"

class QTimer;

namespace vistrel {

struct MonitorSessionOptions {
  const Clock* clock = nullptr;       // the system clock when null
  MessageSink* messages = nullptr;    // message boxes; none shown when null
  std::vector<std::string> switches;  // command-line parameters (service mode...)
  std::string exeDir;                 // where the vehicle database is looked for first
  bool loadVehicleDatabase = true;
  // start() reads the vehicle database; the window instead calls loadVehicleDatabase() once it is
  // on screen, so that a failure message has a window to belong to.
  bool vehicleDatabaseAtStart = true;
  SystemDevices devices;             // serial devices (a fake tree in tests)
  UsbAdapterLibrary* usb = nullptr;  // USB adapters driven directly; the Linux one when null
  bool watchDevices = true;          // follow devices coming and going through udev
  std::function<void()> beep;        // the system information sound
};

// Function keys the window hands to the session before any control sees them.
enum class HotKey { F1, F5, F8, F9 };
// The service controls of the bottom line and the counters panel.
enum class ServiceButton { Modem, Gps, None, Db, ModemReset, TcpEnd, Sleep, FreeCommand, Counters };
// What a hotkey or button asks the window to open.
enum class WindowRequest { None, Report, Calibration, Configuration };
// Web pages the main window opens.
enum class WebLink { Map, SecondMap, WebPage, Download, Database };

class MonitorSession {
 public:
  explicit MonitorSession(MonitorSessionOptions options = {});
  ~MonitorSession();
  MonitorSession(const MonitorSession&) = delete;
  MonitorSession& operator=(const MonitorSession&) = delete;

  // --- Parts.
  Board& mainBoard() { return main_; }
  Board& linkBoard() { return link_->board(); }
  LinkManager& link() { return *link_; }
  Consoles& consoles() { return link_->consoles(); }
  ConsoleModel& systemConsole() { return link_->consoles().system(); }
  ConsoleModel& textConsole() { return link_->consoles().texts(); }
  EventList& events() { return events_; }
  DecodeContext& decode() { return *ctx_; }
  AccessoryState& accessories() { return accessories_; }
  // The calibration window's core, owned from start-up whether the window is shown or not.
  CalibrationCore& calibration() { return *calibration_; }
  const DeviceIdentity& identity() const { return link_->identity(); }
  VehicleDatabase& vehicles() { return vehicles_; }
  // The configuration window's core: its board, rules and the read/write protocol.
  ConfigService& config() { return *config_; }
  // The installation report: the report window's board and rules and the report generator.
  ReportSession& report() { return *report_; }
  MainWindowRules& rules() { return rules_; }
  SimpleView& simpleView() { return simple_; }
  const StartupSwitches& switches() const { return switches_; }
  const Clock& clock() const { return *clock_; }
  MessageSink* messages() const { return options_.messages; }

  // --- Start-up, after the settings are applied: the switches, the port list, the view shown last
  // time, the layout and the vehicle database, which completes the window caption (a missing
  // database is reported through the message sink).
  void start();
  void loadVehicleDatabase();
  bool vehicleDatabaseRead() const { return vehiclesRead_; }
  // The persisted settings: applied before start(), collected when the program ends.
  void applySettings(const MainSettings& settings);
  MainSettings collectSettings() const;
  const std::string& firmwareServer() const { return firmwareServer_; }

  // --- The link.
  // Puts `portText` into the port box and presses the connect button.
  void connectPort(const std::string& portText);
  // Releases the connect button (disconnects).
  void disconnect();
  // The connect button was clicked (its new state is already on the link board).
  void connectButtonClicked();
  // Port box dropped down.
  void refreshPortList() { link_->RefreshPortList(); }

  // --- Recording and replaying captures.
  // "Nagrywaj...": every byte received from now on goes to a capture file named after the unit
  // (its identification when known, else the port box text). False with `error` set when the file
  // cannot be created or a replay runs.
  bool startRecording(const std::string& path, std::string& error);
  // Ends the recording; false when a write failed (the file is then incomplete).
  bool stopRecording();
  bool recording() const { return recorder_ != nullptr; }
  // "Odtwórz zapis...": disconnects the unit and feeds the capture into the window as if a unit
  // sent it, paced by tick(). While it runs the link bar shows the replay instead of a port and
  // every control that would send to a unit is disabled. False with `error` set when the file is
  // not a readable capture (nothing changes then).
  bool startReplay(const std::string& path, std::string& error);
  // The same over any byte source (tests); `name` is shown in the port box.
  bool startReplay(CaptureSource source, const std::string& name, std::string& error);
  // Ends the replay and gives the link bar and the command controls back.
  void stopReplay();
  bool replaying() const { return replay_ != nullptr; }
  void setReplaySpeed(ReplaySpeed speed);
  // The replay pace box changed: its position picks the speed (in the order of kReplaySpeeds).
  void replaySpeedChosen();
  // The pace box's entries and the speeds they stand for.
  static constexpr ReplaySpeed kReplaySpeeds[] = {ReplaySpeed::Normal, ReplaySpeed::Ten, ReplaySpeed::Fastest,
                                                  ReplaySpeed::Paused};
  ReplaySpeed replaySpeed() const { return replaySpeed_; }
  // The running replay, else null.
  const CaptureReplay* replay() const { return replay_.get(); }
  // The controls a replay disables because they send to the unit or open the link.
  static const std::vector<std::pair<bool, const char*>>& replayLockedControls();

  // --- The 200 ms refresh: simple view, driver key caption, fading, link supervision; the clock.
  void tick();
  static constexpr int kTickIntervalMs = 200;
  uint64_t ticks() const { return ticks_; }

  // --- The views.
  void showSimpleView();
  void showDetailedView();
  bool simpleViewShown() const { return main_.get(simplePanel_).visible; }

  // --- User input.
  // F1 toggles the connect button; F5, F8 and F9 ask for their window only while their button is
  // enabled. The keys are consumed either way.
  WindowRequest hotKey(HotKey key);
  // The configuration window opens only while a unit (or a demonstration) has identified itself;
  // its buttons and F9 do nothing before that.
  bool configurationAvailable() const { return identity().known(); }
  // Window background double click: every highlight ends at once.
  void backgroundDoubleClicked();
  // "Lac/Cid": the window size to the system console.
  void lacCidClicked(int height, int width);
  // "OUT:" and the simple view's output field.
  void outClicked();
  void simpleOutputClicked();
  // The width button; returns the new window width.
  int widthButtonClicked(int currentWidth) { return rules_.widthButtonClicked(currentWidth); }
  // "Odlaczenie baterii" (both buttons): with the serial port open its DTR line drops and "Zasil z
  // usb" is released; 500 ms later "GPS:PWRDOWN" is sent.
  void batteryDisconnectClicked();
  // "Aktualizuj ..." (both buttons): the unit connects to the firmware update server.
  void firmwareUpdateClicked();
  // "Logistyka 1" (1) and "2" (2): the side memo appears and the logistics query goes out.
  void logisticClicked(int which);
  // "Zdarzenie TEST".
  void testEventClicked();
  void sideMemoDoubleClicked() { rules_.clearSideMemo(); }
  void pictureClicked() { rules_.togglePicture(); }
  // Tachograph state label (connection test) and registration label or picture (data test).
  void tachographTestClicked();
  void tachographDataClicked();
  // Analog captions and boxes (detailed view: 1/2 captions and boxes; simple view: captions or values).
  void analogCaptionClicked(int input);
  void analogBoxClicked(int input);
  void simpleAnalogClicked(int input);
  // A service control ("Modem", "Gps", "----", "Db" or Enter in the debug list, "M-reset",
  // "TCP end", "Sleep", "CM", the "S" label). Returns whether something was sent to the unit.
  bool serviceButtonClicked(ServiceButton button);
  // Event list double click.
  void eventListDoubleClicked() { events_.clear(); }

  // --- Counters and small actions.
  // A unit is present: it identified itself and the link is alive, or a demonstration runs.
  bool activeUnit() const;
  // The counter dialog (TForm5): its board and the runner the window installs.
  CounterDialog& counterDialog() { return *counterDialog_; }
  // The total fuel value (detailed or simple view): set or clear the unit's total fuel counter,
  // after the dialog's question and a second one.
  void totalFuelClicked();
  // The GPS distance value (detailed or simple view): set the unit's GPS distance counter.
  void gpsDistanceClicked();
  // The phone number: after a question the unit is asked to send the SMS that updates its own
  // number. Needs an identified unit on a live link (a demonstration does not count).
  void phoneNumberClicked();
  // The driver key list fed by the driver key decoder.
  DriverKeyList& keyList() { return keyList_; }
  // The address a map button or an information link opens; the maps show the position displays.
  std::string webAddress(WebLink link);
  // The information button: shows the three links when hidden and returns false; when they are
  // shown, returns true: the window shows the about window and then calls aboutWindowClosed().
  bool infoButtonClicked();
  void aboutWindowClosed();
  // The about window's right-hand pane: the numbered vehicle list under the window caption.
  std::vector<std::string> aboutVehicleList();
  // The about window (change history and vehicle list) and the wiring picture window.
  Board& aboutBoard() { return about_; }
  Board& wiringBoard() { return wiring_; }
  // Fills the about window before it is shown: the history and the vehicle list as read now.
  void prepareAboutWindow();
  // "Odlaczenie baterii" waits for the power-down command; powerDownDue() sends it (the window's
  // single-shot timer calls it kPowerDownDelayMs after the click).
  bool powerDownPending() const { return powerDownPending_; }
  void powerDownDue();

  // A serial device that exists but may not be opened by this user: its path, else empty.
  static std::string portPermissionProblem(const std::string& portText);
  // The line added to the port error when the user lacks the rights to the device.
  static std::string dialoutLine(const std::string& device);
  // For an existing port that would not open: which program holds it and how to keep
  // ModemManager away from it (empty when nothing is known).
  static std::string portBusyLines(const std::string& portText);

  // Milliseconds between dropping DTR and sending the power-down command.
  static constexpr int kPowerDownDelayMs = 500;
  // The "S" label's vertical offset after its first click, in its own heights (the board keeps it
  // in the label's value).
  static constexpr double kServiceLabelLift = -1;

 private:
  class PortMessageSink;
  void fillServiceLists();
  bool rawServiceAllowed() const;
  SimpleViewInputs simpleInputs();
  // Runs a connect attempt and explains a refused serial device.
  void connectAttempt(const std::function<void()>& attempt);
  void sendCommand(std::string_view command, int pollCap);
  void fillReplaySpeeds();
  bool beginReplay(std::unique_ptr<CaptureReplay> replay, const std::string& name, std::string& error);
  void lockForReplay();
  void keepReplayLock();
  void unlockAfterReplay();
  void tickReplay();

  MonitorSessionOptions options_;
  // Every core's message boxes go through this: those asked for while a frame is handled wait for
  // the next event-loop turn.
  std::unique_ptr<DeferredMessageSink> deferredMessages_;
  std::unique_ptr<PortMessageSink> portSink_;
  bool portErrorShown_ = false;
  bool vehiclesRead_ = false;
  const Clock* clock_;
  StartupSwitches switches_;
  Board main_{mainCatalogue()};
  std::unique_ptr<UsbAdapterLibrary> ownUsb_;
  std::unique_ptr<LinkManager> link_;
  std::unique_ptr<DecodeContext> ctx_;
  AccessoryState accessories_;
  EventList events_;
  std::unique_ptr<StatusFrameHandler> statusHandler_;
  std::unique_ptr<CalibrationCore> calibration_;
  VehicleDatabase vehicles_;
  std::unique_ptr<ConfigService> config_;
  std::unique_ptr<ReportSession> report_;
  MainWindowRules rules_;
  SimpleView simple_;
  std::string firmwareServer_ = kDefaultFirmwareServer;
  MainSettings hosts_;
  std::unique_ptr<CounterDialog> counterDialog_;
  DriverKeyList keyList_;
  bool powerDownPending_ = false;
  std::unique_ptr<QTimer> powerDownTimer_;
  Board about_{aboutCatalogue()};
  Board wiring_{wiringCatalogue()};
  Board::Handle checkBox2_, clockLabel_;
  Board::Handle simplePanel_;  // asked for every event line
  uint64_t ticks_ = 0;
  std::unique_ptr<CaptureWriter> recorder_;
  std::function<void(std::span<const uint8_t>)> tapBeforeRecording_;
  std::unique_ptr<CaptureReplay> replay_;
  ReplaySpeed replaySpeed_ = ReplaySpeed::Normal;
  // What the locked controls' enabled state is to be once the replay ends (true: enabled).
  std::vector<bool> replayLockSaved_;
  std::string portTextBeforeReplay_, connectCaptionBeforeReplay_;
};

}  // namespace vistrel
