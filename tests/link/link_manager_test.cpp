// The link manager: the connect procedure for every kind of port box text and the supervision
// tick driven tick by tick against a fake unit (pty, fake adapter).
#include "link/link_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/demo_mode.h"
#include "support/link_fixture.h"
#include "support/pty_pair.h"
#include "support/tcp_client.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::Link;
using test::PtyPair;
using test::pump;
using test::TcpClient;
using test::unitFrame;
using test::waitUntil;

// --- Supervision ---------------------------------------------------------------------------------

TEST_F(Link, ComSilentUnitIsPolledAfterTheNinthTickAndThenEvery15) {
  PtyPair unit;
  ASSERT_TRUE(unit.ok());
  connectTo(unit.slaveName());
  ASSERT_EQ(link->transport(), LinkTransport::ComPort);
  // The pty pair plays the unit: the link opens the slave name and the test reads and writes the
  // master end. A serial link starts with a poll countdown of 8, and runTicks returns the tick
  // numbers on which a poll went out.
  EXPECT_EQ(link->PollCountdown(), 8);
  EXPECT_TRUE(link->LinkAlive());

  EXPECT_TRUE(runTicks(8).empty());
  // The receive call waits up to 50 ms for one byte, so an empty result means the eight ticks
  // wrote nothing at all to the unit.
  EXPECT_TRUE(unit.receive(1, 50).empty()) << "nothing is sent before the ninth tick";
  EXPECT_EQ(runTicks(1), std::vector<int>{9});
  EXPECT_FALSE(link->LinkAlive()) << "the first poll marks the link not alive until the unit answers";
  // A poll is a 47-byte frame. The test pins only its first byte, the kind letters at offsets 6
  // and 7, and the flag byte at offset 44.
  const std::vector<uint8_t> poll = unit.receive(47);
  ASSERT_EQ(poll.size(), 47u);
  EXPECT_EQ(poll[0], 0x04);
  EXPECT_EQ(poll[6], 'S');
  EXPECT_EQ(poll[7], 'N');
  EXPECT_EQ(poll[44], 0) << "no remote flags on a serial link";

  // The countdown runs from 24 down to 10: 14 silent ticks between polls.
  EXPECT_EQ(runTicks(61), (std::vector<int>{25, 40, 55, 70}));
  // The unit never answered any of the five polls, so the link stays not alive and Label17 shows
  // the no-connection text.
  EXPECT_FALSE(link->LinkAlive());
  EXPECT_TRUE(c("Label17").visible);
  EXPECT_EQ(c("Label17").text, "Brak polaczenia !!!");
}

// A unit that talks on every tick: once polled (it answers, then keeps sending), or from the start
// on its own (status frames carrying the latest poll's identifier, 0 before any poll). Either way
// it is polled every 26 ticks after the first poll on the ninth, and identified.
TEST_F(Link, ComUnitTalkingOnEveryTickIsPolledEvery26Ticks) {
  // The two cases differ only in when the unit starts sending on its own; answering polls is the
  // same in both.
  struct Case {
    const char* name;
    bool fromTheStart;
  };
  // A fresh link first: its poll identifier is still 0, as the unsolicited frames carry.
  for (const Case& k : {Case{"unsolicited from the start", true}, Case{"after the first poll", false}}) {
    SCOPED_TRACE(k.name);
    PtyPair unit;
    // The tick counter is reset so that the expected tick numbers count from this connect in each
    // round of the loop.
    tick = 0;
    connectTo(unit.slaveName());
    // A snapshot of pollsSent lets talk tell, on each call, whether a new poll has gone out since
    // it last answered.
    uint32_t polls = link->pollsSent();
    auto talk = [&](int) {
      // The identifier is read before a pending poll is answered, so each status frame carries the
      // identifier current at the start of the tick.
      const uint16_t id = link->builder().StatusPollId();
      // A new poll is first read off the master end as its 47 bytes and answered, and then the
      // count is taken again so the same poll is not answered twice.
      if (link->pollsSent() != polls) {
        ASSERT_EQ(unit.receive(47).size(), 47u);
        ASSERT_TRUE(unit.send(answer()));
        polls = link->pollsSent();
      }
      // In the after-the-first-poll case the unit stays silent until tick 9, when the first poll
      // leaves.
      if (tick < 9 && !k.fromTheStart) return;
      ASSERT_TRUE(unit.send(unitFrame('S', ' ', id, test::statusPayload(84, 'S'))));
      // Waiting until the link has counted the frame ensures the next tick sees FramesSinceTick
      // above 0. Without this wait the frame could still be unread and the tick would count as
      // silent.
      ASSERT_TRUE(waitUntil([&] { return link->LinkAlive() && link->FramesSinceTick() > 0; }));
    };
    // Calling talk before ticking lets the unsolicited case speak before tick 1. In the other case
    // it returns at once because tick is 0.
    talk(0);
    // With a frame on every tick, polls fall 26 ticks apart: 9, 35, 61.
    EXPECT_EQ(runTicks(70, talk), (std::vector<int>{9, 35, 61}));
    EXPECT_TRUE(link->LinkAlive());
    EXPECT_EQ(link->windowBoard().get("Label120").text, "RE-600");
    EXPECT_FALSE(c("Label17").visible);
    // Label120 is cleared after release so that the second case must identify the unit again
    // rather than pass on the first case's text.
    release();
    link->windowBoard().setText(link->windowBoard().handle("Label120"), "");
  }
}

