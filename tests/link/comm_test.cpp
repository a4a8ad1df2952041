// The serial port component over real pseudo-terminal pairs. What a pty cannot do (modem lines,
// break, line error counters: its driver answers ENOTTY) is played by a fake line behind the
// SerialLineControl seam while the data still flows through the pty.
#include "link/comm.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <QCoreApplication>
#include <QThread>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::PtyPair;
using test::spinEvents;
using test::waitUntil;

// Plays the modem-line, break and error-counter calls that a pty refuses. Each method returns fail
// (0 or an errno) as its status. setModemLines and setBreak log the request in calls before
// checking fail, so refused requests still show up.
class FakeLine : public SerialLineControl {
 public:
  int getModemLines(int, int& out) override {
    if (fail) return fail;
    out = lines;
    return 0;
  }
  int setModemLines(int, int bits, bool on) override {
    calls.push_back(std::string(bits == kModemDtr ? "DTR" : "RTS") + (on ? " on" : " off"));
    if (fail) return fail;
    // Only the given bits change. With lines CTS|DTR, DTR off leaves CTS.
    lines = on ? (lines | bits) : (lines & ~bits);
    return 0;
  }
  int setBreak(int, bool on) override {
    calls.push_back(on ? "break on" : "break off");
    // Break keeps no state here; only the logged call and the status matter.
    return fail;
  }
  int getErrorCounts(int, LineErrorCounts& out) override {
    if (fail) return fail;
    out = counts;
    return 0;
  }
  // Bit mask handed out by getModemLines; the tests set it directly to simulate line changes.
  int lines = 0;
  LineErrorCounts counts;
  // Nonzero makes each call fail with this errno after the request is logged.
  int fail = 0;
  std::vector<std::string> calls;
};

// Returns the ECommError message, or "no error" when the action throws nothing. Any other
// exception type propagates and fails the test.
std::string errorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const ECommError& e) {
    return e.what();
  }
  return "no error";
}

// Reads the settings through the master descriptor; the tests compare them with what TComm applied
// on the slave side.
termios slaveSettings(const PtyPair& pty) {
  termios t{};
  tcgetattr(pty.master(), &t);
  return t;
}

class CommOnPty : public ::testing::Test {
 protected:
  // Every fixture test starts with a closed port aimed at the slave at 115200 without flow
  // control. comm is built over fake, so line functions reach FakeLine and not the pty driver.
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    comm.setDeviceName(pty.slaveName());
    comm.setBaudRate(br115200);
    comm.setFlowControl(fcNone);
  }
  // Opens and takes every received byte in the handler, as the link manager does.
  void openDraining() {
    // The handler must run on the application's main thread, read exactly count bytes and append
    // them. A short Read fails the test.
    comm.OnRxChar = [this](TComm& sender, int count) {
      EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
      EXPECT_GT(count, 0);
      counts.push_back(count);
      std::vector<uint8_t> buf(static_cast<size_t>(count));
      const int n = sender.Read(buf.data(), count);
      ASSERT_EQ(n, count);
      received.insert(received.end(), buf.begin(), buf.end());
    };
    comm.Open();
    ASSERT_TRUE(comm.Enabled());
  }

  PtyPair pty;
  FakeLine fake;
  // Declared after fake, so fake is built first and destroyed after comm, which holds a pointer to
  // it.
  TComm comm{&fake};
  std::vector<int> counts;
  std::vector<uint8_t> received;
};

TEST_F(CommOnPty, OpensTheSlaveByNameWithTheLineSettings) {
  comm.Open();
  ASSERT_TRUE(comm.Enabled());
  const termios t = slaveSettings(pty);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  // Raw mode: no line editing, echo or signal characters, so every byte reaches the reader as
  // sent.
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(t.c_iflag & (ICRNL | IXON | IXOFF));
  EXPECT_FALSE(t.c_oflag & OPOST);
  // VMIN 1 with VTIME 0 makes a read wait for at least one byte, with no timer.
  EXPECT_EQ(t.c_cc[VMIN], 1);
  EXPECT_EQ(t.c_cc[VTIME], 0);
  EXPECT_EQ(t.c_cc[VSTART], 17);
  EXPECT_EQ(t.c_cc[VSTOP], 19);
}

