// The main window's commands to the unit as they reach the unit's end of a serial line (or of a
// remote-mode TCP link): the poll caps that follow them, the serial-only service commands, the
// own-number request, the total fuel and GPS distance counters, the power-down after the battery
// is disconnected, the map addresses and the information button.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "command_capture.h"
#include "link/link_board.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"
#include "support/fake_usb_adapter.h"
#include "support/tcp_client.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::drainSent;
using test::SentToUnit;
using Strings = std::vector<std::string>;

// A unit's identification text: model name, firmware, phone, serial number, name line, model letter.
std::string identificationText(const std::string& serial = "100123") {
  // The fields are joined with colons; the serial is a parameter so a test can identify a second
  // unit, whose list directory is then named from that serial.
  std::string text = "RE-600:3.55:+48600111222:" + serial + ":Pojazd testowy";
  // Padding with spaces to 74 characters puts the model letter at index 74 whatever the length of
  // the serial, and resize would cut a longer prefix to the same length.
  text.resize(74, ' ');
  text += 'A';
  return text;
}

// Answers the questions in turn from a list (Cancel when the list runs out) and records them.
class ScriptedMessages : public MessageSink {
 public:
  // Each request is recorded before it is answered, so tests can check both the wording of a
  // question and that none was asked; an empty queue answers Cancel, so an unexpected extra
  // question declines the operation rather than confirming it.
  MessageAnswer show(const MessageRequest& request) override {
    asked.push_back(request);
    if (answers.empty()) return MessageAnswer::Cancel;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // Consumed from the front, one answer per question; tests reassign it before each click, which
  // drops any answer left unused.
  std::deque<MessageAnswer> answers;
  // show never clears it, so tests clear it themselves between cases.
  std::vector<MessageRequest> asked;
};

// Runs a MonitorSession against one end of a pseudo-terminal pair; drainSent reads what the
// session wrote and splits it into framed commands, raw service commands and junk.
class UnitCommandsTest : public ::testing::Test {
 protected:
  // Vehicle database loading and device watching are turned off and the message sink and clock are
  // replaced, so no real dialog or wall time affects a test.
  void start(std::vector<std::string> switches = {}) {
    ASSERT_TRUE(pty_.ok());
    MonitorSessionOptions options;
    options.switches = std::move(switches);
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    options.messages = &messages_;
    options.clock = &clock_;
    session_ = std::make_unique<MonitorSession>(std::move(options));
    session_->start();
    session_->connectPort(pty_.slaveName());
    ASSERT_TRUE(session_->link().Comm1().Enabled());
    // Whatever the connect itself sent is discarded, so each case sees only the bytes caused by
    // its own click.
    drainSent(pty_);
  }
  void identify() { session_->link().identification().HandleIdentification(identificationText()); }
  // The checks read the countdown back after a click to see whether the command lowered it.
  void setCountdown(uint8_t countdown, bool alive = true) { session_->link().setLinkState(alive, 0, countdown, 25); }
  uint8_t countdown() { return session_->link().PollCountdown(); }
  Board& board() { return session_->mainBoard(); }
  // The counter dialog answers with `button` after putting `value` into its field.
  void answerCounterDialog(CounterButton button, double value = -1) {
    // The runner stands in for the modal dialog: it counts its runs, records the value the dialog
    // opened with and whether the reset button was visible, then types a new value only if one was
    // given, so the default -1 leaves the field as opened.
    session_->counterDialog().setRunner([this, button, value](Board& form) {
      ++dialogRuns_;
      shownValue_ = form.get(counter_controls::kValue).value;
      resetShown_ = form.get(counter_controls::kResetButton).visible;
      if (value >= 0) form.edit(counter_controls::kValue).value = value;
      return button;
    });
  }