TEST_F(Link, UsbAdapterFirstPollOnThe36thTick) {
  test::FakeAdapterDevice& adapter = usb.add("KORVEL GPS");
  connectTo("KORVEL GPS");
  ASSERT_EQ(link->transport(), LinkTransport::UsbDirect);
  // An adapter link starts its countdown at 45, and the first poll comes on tick 36 after 35 quiet
  // ticks; the test pins both numbers.
  EXPECT_EQ(link->PollCountdown(), 45);
  EXPECT_EQ(runTicks(35), std::vector<int>{});
  EXPECT_TRUE(adapter.written.empty());
  EXPECT_EQ(runTicks(1), std::vector<int>{36});
  // The whole 47-byte poll reaches the adapter's written buffer in one tick.
  EXPECT_EQ(adapter.written.size(), 47u);
  EXPECT_TRUE(link->LinkAlive()) << "the first poll on an adapter leaves the link marked alive";

  // The unit answers: the read loop feeds the frame in, and the link stays alive poll after poll.
  for (int round = 0; round < 3; ++round) {
    // Each round puts one answer into the fake adapter's receive buffer and runs one read tick by
    // hand. That tick must drain the buffer and count exactly one frame.
    const Bytes frame = answer();
    adapter.rx.insert(adapter.rx.end(), frame.begin(), frame.end());
    link->UsbReadTick();
    EXPECT_TRUE(adapter.rx.empty());
    EXPECT_EQ(link->FramesSinceTick(), 1u);
    // After an answer the next poll follows within 15 ticks, and the link stays alive.
    EXPECT_EQ(runTicks(15).size(), 1u);
    EXPECT_TRUE(link->LinkAlive());
  }
}

TEST_F(Link, UsbUnitThatFallsSilentIsShownLostAtTheNextPoll) {
  usb.add("KORVEL GPS");
  connectTo("KORVEL GPS");
  EXPECT_EQ(runTicks(36), std::vector<int>{36});
  EXPECT_TRUE(link->LinkAlive());
  // No answer to the poll of tick 36: when the next one goes out the unit counts as gone.
  EXPECT_EQ(runTicks(15), std::vector<int>{51});
  EXPECT_FALSE(link->LinkAlive());
  // One more tick, and Label17 is visible.
  runTicks(1);
  EXPECT_TRUE(c("Label17").visible);
}

TEST_F(Link, UsbReadLoopFeedsEveryWaitingByte) {
  test::FakeAdapterDevice& adapter = usb.add("KORVEL GPS");
  connectTo("KORVEL GPS");
  // Connecting to an adapter starts the read timer; here UsbReadTick is called directly instead of
  // waiting for it.
  EXPECT_TRUE(link->usbReadTimerActive());
  const std::string text = "GPS fix OK\rsecond line\r";
  adapter.rx.insert(adapter.rx.end(), text.begin(), text.end());
  link->UsbReadTick();
  const auto& lines = link->consoles().texts().lines();
  // The console may already hold lines from connecting, so only the last two are checked. Each
  // '\r' ends a line and is not kept.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "GPS fix OK");
  EXPECT_EQ(lines.back(), "second line");
}