TEST_F(CommOnPty, BytesFlowBothWays) {
  openDraining();
  // CR, LF, NUL and 0xFF must pass unchanged, which needs OPOST off on output.
  const std::vector<uint8_t> toUnit = {0x04, 0xAF, 0x0D, 0x0A, 0x00, 0xFF, 0x03};
  EXPECT_EQ(comm.Write(toUnit.data(), static_cast<int>(toUnit.size())), 7);
  EXPECT_EQ(pty.receive(toUnit.size()), toUnit);

  // 0x11 and 0x13 equal the VSTART and VSTOP values checked in the opening test. With IXON off
  // they must arrive as plain data, as must CR without ICRNL.
  const std::vector<uint8_t> fromUnit = {'A', '\r', '\n', 0x05, 0x00, 0x11, 0x13, 0xFF};
  ASSERT_TRUE(pty.send(fromUnit));
  ASSERT_TRUE(waitUntil([&] { return received.size() >= fromUnit.size(); }));
  EXPECT_EQ(received, fromUnit);
  EXPECT_FALSE(counts.empty());
  // The handler read everything it was told about, so nothing is left waiting.
  EXPECT_EQ(comm.InQueCount(), 0);
}

TEST_F(CommOnPty, RxCharNotCalledWithoutWaitingBytes) {
  int rx = 0;
  std::vector<int> stat;
  comm.OnRxChar = [&](TComm&, int) { ++rx; };
  comm.OnComStatEvent = [&](TComm&, uint32_t events, uint32_t, int in, int) {
    stat.push_back(static_cast<int>(events));
    stat.push_back(in);
  };
  comm.Open();
  // With no bytes waiting, OnRxChar is skipped, but OnComStatEvent still reports the requested
  // mask with 0 bytes in.
  comm.DoEvents(evRxChar);
  EXPECT_EQ(rx, 0);
  EXPECT_EQ(stat, (std::vector<int>{evRxChar, 0}));
}

TEST_F(CommOnPty, UnreadBytesAreReportedAgainWhenMoreArrive) {
  // A handler that leaves the bytes waiting is not called over and over for the same bytes.
  std::vector<int> seen;
  comm.OnRxChar = [&](TComm&, int count) { seen.push_back(count); };
  comm.Open();
  pty.send("abc");
  ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
  // The handler read nothing. Further event spins and a poll tick must not report the same 3 bytes
  // again.
  spinEvents(10);
  comm.PollTick();
  spinEvents(10);
  EXPECT_EQ(seen, std::vector<int>{3});
  pty.send("de");
  // Waiting for all 5 bytes before the tick makes the second report cover the whole queue, old and
  // new.
  ASSERT_TRUE(waitUntil([&] { return comm.InQueCount() == 5; }));
  comm.PollTick();
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen.back(), 5);
  char buf[5];
  EXPECT_EQ(comm.Read(buf, 5), 5);
  EXPECT_EQ(std::string(buf, 5), "abcde");
}

TEST_F(CommOnPty, PollsOnlyWhileBytesAreParkedOrALineEventHasAHandler) {
  // Received bytes wake the port by themselves: with OnRxChar alone the clock stays quiet, except
  // while bytes left unread wait for the poll to see them read.
  std::vector<int> seen;
  comm.OnRxChar = [&](TComm&, int count) { seen.push_back(count); };
  comm.Open();
  // Only OnRxChar is set and nothing is parked, so no poll runs.
  EXPECT_FALSE(comm.polling());
  pty.send("abc");
  ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
  // The 3 reported bytes are still unread, so the poll runs to see when they are taken.
  EXPECT_TRUE(comm.polling());
  uint8_t buf[3];
  ASSERT_EQ(comm.Read(buf, 3), 3);
  // After the read, the tick finds the queue empty and stops the poll.
  comm.PollTick();
  EXPECT_FALSE(comm.polling());
  // Bytes arriving later are still reported without the poll.
  pty.send("de");
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen.back(), 2);
  comm.Close();

  // A handler of a line event keeps the poll running from the opening on.
  comm.OnCts = [](TComm&) {};
  // OnCts was set before Open, so the poll runs from the opening, survives ticks and stops only at
  // Close.
  comm.Open();
  EXPECT_TRUE(comm.polling());
  comm.PollTick();
  EXPECT_TRUE(comm.polling());
  comm.Close();
  EXPECT_FALSE(comm.polling());
}

