// The headless monitor session: the 200 ms refresh in its order, the views, the start-up switches,
// demonstration units adapting the panels, the side memo and the persisted settings.
#include "session/monitor_session.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include <string>
#include <vector>

#include "support/status_payload_builder.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

class MonitorSessionTest : public ::testing::Test {
 protected:
  // Builds and starts a session on the fake clock and recording sink, with the vehicle database
  // load and device watching turned off; a test that must apply settings before start builds its
  // session by hand.
  std::unique_ptr<MonitorSession> make(std::vector<std::string> switches = {}) {
    MonitorSessionOptions options;
    options.clock = &clock;
    options.messages = &messages;
    options.switches = std::move(switches);
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    auto session = std::make_unique<MonitorSession>(std::move(options));
    session->start();
    return session;
  }
  const Control& c(MonitorSession& s, const char* name) { return s.mainBoard().get(name); }

  FakeClock clock;
  RecordingMessageSink messages;
};

TEST_F(MonitorSessionTest, TickFadesHighlightsOnlyWhileFadingIsTicked) {
  auto s = make();
  Board& b = s->mainBoard();
  ShowValue(b, "Label12", "12.5V");
  s->tick();
  // One tick with fading on takes the highlight tag to 255 - 8; after CheckBox2 is unchecked a
  // further tick leaves it there.
  EXPECT_EQ(c(*s, "Label12").tag, 255 - 8);
  b.setChecked(b.handle("CheckBox2"), false);
  s->tick();
  EXPECT_EQ(c(*s, "Label12").tag, 255 - 8);
  // A double click on the background ends every highlight at once.
  s->backgroundDoubleClicked();
  EXPECT_EQ(c(*s, "Label12").tag, 0);
  EXPECT_EQ(c(*s, "Label12").font, colours::kBlack);
}

TEST_F(MonitorSessionTest, TickShowsTheClockAndRefreshesTheSimpleViewOnlyWhileItIsShown) {
  // The fake clock stands still at 10 h 7 min 9 s past kUnitEpochUnix, and Simple_Link stays empty
  // while the simple view is hidden.
  clock.unix = kUnitEpochUnix + 3600 * 10 + 60 * 7 + 9;
  auto s = make();
  for (int i = 0; i < 20; ++i) s->tick();
  EXPECT_EQ(c(*s, "RxClock1").text, "10:07:09");
  EXPECT_EQ(c(*s, "Simple_Link").text, "");

  s->showSimpleView();
  // A single tick once the simple view is shown is enough for Simple_Link to read BRAK.
  for (int i = 0; i < 1; ++i) s->tick();
  // No unit: the countdown is already out, the unit counts as silent.
  EXPECT_EQ(c(*s, "Simple_Link").text, "BRAK");
  EXPECT_TRUE(c(*s, "EventsView").visible);
}

TEST_F(MonitorSessionTest, HotKeysAskForTheirWindowOnlyWhileTheButtonIsEnabled) {
  auto s = make();
  EXPECT_FALSE(c(*s, "BitBtn1").enabled);  // no unit, no report
  // F5 and F9 return their window only while BitBtn1 and SpeedButton6 are enabled; F8 gives
  // calibration with no button state set here.
  EXPECT_EQ(s->hotKey(HotKey::F5), WindowRequest::None);
  EXPECT_EQ(s->hotKey(HotKey::F8), WindowRequest::Calibration);
  EXPECT_EQ(s->hotKey(HotKey::F9), WindowRequest::Configuration);
  Board& b = s->mainBoard();
  b.setEnabled(b.handle("BitBtn1"), true);
  b.setEnabled(b.handle("SpeedButton6"), false);
  EXPECT_EQ(s->hotKey(HotKey::F5), WindowRequest::Report);
  EXPECT_EQ(s->hotKey(HotKey::F9), WindowRequest::None);
}