TEST_F(Link, SilenceBudgetRunningOutEndsTheTick) {
  PtyPair unit;
  connectTo(unit.slaveName());
  // setLinkState takes alive, frames since tick, countdown and silence budget. With a budget of 0
  // the tick clears LinkAlive and returns before counting down, so the countdown and the frame
  // count stay as set.
  link->setLinkState(true, 3, 17, 0);
  EXPECT_TRUE(runTicks(1).empty());
  EXPECT_FALSE(link->LinkAlive());
  EXPECT_EQ(link->PollCountdown(), 17) << "the tick ended before the countdown";
  EXPECT_EQ(link->FramesSinceTick(), 3u);
  // The next tick does count down, from 17 to 16.
  runTicks(1);
  EXPECT_EQ(link->PollCountdown(), 16);

  // With a budget of 5 and one frame, the tick keeps the link alive, sets the budget to 25, zeroes
  // the frame count and counts down once, from 17 to 16.
  link->setLinkState(true, 1, 17, 5);
  runTicks(1);
  EXPECT_TRUE(link->LinkAlive());
  EXPECT_EQ(link->SilenceBudget(), 25);
  EXPECT_EQ(link->FramesSinceTick(), 0u);
  EXPECT_EQ(link->PollCountdown(), 16);
}

TEST_F(Link, CommandsShortenTheNextPoll) {
  struct Case {
    uint8_t countdown, cap, expected;
  };
  // ShortenPoll keeps the smaller of countdown and cap. For example, 20 with cap 5 gives 5, 3
  // stays 3, and 0 stays 0.
  for (const Case& k :
       {Case{20, 5, 5}, Case{3, 5, 3}, Case{100, 5, 5}, Case{5, 5, 5}, Case{20, 10, 10}, Case{0, 5, 0}}) {
    link->setLinkState(false, 0, k.countdown, 0);
    link->ShortenPoll(k.cap);
    EXPECT_EQ(link->PollCountdown(), k.expected) << int(k.countdown) << " cap " << int(k.cap);
  }
  // After a configuration command the countdown is 4, whatever it was before.
  link->SetPollAfterConfigCommand();
  EXPECT_EQ(link->PollCountdown(), 4);
}

TEST_F(Link, CommandFramesGoOutWhole) {
  PtyPair unit;
  connectTo(unit.slaveName());
  link->SendDeviceCommand("GPS:");
  EXPECT_TRUE(unit.receive(1, 50).empty()) << "a text of 4 characters sends nothing";
  // A 9-character text makes a frame of 46 + 9 = 55 bytes. The text sits at offsets 44 to 52, and
  // the kind letter 'X' is at offset 6.
  link->SendDeviceCommand("GPS:TESTZ");
  const std::vector<uint8_t> frame = unit.receive(55);
  ASSERT_EQ(frame.size(), 9u + 46);
  EXPECT_EQ(std::string(frame.begin() + 44, frame.begin() + 53), "GPS:TESTZ");
  EXPECT_EQ(frame[6], 'X');
}

// --- Connect procedure ---------------------------------------------------------------------------

TEST_F(Link, RejectedTcpPortShowsThePortError) {
  // The texts are a non-digit string, a number above the TCP port range, and zero. Each must give
  // exactly one error box and leave everything unconnected.
  for (const char* text : {"30x9", "99999", "0"}) {
    // Requests are cleared each round so the count checks one box per text.
    messages.requests.clear();
    connectTo(text);
    ASSERT_EQ(messages.requests.size(), 1u) << text;
    EXPECT_EQ(messages.requests[0].text, "Błąd portu COM!");
    EXPECT_EQ(messages.requests[0].caption, "Bład!!!");
    EXPECT_EQ(messages.requests[0].icon, MessageIcon::Error);
    EXPECT_FALSE(c("SpeedButton4").checked);
    EXPECT_EQ(c("SpeedButton4").text, "Połacz");
    EXPECT_TRUE(c("ComboBox2").enabled);
    EXPECT_FALSE(link->tcpServer().isListening());
    EXPECT_EQ(link->transport(), LinkTransport::None);
  }
}

