// End to end: the main window's commands, as the session sends them, reach vistrel-sim over a
// pseudo-terminal as exactly these bytes (the simulator logs every command it receives), and the
// unit's total fuel and GPS distance counters set through the counter dialog come back in the
// following status frames.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

#include "monitor/monitor_fixture.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::MonitorWindow;
using Strings = std::vector<std::string>;

// Message sink that records each question's text and answers every one with Ok, so actions needing
// confirmation go ahead.
class AnswerOk : public MessageSink {
 public:
  MessageAnswer show(const MessageRequest& request) override {
    asked.push_back(request.text);
    return MessageAnswer::Ok;
  }
  Strings asked;
};

class CommandsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath_ = dir_.file("commands.log");
    sim_.setProgram(QString::fromUtf8(VISTREL_BINARY_DIR "/vistrel-sim"));
    // The simulator writes each command it receives to logPath_, one per line, and prints its
    // pseudo-terminal path as its first output line, read below.
    sim_.setArguments({"--pty", "--model", "A", "--accessories", "can,tacho", "--serial", "654321", "--seed", "7",
                       "--log-commands", QString::fromStdString(logPath_), "--exit-after", "60"});
    sim_.start();
    ASSERT_TRUE(sim_.waitForStarted(3000));
    ASSERT_TRUE(MonitorWindow::waitFor([&] { return sim_.canReadLine(); }, 3000));
    const std::string pty = QString::fromUtf8(sim_.readLine()).trimmed().toStdString();

    MonitorSessionOptions options;
    options.switches = {"+MVRQTZLKHWNEXDPAY", "+GPSCMD"};
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    // No vehicle database and no device watching for this session; every question goes to
    // messages_.
    options.messages = &messages_;
    session_ = std::make_unique<MonitorSession>(std::move(options));
    session_->start();
    // The window's 200 ms refresh.
    QObject::connect(&timer_, &QTimer::timeout, [this] { session_->tick(); });
    timer_.start(MonitorSession::kTickIntervalMs);
    session_->connectPort(pty);
    ASSERT_TRUE(session_->link().Comm1().Enabled());
    // Commands are sent only once the unit has identified itself and the link is alive.
    ASSERT_TRUE(
        MonitorWindow::waitFor([&] { return session_->identity().known() && session_->link().LinkAlive(); }, 8000));
  }
  void TearDown() override {
    // The timer stops before the session is destroyed so no tick reaches a freed session; the
    // simulator is killed last.
    timer_.stop();
    session_.reset();
    sim_.kill();
    sim_.waitForFinished(2000);
  }

  // Returns the command log's non-empty lines, or none while the file cannot be opened.
  Strings logLines() {
    QFile f(QString::fromStdString(logPath_));
    Strings lines;
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) lines.push_back(line.toStdString());
    return lines;
  }
  // Reads a main-board control's numeric tag, which the counter captions fill with their counter
  // value.
  int64_t tag(const char* name) { return session_->mainBoard().get(session_->mainBoard().find(name)).tag; }

  test::TempDir dir_;
  std::string logPath_;
  QProcess sim_;
  AnswerOk messages_;
  std::unique_ptr<MonitorSession> session_;
  QTimer timer_;
};

TEST_F(CommandsE2eTest, CountersSetThroughTheDialogComeBackInTheNextStatusFrames) {
  using namespace main_controls;
  // The simulated vehicle has used about 10234 L and driven about 48211 km.
  ASSERT_TRUE(MonitorWindow::waitFor(
      [&] { return tag(kCanTotalFuelCaption) > 10000 && tag(kGpsDistanceCaption) > 48000; }, 8000));
  std::deque<double> typed = {777, 4321};
  // Stands in for the user: each dialog run takes the next typed value, 777 for fuel then 4321 for
  // distance, and presses Set.
  session_->counterDialog().setRunner([&](Board& form) {
    form.edit(counter_controls::kValue).value = typed.front();
    typed.pop_front();
    return CounterButton::Set;
  });
  session_->totalFuelClicked();
  session_->gpsDistanceClicked();
  EXPECT_EQ(messages_.asked.size(), 3u);  // two for the fuel, one for the distance
  ASSERT_TRUE(MonitorWindow::waitFor(
      [&] {
        // The upper bounds leave room for the simulated vehicle to keep using fuel and driving
        // between the set and the frame that reports it.
        return tag(kCanTotalFuelCaption) >= 777 && tag(kCanTotalFuelCaption) < 800 &&
               tag(kGpsDistanceCaption) >= 4321 && tag(kGpsDistanceCaption) < 4400;
      },
      8000))
      << tag(kCanTotalFuelCaption) << " L, " << tag(kGpsDistanceCaption) << " km";
  const std::string distance = session_->mainBoard().get(session_->mainBoard().find(kGpsDistance)).text;
  // The distance text begins with the 43 of 4321 km.
  EXPECT_EQ(distance.rfind("43", 0), 0u) << distance;
  const Strings log = logLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "CMD GPS?TOTALFUEL=777"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "CMD GPS?TOTALDIST=4321"), log.end());
}