TEST_F(MonitorSessionTest, F1StartsAndEndsADemonstration) {
  auto s = make();
  Board& link = s->linkBoard();
  // With this name in ComboBox2, F1 checks SpeedButton4, sets demonstration code 'H' and has the
  // unit identify as DA-606; a second F1 unchecks the button and clears the code to 0.
  link.setText(link.handle("ComboBox2"), "VO-660");
  EXPECT_FALSE(s->configurationAvailable());  // no unit has identified itself yet
  s->hotKey(HotKey::F1);
  EXPECT_TRUE(link.get("SpeedButton4").checked);
  EXPECT_EQ(s->link().DemoCode(), 'H');
  EXPECT_TRUE(s->configurationAvailable());
  EXPECT_EQ(c(*s, "Label120").text, "DA-606");
  // Model 'H': tachograph and MobileEye panels.
  EXPECT_TRUE(c(*s, "TachoPanel").visible);
  EXPECT_TRUE(c(*s, "MobileEyePanel2").visible);
  s->hotKey(HotKey::F1);
  EXPECT_FALSE(link.get("SpeedButton4").checked);
  EXPECT_EQ(s->link().DemoCode(), 0);
}

TEST_F(MonitorSessionTest, ANewUnitResetsTheSimpleViewAndShowingItResetsItAgain) {
  auto s = make();
  s->showSimpleView();
  Board& b = s->mainBoard();
  // A verdict, an enabled SpeedButton12 and acknowledgement flags are set by hand so the
  // identification that follows can be seen to clear all three.
  ShowSimple(b, b.handle("Simple_Gps"), "OK Fix : satelit=9, precyzyjny.", colours::kGreen);
  b.setEnabled(b.handle("SpeedButton12"), true);
  s->decode().events.AckFlags = 3;
  // A demonstration unit identifies itself: a new unit, so every verdict of the old one goes.
  Board& link = s->linkBoard();
  link.setText(link.handle("ComboBox2"), "VO-660");
  s->hotKey(HotKey::F1);
  ASSERT_EQ(c(*s, "Label120").text, "DA-606");
  EXPECT_EQ(c(*s, "Simple_Gps").text, "");
  EXPECT_EQ(c(*s, "Simple_Gps").font, colours::kBlack);
  EXPECT_FALSE(c(*s, "SpeedButton12").enabled);
  EXPECT_EQ(s->decode().events.AckFlags, 0);

  // Showing the simple view again starts from empty verdicts as well.
  s->showDetailedView();
  // No new unit arrives here: switching back to the simple view alone clears the verdict and the
  // flags.
  ShowSimple(b, b.handle("Simple_Modem"), "OK   GPRS SERWER  sygnał 90%", colours::kGreen);
  s->decode().events.AckFlags = 1;
  s->showSimpleView();
  EXPECT_EQ(c(*s, "Simple_Modem").text, "");
  EXPECT_EQ(s->decode().events.AckFlags, 0);
}

TEST_F(MonitorSessionTest, ServiceModeShowsServiceControlsAndTheCaptionPrefix) {
  auto s = make({"+MVRQTZLKHWNEXDPAY"});
  // make turns the start-up database load off, so it is called by hand and the caption is checked
  // only afterwards.
  s->loadVehicleDatabase();
  for (std::string_view name : kServiceControls) EXPECT_TRUE(s->mainBoard().get(name).visible) << name;
  EXPECT_TRUE(c(*s, "Button4").visible);
  EXPECT_TRUE(c(*s, "SpeedButton11").visible);
  EXPECT_TRUE(c(*s, "BitBtn1").enabled);
  // No vehicle database here: the caption keeps its start-up text instead of "(b.???".
  EXPECT_EQ(c(*s, "Form1").text, "KORVEL GPS Vistrel");

  auto plain = make();
  plain->loadVehicleDatabase();
  EXPECT_EQ(c(*plain, "Form1").text, "GPS Vistrel");
  auto accel = make({"+ACC3D"});
  accel->loadVehicleDatabase();
  // This switch adds " - ACC3D" after the caption, while the service switch above adds a prefix.
  EXPECT_EQ(c(*accel, "Form1").text, "GPS Vistrel - ACC3D");
  EXPECT_FALSE(c(*plain, "DbButton").visible);
}