TEST_F(CommOnPty, ClosedPortReportsMinusOneAndRaisesForLineFunctions) {
  char buf[4];
  // On a closed port the data calls return -1, the purges and state queries stay quiet, and only
  // the line setters throw.
  EXPECT_EQ(comm.Read(buf, 4), -1);
  EXPECT_EQ(comm.Write(buf, 4), -1);
  EXPECT_EQ(comm.InQueCount(), -1);
  EXPECT_EQ(comm.OutQueCount(), -1);
  comm.PurgeIn();
  comm.PurgeOut();
  EXPECT_FALSE(comm.GetModemState(1));
  EXPECT_FALSE(comm.GetComState(1));
  EXPECT_EQ(errorText([&] { comm.SetDTRState(true); }), "Port not open (Error: -1)");
  EXPECT_EQ(errorText([&] { comm.SetRTSState(true); }), "Port not open (Error: -1)");
  EXPECT_EQ(errorText([&] { comm.SetXONState(true); }), "Port not open (Error: -1)");
  EXPECT_EQ(errorText([&] { comm.SetBREAKState(false); }), "Port not open (Error: -1)");
  // Close on a closed port does nothing.
  comm.Close();  // nothing
  EXPECT_FALSE(comm.Enabled());
}

TEST_F(CommOnPty, OpenFailuresLeaveThePortClosedWithoutAnError) {
  test::TempDir dir;
  { std::ofstream(dir.file("plain")) << "x"; }
  // A missing file, a regular file, /dev/null and a directory: none opens as a port. Open swallows
  // the failure and leaves the port disabled.
  for (const std::string& name : {dir.file("missing"), dir.file("plain"), std::string("/dev/null"), dir.path()}) {
    SCOPED_TRACE(name);
    TComm c(&fake);
    c.setDeviceName(name);
    EXPECT_NO_THROW(c.Open());
    EXPECT_FALSE(c.Enabled());
  }
}

TEST_F(CommOnPty, OpenIsExclusive) {
  comm.Open();
  ASSERT_TRUE(comm.Enabled());
  // A second Open on the same object throws, and so does CheckOpen while the port is open.
  EXPECT_EQ(errorText([&] { comm.Open(); }), "Port already assigned (open) (Error: -1)");
  EXPECT_EQ(errorText([&] { comm.CheckOpen(); }), "Port already assigned (open) (Error: -1)");
  TComm other(&fake);
  other.setDeviceName(pty.slaveName());
  // A second TComm on the same slave fails quietly while comm holds it, and succeeds after comm
  // closes.
  other.Open();
  EXPECT_FALSE(other.Enabled());
  comm.Close();
  other.Open();
  EXPECT_TRUE(other.Enabled());
  EXPECT_NO_THROW(comm.CheckOpen());
}

TEST_F(CommOnPty, SettingsChangedWhileOpenApplyAtOnce) {
  comm.Open();
  comm.setBaudRate(br57600);
  const termios after = slaveSettings(pty);
  EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B57600));
  // A rate without a standard code goes through BOTHER.
  comm.setBaudRate(br14400);
  PortTermios t;
  // readPortTermios gives the speed as a plain number; that is how a rate set through BOTHER can
  // be read back.
  ASSERT_EQ(readPortTermios(pty.master(), t), 0);
  EXPECT_EQ(t.speed, 14400u);
  comm.setBaudRate(br256000);
  ASSERT_EQ(readPortTermios(pty.master(), t), 0);
  EXPECT_EQ(t.speed, 256000u);
  comm.setEventChars({0x11, 0x12, 0, 0, 0});
  // The second event char sets VSTOP.
  EXPECT_EQ(slaveSettings(pty).c_cc[VSTOP], 0x12);
  comm.setStopBits(sb20);
  EXPECT_TRUE(slaveSettings(pty).c_cflag & CSTOPB);
}