TEST_F(Link, APtyOpensTheSerialPort) {
  PtyPair unit;
  // Checking UsbPowerButton before connecting changes the connect button text, and makes the
  // connect raise DTR.
  link->board().setChecked(link->board().handle("UsbPowerButton"), true);
  EXPECT_EQ(c("SpeedButton4").text, "Połacz (F1)");
  connectTo(unit.slaveName());
  EXPECT_TRUE(link->Comm1().Enabled());
  EXPECT_EQ(link->Comm1().DeviceName(), unit.slaveName());
  EXPECT_EQ(c("SpeedButton4").text, "Port otwarty");
  EXPECT_TRUE(c("SpeedButton4").checked);
  EXPECT_FALSE(c("ComboBox2").enabled);
  EXPECT_FALSE(c("CheckBox1").enabled);
  EXPECT_FALSE(c("DirectoryEdit1").enabled);
  EXPECT_TRUE(c("UsbPowerButton").enabled);
  EXPECT_TRUE(line.dtr());
  EXPECT_TRUE(line.rts());
  EXPECT_TRUE(messages.requests.empty());

  // Unchecking the button and clicking it drops DTR on the open port.
  link->board().setChecked(link->board().handle("UsbPowerButton"), false);
  link->UsbPowerButtonClick();
  EXPECT_FALSE(line.dtr());

  // The unit's text lines reach the text console.
  ASSERT_TRUE(unit.send("Unit ready\r"));
  // The unit's bytes arrive asynchronously, so the test waits until the text console has a line.
  ASSERT_TRUE(waitUntil([&] { return link->consoles().texts().lineCount() > 0; }));
  EXPECT_EQ(link->consoles().texts().lines().back(), "Unit ready");

  // Release undoes every change the connect made, and also clears LinkAlive.
  release();
  EXPECT_FALSE(link->Comm1().Enabled());
  EXPECT_EQ(c("SpeedButton4").text, "Połacz");
  EXPECT_FALSE(c("UsbPowerButton").enabled);
  EXPECT_TRUE(c("ComboBox2").enabled);
  EXPECT_TRUE(c("CheckBox1").enabled);
  EXPECT_FALSE(link->LinkAlive());
}

TEST_F(Link, ANameThatFailsIsRetriedOnceUnderDev) {
  PtyPair unit;
  // Pty slave names begin with "/dev/"; the next line strips those five characters.
  ASSERT_EQ(unit.slaveName().rfind("/dev/", 0), 0u);
  // The bare name does not open as given. It is retried with "/dev/" in front, and that opens the
  // pty.
  connectTo(unit.slaveName().substr(5));  // "pts/N"
  EXPECT_TRUE(link->Comm1().Enabled());
  EXPECT_EQ(link->Comm1().DeviceName(), unit.slaveName());
  release();

  // The device name ends as the "/dev/" form, showing the retry was made even though neither name
  // opens.
  connectTo("ttyVISTRELNONE");
  EXPECT_EQ(link->Comm1().DeviceName(), "/dev/ttyVISTRELNONE");
  EXPECT_FALSE(c("SpeedButton4").checked);
  EXPECT_TRUE(messages.requests.empty()) << "a port that does not open releases the button without a message";

  connectTo("/nonexistent/ttyVISTREL");
  EXPECT_EQ(link->Comm1().DeviceName(), "/nonexistent/ttyVISTREL") << "a name beginning with '/' is not retried";
  EXPECT_FALSE(c("SpeedButton4").checked);
  EXPECT_EQ(link->transport(), LinkTransport::None);
}

TEST_F(Link, AModemLineErrorWhileConnectingShowsThePortError) {
  PtyPair unit;
  // line.fail makes the fake modem-line calls fail with that error number. EIO is treated as a
  // port error: an error box, and the port is closed again.
  line.fail = EIO;
  connectTo(unit.slaveName());
  ASSERT_EQ(messages.requests.size(), 1u);
  EXPECT_EQ(messages.requests[0].text, "Błąd portu COM!");
  EXPECT_FALSE(link->Comm1().Enabled());
  EXPECT_FALSE(c("SpeedButton4").checked);

  // A device without modem lines at all (a pseudo-terminal, a virtual port) is served anyway.
  messages.requests.clear();
  // ENOTTY, which a device without modem lines returns, is tolerated: the port opens and no box
  // appears.
  line.fail = ENOTTY;
  connectTo(unit.slaveName());
  EXPECT_TRUE(messages.requests.empty());
  EXPECT_TRUE(link->Comm1().Enabled());
}