TEST_F(CommandsE2eTest, EveryCommandArrivesAsItsExactBytes) {
  using namespace main_controls;
  MonitorSession& s = *session_;
  Board& b = s.mainBoard();
  // Lines logged before this test's commands are skipped by this count.
  const size_t before = logLines().size();

  s.testEventClicked();
  s.logisticClicked(1);
  s.logisticClicked(2);
  s.firmwareUpdateClicked();
  // The expected list pairs a red output lamp with TREL1=ON and a black one with TREL1=OFF.
  b.setBackground(b.handle(kOutputLamp), colours::kRed);
  s.outClicked();
  b.setBackground(b.handle(kOutputLamp), colours::kBlack);
  s.outClicked();
  s.phoneNumberClicked();
  s.tachographTestClicked();
  s.tachographDataClicked();
  s.serviceButtonClicked(ServiceButton::ModemReset);
  s.serviceButtonClicked(ServiceButton::TcpEnd);
  s.serviceButtonClicked(ServiceButton::Sleep);
  s.serviceButtonClicked(ServiceButton::FreeCommand);  // shows the box
  b.setText(b.handle(kFreeCommandBox), "GPS:STATUS");
  s.serviceButtonClicked(ServiceButton::FreeCommand);
  s.batteryDisconnectClicked();
  s.powerDownDue();
  s.serviceButtonClicked(ServiceButton::Modem);
  s.serviceButtonClicked(ServiceButton::Gps);
  s.serviceButtonClicked(ServiceButton::None);
  b.setText(b.handle(kDebugCommandBox), ":4    PowerUsb=OFF");
  s.serviceButtonClicked(ServiceButton::Db);
  b.setText(b.handle(kDebugCommandBox), "u:    stack");
  s.serviceButtonClicked(ServiceButton::Db);
  s.serviceButtonClicked(ServiceButton::Counters);  // shows the service counters
  s.serviceButtonClicked(ServiceButton::Counters);

  // Listed in call order; clicks that only show a box or the service counters send nothing, so
  // there are fewer lines than calls.
  const Strings expected = {
      "CMD GPS:TESTZ",
      "CMD GPS:LOGISTIC",
      "CMD GPS:OLOGISTIC",
      std::string("CMD GPS:TCPNOW:") + kDefaultFirmwareServer + ",3009",
      "CMD GPS:TREL1=ON",
      "CMD GPS:TREL1=OFF",
      "CMD GPS:WHOIS=A",
      "CMD GPS:TCO=T",
      "CMD GPS:TCO=I",
      "CMD GPS:RESETMDM",
      "CMD GPS:TCPEND",
      "CMD GPS:SLEEP",
      "CMD GPS:STATUS",
      "CMD GPS:PWRDOWN",
      "RAW vbrk<0D>switch uart toG<C0>M<C8><00>",
      "RAW vbrk<0D>switch uart toM<C0>G<C1><00>",
      "RAW vbrk<0D>switch uart toG<C0>M<C0><00>",
      "RAW vbrk<0D>switch uart toD4<00>",
      "RAW vbrk<0D>switch uart toDu:    stack<00>",
      "RAW vbrk<0D>switch uart toX<00>",
  };
  Strings got;
  MonitorWindow::waitFor(
      [&] {
        const Strings all = logLines();
        // std::min keeps the start iterator within range if the log holds fewer lines than before.
        got.assign(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
        return got.size() >= expected.size();
      },
      8000);
  // The result of waitFor is ignored; on timeout this comparison shows what did arrive.
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace vistrel