TEST_F(CommOnPty, SettingsTheLineCannotDoAreRefused) {
  comm.Open();
  // 4 data bits exist on no Linux UART.
  EXPECT_EQ(errorText([&] { comm.setDataBits(da4); }), "Error updating DataControlBlock (Error: 22)");
  EXPECT_EQ(comm.DataBits(), da4);
  comm.setDataBits(da8);
  // A pty always runs 8N1: asking for parity is refused after reading the settings back.
  EXPECT_EQ(errorText([&] { comm.setParity(paEven); }), "Error updating DataControlBlock (Error: 22)");
  // The read-back showed no parity, so the setter threw rather than report success.
  EXPECT_EQ(slaveSettings(pty).c_cflag & PARENB, 0u);
  comm.setParity(paNone);
  // Refused at open: the port stays closed.
  comm.Close();
  comm.setDataBits(da4);
  // Unlike a device that cannot be opened, refused settings make Open throw, and the port stays
  // closed.
  EXPECT_EQ(errorText([&] { comm.Open(); }), "Error updating DataControlBlock (Error: 22)");
  EXPECT_FALSE(comm.Enabled());
  comm.setDataBits(da8);
  comm.Open();
  EXPECT_TRUE(comm.Enabled());
}

TEST_F(CommOnPty, DtrFlowControlIsInertAndLaterSettingsStillApply) {
  comm.Open();
  comm.setFlowControl(fcSoftware);
  // fcDTR is accepted and stored but leaves termios alone, so IXON from fcSoftware remains. A
  // later rate change and a reopen must still succeed.
  EXPECT_EQ(errorText([&] { comm.setFlowControl(fcDTR); }), "no error");
  EXPECT_EQ(comm.FlowControl(), fcDTR);
  EXPECT_TRUE(slaveSettings(pty).c_iflag & IXON) << "the line keeps the flow control it had";
  EXPECT_EQ(errorText([&] { comm.setBaudRate(br57600); }), "no error");
  const termios after = slaveSettings(pty);
  EXPECT_EQ(cfgetospeed(&after), static_cast<speed_t>(B57600));
  comm.Close();
  EXPECT_EQ(errorText([&] { comm.Open(); }), "no error");
  EXPECT_TRUE(comm.Enabled());
}

TEST_F(CommOnPty, DeviceNameAndBufferSizesIgnoredWhileOpen) {
  comm.Open();
  comm.setDeviceName("/dev/ttyS99");
  comm.setReadBufSize(1);
  comm.setMonitorEvents(evRxChar);
  EXPECT_EQ(comm.DeviceName(), pty.slaveName());
  // The values the port was opened with stay in force: 4096 and kAllCommEvents. Only after Close
  // does setDeviceName take effect.
  EXPECT_EQ(comm.ReadBufSize(), 4096);
  EXPECT_EQ(comm.MonitorEvents(), kAllCommEvents);
  comm.Close();
  comm.setDeviceName("/dev/ttyS99");
  EXPECT_EQ(comm.DeviceName(), "/dev/ttyS99");
}