TEST_F(Link, TicksTrimTheConsolesAndTellTheWindowsTheLinkIsDown) {
  PtyPair unit;
  int redLamps = 0;
  link->linkNotAliveHooks.push_back([&] { ++redLamps; });
  // Adding 6001 lines leaves 5801, so the console cut 200 lines as soon as it reached the 6001st.
  for (int i = 0; i < 6001; ++i) link->consoles().system().append("line");
  EXPECT_EQ(link->consoles().system().lineCount(), 5801u) << "the 6001st line made room at once";
  connectTo(unit.slaveName());
  runTicks(52);
  EXPECT_EQ(link->consoles().system().lineCount(), 5801u) << "the trimming tick finds nothing to cut";
  // The first poll is on tick 9. The hook runs on each of ticks 10 to 52, which makes 43 calls.
  EXPECT_EQ(redLamps, 52 - 9) << "from the tick after the first poll, which the unit did not answer";
}

// Each failure keeps its cause: the fixed box where the product shows one, and the reason (the
// system's words for the error number, the TCP server's error, the adapter's status) as a line
// of the system console.
TEST_F(Link, FailuresKeepTheirCauseInTheSystemConsole) {
  PtyPair unit;
  // A server bound to a free port makes that port number taken, so the link's listener fails to
  // bind it.
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
  const std::string takenPort = std::to_string(taken.serverPort());
  struct Case {
    std::string name;
    std::function<void()> act;
    bool box;
    // Each wanted text must be the start of some console line; the comparison is find == 0.
    std::vector<std::string> lines;  // each must appear in a system console line
  };
  const std::vector<Case> cases = {
      {"port in use",
       [&] { connectTo(takenPort); },
       true,
       {"Serwer TCP " + takenPort + ": The bound address is already in use"}},
      {"not a port", [&] { connectTo("30x9"); }, true, {"Serwer TCP 30x9: not a TCP port: 30x9"}},
      {"modem line error",
       [&] {
         line.fail = EIO;
         connectTo(unit.slaveName());
       },
       true,
       {"Port " + unit.slaveName() + ": EscapeCommFunction failure (Error: 5) - Input/output error"}},
      {"missing device",
       [&] { connectTo("/nonexistent/ttyVISTREL"); },
       false,
       {"Port /nonexistent/ttyVISTREL: No such file or directory"}},
      {"retried name",
       [&] { connectTo("ttyVISTRELNONE"); },
       false,
       {"Port ttyVISTRELNONE: No such file or directory", "Port /dev/ttyVISTRELNONE: No such file or directory"}},
      {"adapter that does not open",
       [&] {
         usb.add("KORVEL GPS").openFails = true;
         connectTo("KORVEL GPS");
       },
       false,
       {"Adapter KORVEL GPS: open, status 3 (device not opened)"}},
      {"adapter settings refused",
       [&] {
         // The failing status applies to every setting call, so all four settings are reported.
         usb.add("KORVEL GPS").settingStatus = kUsbIoError;
         connectTo("KORVEL GPS");
       },
       false,
       {"Adapter KORVEL GPS: baud rate, status 4 (I/O error)", "Adapter KORVEL GPS: flow control, status 4 (I/O error)",
        "Adapter KORVEL GPS: RTS, status 4 (I/O error)", "Adapter KORVEL GPS: DTR, status 4 (I/O error)"}},
      {"adapter write error",
       [&] {
         test::FakeAdapterDevice& a = usb.add("KORVEL GPS");
         connectTo("KORVEL GPS");
         a.writeStatus = kUsbIoError;
         // The second send meets the same lasting error; the check further down expects still only
         // one line.
         link->SendDeviceCommand("GPS:TESTZ");
         link->SendDeviceCommand("GPS:TESTZ");
       },
       false,
       {"Adapter KORVEL GPS: write, status 4 (I/O error)"}},
      {"no DTR for Zasil z usb",
       [&] {
         line.fail = ENOTTY;
         connectTo(unit.slaveName());
         // With the power button off, ENOTTY is ignored silently.
         EXPECT_EQ(link->consoles().system().lineCount(), 0u) << "with the button off nothing is missed";
         link->board().setChecked(link->board().handle("UsbPowerButton"), true);
         link->UsbPowerButtonClick();
         // Turning the button on with no modem lines logs one line.
         EXPECT_EQ(link->consoles().system().lineCount(), 1u);
         release();
         connectTo(unit.slaveName());
         // Connecting again with the button on logs the same kind of line a second time.
         EXPECT_EQ(link->consoles().system().lineCount(), 2u) << "connecting with the button on";
       },
       false,
       {"Zasil z usb: " + unit.slaveName() +
        ": EscapeCommFunction failure (Error: 25) - Inappropriate ioctl for device"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The console and the box requests are cleared before each case so that counts and lines
    // belong to it alone.
    link->consoles().system().clear();
    messages.requests.clear();
    k.act();
    EXPECT_EQ(messages.requests.size(), k.box ? 1u : 0u);
    if (k.box && !messages.requests.empty()) {
      EXPECT_EQ(messages.requests[0].text, "Błąd portu COM!");
    }
    const auto& lines = link->consoles().system().lines();
    for (const std::string& want : k.lines) {
      const bool found =
          std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(want) == 0; });
      EXPECT_TRUE(found) << want << "\nin: " << link->consoles().system().text();
    }
    if (k.name == "adapter write error") {
      EXPECT_EQ(lines.size(), 1u) << "a lasting write error is reported once";
    }
    // Release, a zero failure code and a fresh fake library make sure no port, error code or
    // adapter carries over to the next case.
    release();
    line.fail = 0;
    usb = test::FakeUsbAdapterLibrary();
  }
}

