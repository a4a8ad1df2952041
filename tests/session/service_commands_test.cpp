// The service controls' commands written to a unit on a serial line (a pseudo-terminal pair).
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>

#include "session/monitor_session.h"

namespace vistrel {
namespace {

using namespace std::string_literals;

// The session drives the slave end as its serial port, and the test reads the master end as the
// unit would.
class ServiceCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128] = {};
    ASSERT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    slaveName_ = name;
    // Non-blocking master: received() polls with read, which must return at once when nothing is
    // waiting.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  void TearDown() override {
    // The session goes first, so it closes its port while the pty still exists.
    session_.reset();
    ::close(master_);
    ::close(slave_);
  }

  void start(std::vector<std::string> switches) {
    MonitorSessionOptions options;
    options.switches = std::move(switches);
    // Vehicle data and device watching are turned off, so only the port traffic is tested.
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    session_ = std::make_unique<MonitorSession>(std::move(options));
    session_->start();
    session_->connectPort(slaveName_);
    // Every test relies on the port being open after connectPort.
    ASSERT_TRUE(session_->link().Comm1().Enabled());
  }

  // What the unit's side received so far.
  std::string received() {
    // Collects for up to 300 ms, stopping at the first empty read once something has arrived; if
    // nothing arrives it returns "" after the full wait. Called before a click, it drains anything
    // left over.
    std::string out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) {
      char buf[512];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0)
        out.append(buf, static_cast<size_t>(n));
      else if (!out.empty())
        break;
      // Lets the session's Qt events run, so its pending writes reach the pty.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return out;
  }

  void setDebugText(const std::string& text) {
    Board& b = session_->mainBoard();
    // The Db button takes its text from ComboBox1.
    b.setText(b.handle("ComboBox1"), text);
  }

  int master_ = -1, slave_ = -1;
  std::string slaveName_;
  std::unique_ptr<MonitorSession> session_;
};

TEST_F(ServiceCommandsTest, RawServiceCommandsCarryThePrefixTheSuffixAndAZeroByte) {
  // With this switch list raw service commands go out; started with no switches (see
  // WithoutServiceMode…) none do.
  start({"+MVRQTZLKHWNEXDPAY"});
  struct Case {
    ServiceButton button;
    std::string debugText;
    std::string bytes;
  };
  // Each raw command is this prefix, the command bytes and one zero byte; appending '\0' as a char
  // keeps it in the string.
  const std::string prefix = "vbrk\rswitch uart to";
  const Case cases[] = {
      {ServiceButton::Modem, "", prefix + "G\xC0M\xC8" + '\0'},
      {ServiceButton::Gps, "", prefix + "M\xC0G\xC1" + '\0'},
      {ServiceButton::None, "", prefix + "G\xC0M\xC0" + '\0'},
      {ServiceButton::Db, ":4    PowerUsb=OFF", prefix + "D4" + '\0'},
      {ServiceButton::Db, "u:    stack", prefix + "Du:    stack" + '\0'},
  };
  // Example: debug text ":4    PowerUsb=OFF" goes out as "D4", while "u:    stack" is sent whole
  // after 'D'.
  for (const Case& k : cases) {
    setDebugText(k.debugText);
    received();
    EXPECT_TRUE(session_->serviceButtonClicked(k.button));
    EXPECT_EQ(received(), k.bytes) << k.debugText;
  }
  // The "S" label: the first click shows the service counters, the next sends 'X'.
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::Counters));
  EXPECT_TRUE(session_->mainBoard().get("Panel5").visible);
  EXPECT_EQ(session_->mainBoard().get("Button4").text, "X");
  EXPECT_EQ(session_->mainBoard().get("Button4").value, MonitorSession::kServiceLabelLift);
  EXPECT_TRUE(session_->serviceButtonClicked(ServiceButton::Counters));
  EXPECT_EQ(received(), prefix + "X" + '\0');
  // The label was lifted once; later clicks leave it where it is.
  EXPECT_EQ(session_->mainBoard().get("Button4").value, MonitorSession::kServiceLabelLift);
}

// Framed commands are searched for inside the bytes, since framing surrounds the text.
TEST_F(ServiceCommandsTest, FramedServiceCommandsNeedTheSerialPort) {
  start({"+MVRQTZLKHWNEXDPAY"});
  received();
  EXPECT_TRUE(session_->serviceButtonClicked(ServiceButton::ModemReset));
  EXPECT_NE(received().find("GPS:RESETMDM"), std::string::npos);
  EXPECT_TRUE(session_->serviceButtonClicked(ServiceButton::Sleep));
  EXPECT_NE(received().find("GPS:SLEEP"), std::string::npos);
  // After a framed command the poll countdown is at most 5.
  EXPECT_LE(session_->link().PollCountdown(), 5);

  // Once disconnected, neither framed nor raw commands are sent, and the clicks report false.
  session_->disconnect();
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::TcpEnd));
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::Modem));
}

TEST_F(ServiceCommandsTest, WithoutServiceModeNoRawCommandGoesOut) {
  start({});
  received();
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::Gps));
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::Db));
  EXPECT_EQ(received(), "");
}

// With +GPSCMD the command button shows at once, but its box of 12 entries stays hidden until the
// first click.
TEST_F(ServiceCommandsTest, FreeCommandBoxIsShownByTheFirstClickAndSendsItsTextAfterwards) {
  start({"+GPSCMD"});
  Board& b = session_->mainBoard();
  EXPECT_TRUE(b.get("CmButton").visible);
  EXPECT_FALSE(b.get("ComboCmdButton").visible);
  EXPECT_EQ(b.get("ComboCmdButton").items.size(), 12u);
  received();
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::FreeCommand));
  EXPECT_TRUE(b.get("ComboCmdButton").visible);
  b.setText(b.handle("ComboCmdButton"), "GPS:STATUS");
  EXPECT_TRUE(session_->serviceButtonClicked(ServiceButton::FreeCommand));
  EXPECT_NE(received().find("GPS:STATUS"), std::string::npos);
  b.setText(b.handle("ComboCmdButton"), "");
  // An empty command text sends nothing and returns false.
  EXPECT_FALSE(session_->serviceButtonClicked(ServiceButton::FreeCommand));
}

}  // namespace
}  // namespace vistrel