TEST_F(CommOnPty, CloseFromInsideTheReceiveHandler) {
  int rx = 0;
  int stat = 0;
  comm.OnRxChar = [&](TComm& sender, int) {
    ++rx;
    // Close inside the receive handler must stop the rest of that event: no OnComStatEvent
    // follows.
    sender.Close();
  };
  comm.OnComStatEvent = [&](TComm&, uint32_t, uint32_t, int, int) { ++stat; };
  comm.Open();
  pty.send("hello");
  ASSERT_TRUE(waitUntil([&] { return rx == 1; }));
  spinEvents(10);
  EXPECT_FALSE(comm.Enabled());
  EXPECT_EQ(rx, 1);
  EXPECT_EQ(stat, 0);  // no handler after Close
  // Reopening works and delivers again.
  comm.OnRxChar = [&](TComm& sender, int n) {
    rx += n;
    char buf[16];
    sender.Read(buf, n);
  };
  comm.Open();
  ASSERT_TRUE(comm.Enabled());
  pty.send("xy");
  // The new handler reads the 2 bytes, so rx goes from 1 to 3.
  EXPECT_TRUE(waitUntil([&] { return rx == 3; }));
}

TEST_F(CommOnPty, HangUpIsReportedOnceAndCloseDoesNotHang) {
  int hangups = 0;
  int rx = 0;
  comm.OnHangUp = [&](TComm&) { ++hangups; };
  comm.OnRxChar = [&](TComm&, int) { ++rx; };
  comm.Open();
  pty.closeSlave();
  // Once both pty ends are gone the port sees a hangup.
  pty.closeMaster();  // the unit's side is gone, as when a USB adapter is pulled
  ASSERT_TRUE(waitUntil([&] { return hangups == 1; }));
  spinEvents(20);
  comm.PollTick();
  // Further spins and a tick must not report the hangup again or deliver bytes.
  EXPECT_EQ(hangups, 1);
  EXPECT_EQ(rx, 0);
  // A hangup does not close the port. Read gives at most 0, Write gives 0, and Close still returns
  // promptly.
  EXPECT_TRUE(comm.Enabled());
  char buf[4];
  EXPECT_LE(comm.Read(buf, 4), 0);
  EXPECT_EQ(comm.Write("ab", 2), 0);
  comm.Close();
  EXPECT_FALSE(comm.Enabled());
}

TEST_F(CommOnPty, CloseFromInsideTheHangUpHandler) {
  bool closed = false;
  comm.OnHangUp = [&](TComm& sender) {
    sender.Close();
    closed = true;
  };
  comm.Open();
  pty.closeSlave();
  pty.closeMaster();
  // Close inside the hang-up handler must neither hang nor crash, and it leaves the port disabled.
  ASSERT_TRUE(waitUntil([&] { return closed; }));
  spinEvents(10);
  EXPECT_FALSE(comm.Enabled());
}

TEST_F(CommOnPty, PurgeInDiscardsWaitingBytes) {
  comm.Open();
  pty.send("0123456789");
  ASSERT_TRUE(waitUntil([&] { return comm.InQueCount() == 10; }));
  comm.PurgeIn();
  EXPECT_EQ(comm.InQueCount(), 0);
  char c;
  // A zero-length Read on an open port returns 0, not -1.
  EXPECT_EQ(comm.Read(&c, 0), 0);
}

TEST_F(CommOnPty, ModemLinesThroughTheSeam) {
  comm.Open();
  comm.SetDTRState(true);
  comm.SetRTSState(true);
  comm.SetDTRState(false);
  // Each setter reaches the seam once, in call order.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"DTR on", "RTS on", "DTR off"}));
  fake.lines = kModemCts | kModemCd;
  // With lines CTS|CD, indices 1 and 4 answer true and 2, 3 and 5 false.
  EXPECT_TRUE(comm.GetModemState(1));
  EXPECT_FALSE(comm.GetModemState(2));
  EXPECT_FALSE(comm.GetModemState(3));
  EXPECT_TRUE(comm.GetModemState(4));
  EXPECT_FALSE(comm.GetModemState(5));
  fake.fail = EIO;
  // A failed seam call throws, and the message carries the errno. GetModemState does not throw; it
  // answers false.
  EXPECT_EQ(errorText([&] { comm.SetRTSState(false); }), "EscapeCommFunction failure (Error: 5)");
  EXPECT_FALSE(comm.GetModemState(1));
}