TEST_F(Link, AnEmptyPortBoxReleasesTheButton) {
  // An empty port box text releases the button quietly: no transport and no message box.
  connectTo("");
  EXPECT_FALSE(c("SpeedButton4").checked);
  EXPECT_EQ(link->transport(), LinkTransport::None);
  EXPECT_TRUE(messages.requests.empty());
}

TEST_F(Link, AnAdapterDescriptionOpensThatAdapterDirectly) {
  // The first adapter has a tty node, so it is not the one chosen; the adapter named in the box
  // has no node and is opened directly.
  usb.add("USB-RS232 Cable", "/dev/ttyNOTUSED");
  test::FakeAdapterDevice& korvel = usb.add("KORVEL GPS");
  connectTo("KORVEL GPS");
  EXPECT_EQ(link->transport(), LinkTransport::UsbDirect);
  EXPECT_EQ(korvel.baud, 115200u);
  EXPECT_TRUE(korvel.flowNone);
  EXPECT_TRUE(korvel.rts);
  EXPECT_TRUE(korvel.dtr);
  // The handle opened while looking the adapter up is kept as the link's handle, so the adapter is
  // opened only once.
  EXPECT_EQ(korvel.opens, 1) << "the handle of the lookup is the link's handle";
  EXPECT_EQ(usb.openHandles(), 1);
  EXPECT_EQ(c("SpeedButton4").text, "Port otwarty");
  EXPECT_FALSE(c("ComboBox2").enabled);
  EXPECT_FALSE(c("UsbPowerButton").enabled) << "only a serial port drives DTR from the button";
  link->SendDeviceCommand("GPS:TESTZ");
  // The command frame is 46 + 9 = 55 bytes, written whole to the adapter.
  EXPECT_EQ(korvel.written.size(), 55u);
  release();
  EXPECT_EQ(usb.openHandles(), 0);
  EXPECT_FALSE(link->usbReadTimerActive());
}

TEST_F(Link, AnAdapterWithATtyNodeIsServedAsASerialPort) {
  PtyPair unit;
  test::FakeAdapterDevice& cable = usb.add("KORVEL GPS", unit.slaveName());
  connectTo("KORVEL GPS");
  EXPECT_EQ(link->transport(), LinkTransport::ComPort);
  EXPECT_EQ(link->Comm1().DeviceName(), unit.slaveName());
  EXPECT_EQ(cable.opens, 1);
  // The adapter is opened once to find its node and is then closed; the port is served through the
  // node with the serial countdown of 8.
  EXPECT_EQ(usb.openHandles(), 0) << "the adapter handle is closed once its node is known";
  EXPECT_EQ(link->PollCountdown(), 8);
}