TEST_F(MonitorSessionTest, SimpleViewAtStartKeepsTheServiceControlsHidden) {
  MonitorSessionOptions options;
  options.clock = &clock;
  options.switches = {"+MVRQTZLKHWNEXDPAY", "+GPSCMD"};
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  MonitorSession s(std::move(options));
  MainSettings settings;
  settings.simpleView = true;
  settings.eventsVisible = true;
  // Settings are applied before start, so the session starts in the saved simple view; even with
  // the service switch, DbButton and CheckBox1 stay hidden until the detailed view is shown.
  s.applySettings(settings);
  s.start();
  EXPECT_TRUE(s.simpleViewShown());
  EXPECT_FALSE(s.mainBoard().get("DbButton").visible);
  EXPECT_FALSE(s.linkBoard().get("CheckBox1").visible);
  EXPECT_TRUE(s.mainBoard().get("CmButton").visible);
  s.showDetailedView();
  EXPECT_TRUE(s.mainBoard().get("DbButton").visible);
  EXPECT_TRUE(s.linkBoard().get("CheckBox1").visible);
}

TEST_F(MonitorSessionTest, SideMemoTakesDriverAnswersInTheSimpleViewOnly) {
  auto s = make();
  std::vector<uint8_t> payload{'T', 'O', 'T', ' ', '5', 0};
  FrameView frame;
  frame.kind = 'X';
  // The span leaves out the vector's trailing zero byte, so the payload is exactly "TOT 5".
  frame.payload = std::span<const uint8_t>(payload.data(), payload.size() - 1);
  // The handler is called directly, not through the receiver; outside the simple view it leaves
  // Memo3 hidden.
  s->link().dispatcher().handlers().sideMemo(frame);
  EXPECT_FALSE(c(*s, "Memo3").visible);
  s->showSimpleView();
  s->link().dispatcher().handlers().sideMemo(frame);
  EXPECT_TRUE(c(*s, "Memo3").visible);
  EXPECT_EQ(c(*s, "Memo3").text, "\n\nTOT 5");
  s->sideMemoDoubleClicked();
  EXPECT_FALSE(c(*s, "Memo3").visible);
}

// A message box asked for while a frame is handled opens only after the handler has returned, on
// the next event-loop turn.
TEST_F(MonitorSessionTest, MessageAskedForDuringFrameHandlingIsShownAfterTheHandler) {
  auto s = make();
  size_t shownInHandler = 99;
  // Replaces the tachograph handler; it records how many requests the sink held while still inside
  // it, and the start value 99 makes the check fail if the handler never ran.
  s->link().dispatcher().handlers().tachograph = [&](const FrameView&) {
    s->messages()->show({"Odczyt tachografu", "UWAGA", MessageIcon::Warning});
    shownInHandler = messages.requests.size();
  };
  const std::vector<uint8_t> frame = test::unitFrame('T', 'q', 0, std::vector<uint8_t>{1, 2, 3});
  // Feeding the frame byte by byte through the receiver runs the handler from within frame
  // handling, unlike the direct call in the side memo test.
  for (uint8_t b : frame) s->link().receiver().FeedByte(b);
  EXPECT_EQ(shownInHandler, 0u);
  EXPECT_TRUE(messages.requests.empty());
  // Processing Qt events runs the deferred message, after which the sink holds exactly one
  // request.
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Odczyt tachografu");
  // Outside frame handling a box opens at once.
  s->messages()->show({"Teraz", "UWAGA", MessageIcon::Warning});
  EXPECT_EQ(messages.requests.size(), 2u);
}