TEST_F(CommOnPty, BreakOffClearsBreakAndEmptiesBothQueues) {
  comm.Open();
  pty.send("pending");
  ASSERT_TRUE(waitUntil([&] { return comm.InQueCount() == 7; }));
  comm.SetBREAKState(true);
  comm.SetBREAKState(false);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"break on", "break off"}));
  // Break off discards the 7 pending input bytes and the output queue as well.
  EXPECT_EQ(comm.InQueCount(), 0);
  EXPECT_EQ(comm.OutQueCount(), 0);
}

TEST_F(CommOnPty, RealPtyHasNoModemLines) {
  // Without the seam the pty driver itself answers: it has no modem lines.
  TComm real;
  real.setDeviceName(pty.slaveName());
  real.Open();
  ASSERT_TRUE(real.Enabled());
  // Without a fake the pty driver answers DTR with ENOTTY, which appears in the message.
  // SetXONState does not go through the modem-line call and does not throw.
  EXPECT_EQ(errorText([&] { real.SetDTRState(true); }),
            "EscapeCommFunction failure (Error: " + std::to_string(ENOTTY) + ")");
  EXPECT_FALSE(real.GetModemState(1));
  EXPECT_NO_THROW(real.SetXONState(true));
}

TEST_F(CommOnPty, LineEventsComeInTheirOrder) {
  std::vector<std::string> order;
  auto note = [&](const char* name) { return [&order, name](TComm&) { order.push_back(name); }; };
  comm.OnBreak = note("break");
  comm.OnCts = note("cts");
  comm.OnDsr = note("dsr");
  comm.OnRing = note("ring");
  comm.OnRlsd = note("rlsd");
  comm.OnRxFlag = note("rxflag");
  comm.OnTxEmpty = note("txempty");
  comm.OnError = [&](TComm&, uint32_t errors) { order.push_back("error " + std::to_string(errors)); };
  comm.OnRxChar = [&](TComm&, int n) { order.push_back("rx " + std::to_string(n)); };
  comm.OnComStatEvent = [&](TComm&, uint32_t events, uint32_t errors, int in, int) {
    order.push_back("stat " + std::to_string(events) + " " + std::to_string(errors) + " " + std::to_string(in));
  };
  comm.Open();
  // Modem lines and error counters changed since the last tick.
  fake.lines = kModemCts | kModemDsr | kModemRi | kModemCd;
  fake.counts.brk = 1;
  fake.counts.frame = 2;
  // One tick compares the lines and counters with the previous tick. It fires each changed line's
  // handler and the error report in a fixed order, then one OnComStatEvent with the combined event
  // and error masks.
  comm.PollTick();
  EXPECT_EQ(order, (std::vector<std::string>{"break", "cts", "dsr", "error 24", "ring", "rlsd", "stat 504 24 0"}));
  // Nothing changed: no event.
  order.clear();
  // Nothing changed since the last tick, so no handler runs, not even OnComStatEvent.
  comm.PollTick();
  EXPECT_TRUE(order.empty());
  // All nine at once, with bytes waiting.
  comm.OnRxChar = [&](TComm&, int n) { order.push_back("rx " + std::to_string(n)); };
  pty.send("xy");
  ASSERT_TRUE(waitUntil([&] { return !order.empty(); }));
  order.clear();
  // Forcing all events runs every handler in the same fixed order. rx 2 reports the waiting "xy",
  // and errors are 0 because the counters did not move.
  comm.DoEvents(kAllCommEvents);
  EXPECT_EQ(order, (std::vector<std::string>{"break", "cts", "dsr", "error 0", "ring", "rlsd", "rx 2", "rxflag",
                                             "txempty", "stat 511 0 2"}));
}

TEST_F(CommOnPty, OnlyMonitoredEventsAreReported) {
  int cts = 0;
  comm.OnCts = [&](TComm&) { ++cts; };
  // Set before Open, so only evRxChar is watched. A CTS change reaches OnCts neither through a
  // tick nor through DoEvents.
  comm.setMonitorEvents(evRxChar);
  comm.Open();
  fake.lines = kModemCts;
  comm.PollTick();
  comm.DoEvents(evCts);
  EXPECT_EQ(cts, 0);
}