TEST_F(Link, TheAutoBoxOpensTheFamilyAdapter) {
  PtyPair unit;
  usb.add("Other adapter");
  test::FakeAdapterDevice& korvel = usb.add("KORVEL GPS");
  // With CheckBox4 checked, connecting picks the family's adapter over the pty text and puts its
  // description in the port box.
  link->board().setChecked(link->board().handle("CheckBox4"), true);
  connectTo(unit.slaveName());
  EXPECT_EQ(c("ComboBox2").text, "KORVEL GPS");
  EXPECT_EQ(link->transport(), LinkTransport::UsbDirect);
  EXPECT_EQ(korvel.opens, 1);
  EXPECT_EQ(usb.openHandles(), 1);
  release();

  // When the family's adapter does not open, the port box text decides as usual.
  korvel.openFails = true;
  connectTo(unit.slaveName());
  EXPECT_EQ(link->transport(), LinkTransport::ComPort);
  EXPECT_EQ(c("ComboBox2").text, unit.slaveName());
}

TEST_F(Link, AnAdapterThatDoesNotOpenReleasesTheButton) {
  test::FakeAdapterDevice& adapter = usb.add("KORVEL GPS");
  adapter.openFails = true;
  connectTo("KORVEL GPS");
  EXPECT_FALSE(c("SpeedButton4").checked);
  EXPECT_EQ(c("SpeedButton4").text, "Połacz");
  EXPECT_EQ(link->transport(), LinkTransport::None);
  // The failed open leaves no handle behind.
  EXPECT_EQ(usb.openHandles(), 0);
  EXPECT_TRUE(messages.requests.empty());
}

TEST_F(Link, AnAdapterWriteErrorReleasesOnlyTheButton) {
  test::FakeAdapterDevice& adapter = usb.add("KORVEL GPS");
  connectTo("KORVEL GPS");
  adapter.writeStatus = kUsbIoError;
  link->SendDeviceCommand("GPS:TESTZ");
  EXPECT_EQ(link->lastUsbWriteStatus(), kUsbIoError);
  EXPECT_FALSE(c("SpeedButton4").checked);
  // A write error unchecks only the button: the adapter stays open but the read loop stops,
  // leaving the queued byte unread.
  EXPECT_TRUE(link->usbAdapterOpen()) << "the link itself stays open";
  adapter.rx.push_back('x');
  link->UsbReadTick();
  EXPECT_EQ(adapter.rx.size(), 1u) << "the read loop stops after a write error";

  // Pressing the button again ends with one handle, not two.
  adapter.writeStatus = kUsbOk;
  // Pressing the button again reopens the adapter. The opens count goes to 2 while only one handle
  // stays open, and the write status resets.
  link->setConnectButton(true);
  EXPECT_EQ(usb.openHandles(), 1);
  EXPECT_EQ(adapter.opens, 2);
  EXPECT_EQ(link->lastUsbWriteStatus(), kUsbOk);
}

TEST_F(Link, EveryDemonstrationModel) {
  // Each demonstration model connects with no transport, shows "DEMO" plus its port text, and
  // fills in its identity, model name and Panel8 visibility. It is never polled, and release
  // restores the normal no-connection state.
  for (const DemoModel& model : DemoModels()) {
    SCOPED_TRACE(std::string(model.portText));
    connectTo(std::string(model.portText));
    EXPECT_EQ(link->DemoCode(), model.code);
    EXPECT_EQ(link->transport(), LinkTransport::None);
    EXPECT_TRUE(c("SpeedButton4").checked);
    EXPECT_EQ(c("Label17").text, "DEMO " + std::string(model.portText));
    EXPECT_TRUE(c("Label17").visible);
    EXPECT_EQ(link->windowBoard().get("Panel8").visible, model.statusPanelShown);
    EXPECT_EQ(link->identity().text, DemoIdentityText(model));
    EXPECT_EQ(link->windowBoard().get("Label120").text, model.modelName);
    EXPECT_FALSE(link->LinkAlive()) << "a demonstration does not mark the link alive";
    const Colour before = c("Label17").background;
    EXPECT_TRUE(runTicks(30).empty()) << "a demonstration is not polled";
    runTicks(1);
    EXPECT_NE(c("Label17").background, before) << "the warning blinks";
    EXPECT_TRUE(c("Label17").visible);
    release();
    EXPECT_EQ(link->DemoCode(), 0);
    EXPECT_EQ(c("Label17").text, "Brak polaczenia !!!");
    EXPECT_TRUE(link->windowBoard().get("Panel8").visible);
    runTicks(1);
    EXPECT_FALSE(c("Label17").visible);
  }
  // Three port texts whose identities the loop does not check in detail: the QT-625 demonstration
  // reports model RE-622, and VO-660 and DA-606 both give model letter 'H'.
  connectTo("QT-625");
  EXPECT_EQ(link->identity().modelName(), "RE-622");
  EXPECT_EQ(link->windowBoard().get("Label4").text, "Sabotaz zew.") << "the canned text's model is not a QT-";
  connectTo("VO-660");
  EXPECT_EQ(link->identity().modelLetter, 'H');
  connectTo("DA-606");
  EXPECT_EQ(link->identity().modelLetter, 'H');
}