TEST_F(MonitorSessionTest, SettingsRoundTripThroughTheIniFile) {
  test::TempDir dir;
  const std::string path = dir.file("Vistrel.ini");
  MainSettings m;
  m.widthButtonDown = true;
  m.widthButtonCaption = ">>";
  m.logDirectory = "/home/tech/logi";
  m.portItems = {"KORVEL GPS", "/dev/ttyUSB0", "/dev/ttyS0"};
  m.fading = false;
  m.logToFile = true;
  m.autoAdapter = true;
  m.simpleView = true;
  m.eventsVisible = true;
  m.port = "/dev/ttyUSB0";
  m.usbPower = true;
  m.geometry = WindowGeometry{10, 20, 973, 600, 0};
  m.firmwareServer = "fw.example.test";
  // The write must succeed before the read-back is compared with the written settings as a whole.
  ASSERT_TRUE(writeMainSettings(path, m));
  EXPECT_EQ(readMainSettings(path), m);
  const std::string text = test::readFileBytes(path);
  // The file has a "[.]" group and a "[TForm1]" group; the port is stored as ComboBox2.Text.
  EXPECT_NE(text.find("[.]"), std::string::npos);
  EXPECT_NE(text.find("[TForm1]"), std::string::npos);
  EXPECT_NE(text.find("ComboBox2.Text=/dev/ttyUSB0"), std::string::npos);
  EXPECT_NE(text.find("Panel13.Visible=true"), std::string::npos);

  // A missing file gives the defaults.
  const MainSettings defaults = readMainSettings(dir.file("none.ini"));
  EXPECT_TRUE(defaults.fading);
  EXPECT_FALSE(defaults.simpleView);
  EXPECT_FALSE(defaults.geometry.has_value());
  EXPECT_EQ(defaults.firmwareServer, kDefaultFirmwareServer);
}

TEST_F(MonitorSessionTest, SettingsComeFromBothBoards) {
  auto s = make();
  MainSettings m;
  m.port = "3009";
  m.portItems = {"/dev/ttyS0"};
  m.logDirectory = "/tmp/x";
  m.logToFile = true;
  m.usbPower = true;
  m.widthButtonCaption = ">>";
  m.widthButtonDown = true;
  // applySettings spreads the values over both boards: port, log directory and USB power go to the
  // link board, the width button caption to the main board.
  s->applySettings(m);
  EXPECT_EQ(s->linkBoard().get("ComboBox2").text, "3009");
  EXPECT_EQ(s->linkBoard().get("DirectoryEdit1").text, "/tmp/x");
  EXPECT_TRUE(s->linkBoard().get("UsbPowerButton").checked);
  EXPECT_EQ(c(*s, "SpeedButton1").text, ">>");
  // collectSettings reads both boards back; fading, never set in m, comes back true.
  const MainSettings back = s->collectSettings();
  EXPECT_EQ(back.port, "3009");
  EXPECT_EQ(back.portItems, m.portItems);
  EXPECT_EQ(back.logDirectory, "/tmp/x");
  EXPECT_TRUE(back.logToFile);
  EXPECT_TRUE(back.usbPower);
  EXPECT_TRUE(back.widthButtonDown);
  EXPECT_TRUE(back.fading);
}

TEST_F(MonitorSessionTest, PermissionHelpNamesTheDeviceAndTheDialoutGroup) {
  EXPECT_EQ(MonitorSession::dialoutLine("/dev/ttyUSB0"),
            "Brak uprawnień do /dev/ttyUSB0: dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER) i "
            "zaloguj się ponownie.");
  // Neither an empty path nor one that does not exist counts as a permission problem.
  EXPECT_EQ(MonitorSession::portPermissionProblem(""), "");
  EXPECT_EQ(MonitorSession::portPermissionProblem("/nonexistent/ttyX"), "");
}

}  // namespace
}  // namespace vistrel