TEST_F(CommOnPty, HandlerClosingThePortStopsTheRemainingHandlers) {
  std::vector<std::string> order;
  comm.OnCts = [&](TComm& sender) {
    order.push_back("cts");
    sender.Close();
  };
  comm.OnDsr = [&](TComm&) { order.push_back("dsr"); };
  comm.OnComStatEvent = [&](TComm&, uint32_t, uint32_t, int, int) { order.push_back("stat"); };
  comm.Open();
  // Closing inside OnCts ends the DoEvents pass: neither OnDsr nor OnComStatEvent runs.
  comm.DoEvents(evCts | evDsr);
  EXPECT_EQ(order, std::vector<std::string>{"cts"});
}

TEST_F(CommOnPty, ReadClearsTheLineErrorState) {
  uint32_t seen = 0xFFFF;
  comm.OnComStatEvent = [&](TComm&, uint32_t, uint32_t errors, int, int) { seen = errors; };
  comm.Open();
  fake.counts.overrun = 3;
  fake.counts.parity = 1;
  char c;
  // Even a zero-length Read takes up the counters as they stand, so the overrun and parity counts
  // set before it produce no error afterwards.
  comm.Read(&c, 0);
  comm.DoEvents(evError);
  EXPECT_EQ(seen, 0u);
  fake.counts.bufOverrun = 1;
  comm.DoEvents(evError);
  // Only the bufOverrun count that rose after the Read is reported, as ceRxOver.
  EXPECT_EQ(seen, static_cast<uint32_t>(ceRxOver));
}

TEST(CommSettings, LineSettingsToTerminalRecord) {
  struct Row {
    TDataBits data;
    TParity parity;
    TStopBits stop;
    int error;
    uint32_t cflag;  // CSIZE | PARENB | PARODD | CMSPAR | CSTOPB
  };
  const std::vector<Row> rows = {
      {da8, paNone, sb10, 0, CS8},
      {da7, paEven, sb10, 0, CS7 | PARENB},
      {da7, paOdd, sb20, 0, CS7 | PARENB | PARODD | CSTOPB},
      {da8, paMark, sb10, 0, CS8 | PARENB | CMSPAR | PARODD},
      {da8, paSpace, sb10, 0, CS8 | PARENB | CMSPAR},
      {da6, paNone, sb10, 0, CS6},
      {da5, paNone, sb15, 0, CS5 | CSTOPB},  // the UART's 1.5 stop bits
      {da5, paNone, sb20, EINVAL, 0},
      {da8, paNone, sb15, EINVAL, 0},
      {da4, paNone, sb10, EINVAL, 0},
  };
  // Each row starts from stale bits (CS7, parity, two stop bits, HUPCL). The conversion must clear
  // every bit it decides and keep HUPCL. Mark is CMSPAR|PARODD and space is CMSPAR alone. 1.5 stop
  // bits are accepted only with 5 data bits, as CSTOPB.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.data) + " " + std::to_string(r.parity) + " " + std::to_string(r.stop));
    CommLineSettings s;
    s.dataBits = r.data;
    s.parity = r.parity;
    s.stopBits = r.stop;
    PortTermios t;
    t.cflag = CS7 | PARENB | CSTOPB | HUPCL;  // left by a previous program
    ASSERT_EQ(applyLineSettings(s, t), r.error);
    if (r.error) continue;
    EXPECT_EQ(t.cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB), r.cflag);
    EXPECT_TRUE(t.cflag & HUPCL);  // what the settings do not decide stays
  }
}