TEST_F(Link, TheWarningAlternatesWhiteOnRedAndRedOnWhite) {
  connectTo("RE-600");
  runTicks(1);
  // The phase after the first tick is taken as found. From then on each tick swaps the background
  // and font between red and white.
  const bool redFirst = c("Label17").background == colours::kRed;
  for (int step = 0; step < 4; ++step) {
    const bool red = (step % 2 == 0) == redFirst;
    SCOPED_TRACE(step);
    EXPECT_EQ(c("Label17").background, red ? colours::kRed : colours::kWhite);
    EXPECT_EQ(c("Label17").font, red ? colours::kWhite : colours::kRed);
    runTicks(1);
  }
}

TEST_F(Link, PortListHasAdaptersThenDevices) {
  usb.add("KORVEL GPS");
  link->RefreshPortList();
  const std::string d = test::fakeDevRoot();
  // Adapter descriptions come first, then the device paths of the fixture's fake device tree, in
  // the order listed.
  EXPECT_EQ(c("ComboBox2").items,
            (std::vector<std::string>{"KORVEL GPS", d + "/ttyACM0",
                                      d + "/serial/by-id/usb-u-blox_AG_u-blox_GNSS_receiver-if00", d + "/ttyS0",
                                      d + "/ttyUSB0", d + "/serial/by-id/usb-KORVEL_KORVEL_GPS_KV000123-if00-port0"}));
  EXPECT_EQ(c("ComboBox2").text, "KORVEL GPS") << "an empty port box takes the first entry";
  // A text typed into the port box survives a refresh; only an empty box takes the first entry.
  link->board().setText(link->board().handle("ComboBox2"), "3009");
  link->RefreshPortList();
  EXPECT_EQ(c("ComboBox2").text, "3009") << "a typed text is kept";
}

TEST_F(Link, LogFilesFollowTheLink) {
  test::TempDir dir;
  PtyPair unit;
  // With logging checked and a directory set, connecting opens both logs. Release closes the
  // system log, and the texts log file remains in the directory.
  link->board().setChecked(link->board().handle("CheckBox1"), true);
  link->board().setText(link->board().handle("DirectoryEdit1"), dir.path());
  connectTo(unit.slaveName());
  EXPECT_TRUE(link->consoles().systemLogOpen());
  EXPECT_TRUE(link->consoles().textLogOpen());
  release();
  EXPECT_FALSE(link->consoles().systemLogOpen());
  EXPECT_TRUE(std::filesystem::exists(dir.file("gps_texts.log")));
}

TEST_F(Link, StatusFramesCountAndTheCounterTurnsSilverOnTheTick) {
  PtyPair unit;
  connectTo(unit.slaveName());
  runTicks(9);
  // The status frame is sent after the first poll on tick 9 and carries that poll's identifier.
  ASSERT_TRUE(unit.send(unitFrame('S', ' ', link->builder().StatusPollId(), test::statusPayload(84, 'S'))));
  ASSERT_TRUE(waitUntil([&] { return link->frameTotal() == 1; }));
  EXPECT_EQ(c("Label62").text, "1");
  EXPECT_EQ(c("Label62").background, colours::kLime);
  EXPECT_TRUE(link->LinkAlive());
  // The next tick turns the counter back to silver. The link is alive, so the warning stays
  // hidden.
  runTicks(1);
  EXPECT_EQ(c("Label62").background, colours::kSilver);
  EXPECT_FALSE(c("Label17").visible);
}

}  // namespace
}  // namespace vistrel