  test::PtyPair pty_;
  FakeClock clock_;
  ScriptedMessages messages_;
  std::unique_ptr<MonitorSession> session_;
  int dialogRuns_ = 0;
  // Stays -2 until the dialog runs, so a case where the dialog never ran is told apart from any
  // shown value.
  double shownValue_ = -2;
  bool resetShown_ = false;
};

TEST_F(UnitCommandsTest, CommandsGoOutAsFramesAndShortenThePollWaitToTheirCap) {
  // The same switch string is used in the remote-link and adapter tests.
  start({"+MVRQTZLKHWNEXDPAY"});
  struct Case {
    const char* name;
    std::function<void(MonitorSession&)> click;
    uint8_t before;
    Strings sent;
    uint8_t after;
  };
  const std::string update = std::string("GPS:TCPNOW:") + kDefaultFirmwareServer + ",3009";
  // Each case sets the countdown, clicks and expects one command and the countdown after it. A
  // command only lowers the countdown to its cap, never raises it: the test event leaves 3 at 3
  // but takes 100 down to 5, and the firmware update, capped at 10, leaves 7 alone. The output
  // commands leave 100 unchanged.
  const Case cases[] = {
      {"test event at 3", [](MonitorSession& s) { s.testEventClicked(); }, 3, {"GPS:TESTZ"}, 3},
      {"test event at 100", [](MonitorSession& s) { s.testEventClicked(); }, 100, {"GPS:TESTZ"}, 5},
      {"logistics 1", [](MonitorSession& s) { s.logisticClicked(1); }, 100, {"GPS:LOGISTIC"}, 5},
      {"logistics 2", [](MonitorSession& s) { s.logisticClicked(2); }, 100, {"GPS:OLOGISTIC"}, 5},
      {"firmware update at 100", [](MonitorSession& s) { s.firmwareUpdateClicked(); }, 100, {update}, 10},
      {"firmware update at 7", [](MonitorSession& s) { s.firmwareUpdateClicked(); }, 7, {update}, 7},
      {"modem reset",
       [](MonitorSession& s) { s.serviceButtonClicked(ServiceButton::ModemReset); },
       100,
       {"GPS:RESETMDM"},
       5},
      {"tcp end", [](MonitorSession& s) { s.serviceButtonClicked(ServiceButton::TcpEnd); }, 100, {"GPS:TCPEND"}, 5},
      {"sleep", [](MonitorSession& s) { s.serviceButtonClicked(ServiceButton::Sleep); }, 100, {"GPS:SLEEP"}, 5},
      {"tachograph test", [](MonitorSession& s) { s.tachographTestClicked(); }, 100, {"GPS:TCO=T"}, 5},
      {"tachograph data", [](MonitorSession& s) { s.tachographDataClicked(); }, 100, {"GPS:TCO=I"}, 5},
      {"output on",
       [](MonitorSession& s) {
         // The output command follows the lamp colour before the click: with a red background the
         // click sends TREL1=ON, with black (next case) TREL1=OFF.
         s.mainBoard().setBackground(s.mainBoard().handle(main_controls::kOutputLamp), colours::kRed);
         s.outClicked();
       },
       100,
       {"GPS:TREL1=ON"},
       100},
      {"output off",
       [](MonitorSession& s) {
         s.mainBoard().setBackground(s.mainBoard().handle(main_controls::kOutputLamp), colours::kBlack);
         s.outClicked();
       },
       100,
       {"GPS:TREL1=OFF"},
       100},
  };
  for (const Case& c : cases) {
    setCountdown(c.before);
    c.click(*session_);
    const SentToUnit sent = drainSent(pty_);
    EXPECT_EQ(sent.commands, c.sent) << c.name;
    // Every click here must produce framed commands only: no raw service bytes and nothing
    // drainSent could not parse.
    EXPECT_TRUE(sent.raws.empty() && sent.junk.empty()) << c.name;
    EXPECT_EQ(countdown(), c.after) << c.name;
  }
  // The logistics answers are shown in the side memo.
  EXPECT_TRUE(board().get(main_controls::kLogisticMemo).visible);
}

// Connecting to a port number instead of a device puts the link in remote mode; the test then
// plays the unit as a TCP client of the session.
TEST_F(UnitCommandsTest, SerialOnlyCommandsSendNothingOverARemoteLink) {
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  options.switches = {"+MVRQTZLKHWNEXDPAY"};
  session_ = std::make_unique<MonitorSession>(std::move(options));
  session_->start();
  const uint16_t port = test::freeTcpPort();
  ASSERT_NE(port, 0);
  session_->connectPort(std::to_string(port));
  ASSERT_TRUE(session_->link().remoteMode());
  test::TcpClient unit(port);
  ASSERT_TRUE(unit.connected());
  // The greeting, 19 bytes with its CR LF, is read first so later reads start at the first
  // command; spinEvents runs the session's events while the client waits.
  const std::string greeting = unit.receive(19, [] { test::spinEvents(1); });
  ASSERT_EQ(greeting, "Welcome to TcpSrv\r\n");

  // Each of the three serial-only buttons reports false, and anything they did send would arrive
  // before the test event and break the next check.
  for (ServiceButton b : {ServiceButton::ModemReset, ServiceButton::TcpEnd, ServiceButton::Sleep})
    EXPECT_FALSE(session_->serviceButtonClicked(b));
  // The link itself carries commands: the test event arrives, and nothing before it.
  session_->testEventClicked();
  // The 55 bytes expected here must cut into exactly one TESTZ frame and nothing else; on a short
  // read the failure message shows what was left unread.
  const std::string bytes = unit.receive(55, [] { test::spinEvents(1); });
  ASSERT_EQ(bytes.size(), 55u) << unit.unread();
  const SentToUnit sent = test::cutSentBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(sent.commands, Strings{"GPS:TESTZ"});
  EXPECT_TRUE(sent.junk.empty());
}

TEST_F(UnitCommandsTest, SerialOnlyCommandsSendNothingOverADirectlyDrivenAdapter) {
  test::FakeUsbAdapterLibrary usb;
  // A device with no kernel driver makes the session drive the adapter itself, and written
  // collects every byte sent to it.
  test::FakeAdapterDevice& adapter = usb.add("KORVEL GPS");  // no kernel driver: driven directly
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  options.switches = {"+MVRQTZLKHWNEXDPAY"};
  options.usb = &usb;
  session_ = std::make_unique<MonitorSession>(std::move(options));
  session_->start();
  session_->connectPort("KORVEL GPS");
  ASSERT_TRUE(session_->link().usbAdapterOpen());
  // Bytes written while opening the adapter are dropped so the check covers only the clicks.
  adapter.written.clear();
  for (ServiceButton b : {ServiceButton::ModemReset, ServiceButton::TcpEnd, ServiceButton::Sleep})
    EXPECT_FALSE(session_->serviceButtonClicked(b));
  EXPECT_TRUE(adapter.written.empty());
  // The raw service commands do go to an adapter.
  EXPECT_TRUE(session_->serviceButtonClicked(ServiceButton::Gps));
  EXPECT_EQ(test::cutSentBytes(adapter.written).raws, Strings{std::string("vbrk\rswitch uart toM\xC0G\xC1") + '\0'});
}

TEST_F(UnitCommandsTest, OwnNumberRequestNeedsAnIdentifiedUnitALiveLinkAndOk) {
  start();
  struct Case {
    const char* name;
    bool identified;
    bool alive;
    MessageAnswer answer;
    bool asked;
    Strings sent;
  };
  const Case cases[] = {
      {"no identification", false, true, MessageAnswer::Ok, false, {}},
      {"link not alive", true, false, MessageAnswer::Ok, false, {}},
      {"cancelled", true, true, MessageAnswer::Cancel, true, {}},
      {"confirmed", true, true, MessageAnswer::Ok, true, {"GPS:WHOIS=A"}},
  };
  for (const Case& c : cases) {
    // identify is never undone between cases, so the order matters: the first case runs before any
    // identification and every later case keeps the unit identified.
    if (c.identified) identify();
    setCountdown(100, c.alive);
    messages_.asked.clear();
    // One answer is queued per case; in the cases that ask nothing it stays unused and is replaced
    // by the next case.
    messages_.answers = {c.answer};
    session_->phoneNumberClicked();
    EXPECT_EQ(drainSent(pty_).commands, c.sent) << c.name;
    ASSERT_EQ(messages_.asked.size(), c.asked ? 1u : 0u) << c.name;
    if (c.asked) {
      const MessageRequest& q = messages_.asked[0];
      EXPECT_EQ(q.text, "Wyslac smsa uaktualniajacego numer wlasny urzadzenia ?");
      EXPECT_EQ(q.caption, "Pytanie");
      EXPECT_EQ(q.buttons, MessageButtons::OkCancel);
      // Cancel is the default, so dismissing the question sends nothing.
      EXPECT_EQ(q.defaultAnswer, MessageAnswer::Cancel);
    }
    // The own-number request leaves the countdown at 100 even when it is sent, unlike the commands
    // in the first test.
    EXPECT_EQ(countdown(), 100) << c.name;
  }
}

TEST_F(UnitCommandsTest, ADemonstrationDoesNotAskForTheOwnNumberButOpensTheCounters) {
  MonitorSessionOptions options;
  options.loadVehicleDatabase = false;
  options.watchDevices = false;
  options.messages = &messages_;
  session_ = std::make_unique<MonitorSession>(std::move(options));
  session_->start();
  // Connecting to the port name RE-600 gives the link a nonzero demo code and a known identity
  // without any identification text.
  session_->connectPort("RE-600");
  ASSERT_NE(session_->link().DemoCode(), 0);
  ASSERT_TRUE(session_->identity().known());
  messages_.answers = {MessageAnswer::Ok};
  session_->phoneNumberClicked();
  // The queued Ok is never consumed: in a demonstration the question is skipped.
  EXPECT_TRUE(messages_.asked.empty());
  answerCounterDialog(CounterButton::Cancel);
  session_->gpsDistanceClicked();
  EXPECT_EQ(dialogRuns_, 1);
}

TEST_F(UnitCommandsTest, CountersDoNothingWithoutAnActiveUnit) {
  start();
  answerCounterDialog(CounterButton::Set, 5);
  setCountdown(100, true);  // alive, but nobody identified
  session_->totalFuelClicked();
  session_->gpsDistanceClicked();
  identify();
  setCountdown(100, false);  // identified, but the link is down
  session_->totalFuelClicked();
  // Neither condition alone opens the dialog, so the runner never ran and no command went out.
  EXPECT_EQ(dialogRuns_, 0);
  EXPECT_TRUE(drainSent(pty_).commands.empty());
}

TEST_F(UnitCommandsTest, TotalFuelResetNeedsTwoConfirmationsAndSendsNoValue) {
  start();
  identify();
  board().setTag(board().handle(main_controls::kCanTotalFuelCaption), -1);  // no total fuel known yet
  answerCounterDialog(CounterButton::Reset);

  // The second question declined: nothing goes out, but the dialog's change was logged.
  setCountdown(100);
  // The Ok confirms the counter change; the Cancel declines the second question, about the unit's
  // global counter.
  messages_.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
  session_->totalFuelClicked();
  // A tag of -1 opens the dialog at 0, and the total fuel dialog shows its reset button.
  EXPECT_EQ(shownValue_, 0);
  EXPECT_TRUE(resetShown_);
  ASSERT_EQ(messages_.asked.size(), 2u);
  EXPECT_EQ(messages_.asked[0].text,
            "UWAGA! Licznik: Całkowite zużycie paliwa [L]: zostanie zmieniony.\nPotwierdzasz operacje ?");
  EXPECT_EQ(
      messages_.asked[1].text,
      "UWAGA! Licznik globalnego zużycia paliwa w nadajniku zostanie zmieniony/skasowany.\nPotwierdzasz operacje ?");
  EXPECT_EQ(messages_.asked[1].caption, "UWAGA");
  EXPECT_EQ(messages_.asked[1].defaultAnswer, MessageAnswer::Cancel);
  EXPECT_TRUE(drainSent(pty_).commands.empty());
  EXPECT_EQ(countdown(), 100);

  // Both confirmed.
  messages_.asked.clear();
  messages_.answers = {MessageAnswer::Ok, MessageAnswer::Ok};
  session_->totalFuelClicked();
  EXPECT_EQ(messages_.asked.size(), 2u);
  // A reset sends the command without any "=" value, unlike a set.
  EXPECT_EQ(drainSent(pty_).commands, Strings{"GPS?TOTALFUEL"});
  // Sending lowers the countdown from 100 to 5.
  EXPECT_EQ(countdown(), 5);
  const auto& lines = session_->textConsole().lines();
  // The logged line starts with a carriage return.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\rSKASOWANIE: Ustaw/wyczysc zużycie paliwa"), lines.end());
}

TEST_F(UnitCommandsTest, TotalFuelSetSendsTheNumberFromTheCurrentValue) {
  start();
  identify();
  // The caption's tag holds the current counter value, which the dialog opens with.
  board().setTag(board().handle(main_controls::kCanTotalFuelCaption), 10234);
  answerCounterDialog(CounterButton::Set, 12345);
  setCountdown(100);
  messages_.answers = {MessageAnswer::Ok, MessageAnswer::Ok};
  session_->totalFuelClicked();
  EXPECT_EQ(shownValue_, 10234);
  // The number typed in the dialog, 12345, is sent, not the 10234 it opened with.
  EXPECT_EQ(drainSent(pty_).commands, Strings{"GPS?TOTALFUEL=12345"});
  EXPECT_EQ(countdown(), 5);

  // Cancelled in the dialog: no question, nothing sent.
  answerCounterDialog(CounterButton::Cancel);
  messages_.asked.clear();
  session_->totalFuelClicked();
  EXPECT_TRUE(messages_.asked.empty());
  EXPECT_TRUE(drainSent(pty_).commands.empty());
}

TEST_F(UnitCommandsTest, GpsDistanceIsSetAfterOneQuestionWithoutReset) {
  start();
  identify();
  board().setTag(board().handle(main_controls::kGpsDistanceCaption), 48211);
  // The distance counter asks one question where total fuel asks two, and its dialog hides the
  // reset button.
  answerCounterDialog(CounterButton::Set, 500);
  setCountdown(100);
  messages_.answers = {MessageAnswer::Ok};
  session_->gpsDistanceClicked();
  EXPECT_EQ(shownValue_, 48211);
  EXPECT_FALSE(resetShown_);
  ASSERT_EQ(messages_.asked.size(), 1u);
  EXPECT_EQ(messages_.asked[0].text, "UWAGA! Licznik: Dystans GPS [km] zostanie zmieniony.\nPotwierdzasz operacje ?");
  EXPECT_EQ(drainSent(pty_).commands, Strings{"GPS?TOTALDIST=500"});
  EXPECT_EQ(countdown(), 5);
  // The dialog keeps the caption set for the distance counter after it has closed.
  EXPECT_EQ(session_->counterDialog().board().get(counter_controls::kWindow).text,
            "Zmien licznik globalnego dystansu z GSP");
}

TEST_F(UnitCommandsTest, PowerDownFollowsTheSupplyDropWithoutBlocking) {
  start();
  Board& link = session_->linkBoard();
  // The supply button starts pressed so that its release by the click can be seen.
  link.setChecked(link.handle(link_controls::kUsbPower), true);
  setCountdown(100);
  session_->batteryDisconnectClicked();
  // The click returns at once: the supply button is released and nothing is sent yet.
  EXPECT_FALSE(link.get(link_controls::kUsbPower).checked);
  EXPECT_TRUE(session_->powerDownPending());
  EXPECT_TRUE(drainSent(pty_).commands.empty());
  // The delay over, the command follows once.
  session_->powerDownDue();
  session_->powerDownDue();
  EXPECT_FALSE(session_->powerDownPending());
  EXPECT_EQ(drainSent(pty_).commands, Strings{"GPS:PWRDOWN"});
  EXPECT_EQ(countdown(), 5);
}

TEST_F(UnitCommandsTest, DriverKeysGoToTheListInTheUnitsDirectoryUnderTheLogDirectory) {
  start();
  test::TempDir logs;
  Board& link = session_->linkBoard();
  // The log directory comes from the link board's text field; each unit's key list lives under it
  // in a directory named from the unit's serial.
  link.setText(link.handle(link_controls::kLogDir), logs.path());
  identify();
  // What the driver key decoder hands on whenever the shown key changes.
  auto& append = session_->accessories().out.appendKeyToList;
  ASSERT_TRUE(append);
  // The same key handed on twice leaves a single line in the file.
  append("0000012345AB");
  append("0000012345AB");
  const std::string text = test::readFileBytes(logs.file("GPS_100123/GPS100123.ibutton.txt"));
  EXPECT_EQ(text, "0000012345AB   ; pastylka 01.  2000-01-01 00:00:00\r\n\r");
  // Another unit lists the same key again, in its own directory.
  session_->link().identification().HandleIdentification(identificationText("200456"));
  append("0000012345AB");
  // Only that the second unit's file is not empty is checked.
  EXPECT_FALSE(test::readFileBytes(logs.file("GPS_200456/GPS200456.ibutton.txt")).empty());
}

TEST_F(UnitCommandsTest, MapsOpenAtThePositionShownAndTheLinksComeFromTheHosts) {
  start();
  board().setText(board().handle(main_controls::kLat), "52.2297000");
  // The negative longitude checks that the sign passes into the addresses unchanged.
  board().setText(board().handle(main_controls::kLon), "-21.0122000");
  EXPECT_EQ(session_->webAddress(WebLink::Map),
            std::string(kDefaultMapServer) + "/maps?ll=52.2297000,-21.0122000&hl=pl&q=52.2297000,-21.0122000&z=14");
  // The second map takes longitude before latitude.
  EXPECT_EQ(session_->webAddress(WebLink::SecondMap),
            std::string(kDefaultSecondMapServer) + "/Mapa_Polski,1,-21.0122000,52.2297000");
  EXPECT_EQ(session_->webAddress(WebLink::Download),
            std::string(kDefaultDownloadServer) + "/upload/Programy/Vistrel.rar");
  EXPECT_EQ(session_->webAddress(WebLink::Database),
            std::string(kDefaultDownloadServer) + "/upload/Programy/CarBase.vdb2");
  // A display text cannot smuggle anything into the address.
  board().setText(board().handle(main_controls::kLat), "52.1&q=x#y");
  // The "&" typed into the latitude field must not appear anywhere in the address, so no query
  // parameter can be added through it.
  EXPECT_EQ(session_->webAddress(WebLink::SecondMap).find('&'), std::string::npos);

  // Hosts from the settings.
  MainSettings settings;
  settings.mapServer = "https://maps.example.test";
  session_->applySettings(settings);
  // rfind at position 0 is a prefix check: the configured host replaces the default map server.
  EXPECT_EQ(session_->webAddress(WebLink::Map).rfind("https://maps.example.test/maps?ll=", 0), 0u);
  // collectSettings returns the host that was applied.
  EXPECT_EQ(session_->collectSettings().mapServer, "https://maps.example.test");
}

TEST_F(UnitCommandsTest, InformationButtonShowsTheLinksThenTheAboutWindow) {
  start();
  const char* links[] = {main_controls::kLinkWebPage, main_controls::kLinkDownload, main_controls::kLinkDatabase};
  for (const char* l : links) EXPECT_FALSE(board().get(l).visible);
  // The first click only shows the three links and returns false; the second returns true, and
  // closing the about window hides the links again.
  EXPECT_FALSE(session_->infoButtonClicked());
  for (const char* l : links) EXPECT_TRUE(board().get(l).visible);
  EXPECT_TRUE(session_->infoButtonClicked());
  session_->aboutWindowClosed();
  for (const char* l : links) EXPECT_FALSE(board().get(l).visible);

  // The about window's vehicle list: the caption, then the models numbered from 1.
  const Strings list = session_->aboutVehicleList();
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], "Baza pojazdow ");
  // The second entry is the main window's caption text.
  EXPECT_EQ(list[1], board().get(main_controls::kWindow).text);
  EXPECT_EQ(list[2], "");
  // start turns off loading the vehicle database, so the list may hold only its three fixed lines;
  // the numbering is checked only when a model follows.
  if (list.size() > 3) {
    EXPECT_EQ(list[3].rfind("1:  ", 0), 0u);
  }
}

}  // namespace
}  // namespace vistrel