TEST(CommSettings, OptionsFlowControlAndRates) {
  struct Row {
    TCommOptions options;
    TFlowControl flow;
    uint8_t errorChar;
    int error;
  };
  // An error char of 0 is accepted with coErrorChar, a nonzero one is EINVAL. DSR sensitivity and
  // null stripping are refused outright, and fcDTR with no options is accepted.
  for (const Row& r :
       {Row{coParityCheck, fcNone, 0, 0}, Row{coIgnoreXOff, fcNone, 0, 0}, Row{coErrorChar, fcNone, 0, 0},
        Row{coErrorChar, fcNone, '?', EINVAL}, Row{coDsrSensitivity, fcNone, 0, EINVAL},
        Row{coNullStrip, fcNone, 0, EINVAL}, Row{0, fcDTR, 0, 0}}) {
    CommLineSettings s;
    s.options = r.options;
    s.flowControl = r.flow;
    s.eventChars.ErrorChar = r.errorChar;
    PortTermios t;
    EXPECT_EQ(applyLineSettings(s, t), r.error) << int(r.options) << " " << r.flow;
  }
  CommLineSettings s;
  PortTermios t;
  t.cflag = CRTSCTS;
  t.iflag = IXON | IXOFF;
  // fcDefault and fcDTR leave both hardware and software flow bits as they are.
  for (TFlowControl inert : {fcDefault, fcDTR}) {  // left as the driver has it
    s.flowControl = inert;
    ASSERT_EQ(applyLineSettings(s, t), 0);
    EXPECT_TRUE(t.cflag & CRTSCTS) << inert;
    EXPECT_TRUE(t.iflag & IXON) << inert;
  }
  // fcNone clears CRTSCTS, IXON and IXOFF, and coParityCheck adds INPCK. fcCTS then sets CRTSCTS,
  // and fcSoftware sets both IX bits and clears CRTSCTS.
  s.flowControl = fcNone;
  s.options = coParityCheck;
  ASSERT_EQ(applyLineSettings(s, t), 0);
  EXPECT_FALSE(t.cflag & CRTSCTS);
  EXPECT_FALSE(t.iflag & (IXON | IXOFF));
  EXPECT_TRUE(t.iflag & INPCK);
  s.flowControl = fcCTS;
  ASSERT_EQ(applyLineSettings(s, t), 0);
  EXPECT_TRUE(t.cflag & CRTSCTS);
  s.flowControl = fcSoftware;
  ASSERT_EQ(applyLineSettings(s, t), 0);
  EXPECT_EQ(t.iflag & (IXON | IXOFF), static_cast<uint32_t>(IXON | IXOFF));
  EXPECT_FALSE(t.cflag & CRTSCTS);

  const uint32_t rates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                            19200, 38400, 56000, 57600, 115200, 128000, 256000};
  // rates is indexed by the enum value, so br110 must be 0 and the values must run one apart up to
  // br256000, giving 15 entries.
  for (int i = br110; i <= br256000; ++i) EXPECT_EQ(baudRateValue(TBaudRate(i)), rates[i]);
}

TEST(CommSettings, ReadBackMustMatch) {
  PortTermios wanted;
  wanted.cflag = CS7 | PARENB;
  wanted.speed = 128000;
  PortTermios back = wanted;
  back.speed = 127000;  // an adapter's nearest rate
  // 127000 against 128000 (under 1% off) counts as taken, 115200 (10% off) does not. Any cflag
  // difference means the settings were not taken.
  EXPECT_TRUE(lineSettingsTaken(wanted, back));
  back.speed = 115200;
  EXPECT_FALSE(lineSettingsTaken(wanted, back));
  back = wanted;
  back.cflag = CS8;  // a pty forces 8N1
  EXPECT_FALSE(lineSettingsTaken(wanted, back));
}

TEST(CommSettings, WriteTimeoutPerByte) {
  TComm c;
  c.setBaudRate(br115200);
  // Computed from the stored rate alone; the port is never opened here.
  EXPECT_EQ(c.writeTimeoutPerByteMs(), 1600);
  c.setBaudRate(br110);
  EXPECT_EQ(c.writeTimeoutPerByteMs(), 19200);
  c.setBaudRate(br9600);
  EXPECT_EQ(c.writeTimeoutPerByteMs(), 3200);
}

}  // namespace
}  // namespace vistrel
