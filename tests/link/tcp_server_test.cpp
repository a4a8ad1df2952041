// The remote-mode TCP server on the loopback: greeting, the client limit, replacement of the
// current client, raw byte delivery in order, clients that misbehave; and remote mode through the
// link manager (controls, logs, supervision periods).
#include "link/tcp_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "support/link_fixture.h"
#include "support/pty_pair.h"
#include "support/tcp_client.h"

namespace vistrel {
namespace {

using test::Link;
using test::TcpClient;
using test::waitUntil;

// Runs one pass of the Qt event loop; the client helpers call it while they wait, so the server's
// socket handlers get to run.
void pump() { QCoreApplication::processEvents(); }

// Each server event is written to the log and each delivery to the received buffer, so a test can
// check both the order of events and the whole byte stream.
class RemoteServerTest : public ::testing::Test {
 protected:
  RemoteServerTest() {
    RemoteServer::Events e;
    e.listening = [this] { log.push_back("listening"); };
    e.closed = [this] { log.push_back("closed"); };
    e.clientConnected = [this] { log.push_back("connected"); };
    e.clientDisconnected = [this] { log.push_back("disconnected"); };
    // Each delivery is appended in arrival order, so several reads compare as one stream.
    e.received = [this](std::span<const uint8_t> bytes) {
      received.insert(received.end(), bytes.begin(), bytes.end());
    };
    server.setEvents(e);
  }
  bool startOnFreePort() {
    port = test::freeTcpPort();
    // If no free port was found (0), start is never called.
    return port != 0 && server.start(std::to_string(port));
  }
  std::string receivedText() const { return std::string(received.begin(), received.end()); }

  RemoteServer server;
  uint16_t port = 0;
  std::vector<std::string> log;
  std::vector<uint8_t> received;
};

TEST(TcpPort, PortTexts) {
  // Digit-only text from 1 to 65535 is accepted, leading zeros included; empty text, spaces,
  // signs, letters, zero and out-of-range values all give -1.
  for (const char* good : {"3009", "1", "65535", "03009"}) EXPECT_GT(ParseTcpPort(good), 0) << good;
  EXPECT_EQ(ParseTcpPort("3009"), 3009);
  for (const char* bad : {"", "30x9", "3009 ", " 3009", "0", "65536", "99999", "123456", "-1", "3009a"})
    EXPECT_EQ(ParseTcpPort(bad), -1) << bad;
}

TEST_F(RemoteServerTest, RejectedPortTextsDoNotListen) {
  std::string error;
  EXPECT_FALSE(server.start("30x9", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(server.start("70000", &error));
  EXPECT_FALSE(server.isListening());
  // A rejected start fires no event, so the log stays empty.
  EXPECT_TRUE(log.empty());

  ASSERT_TRUE(startOnFreePort());
  RemoteServer second;
  // The first server already holds the port, so a second one cannot bind to it.
  EXPECT_FALSE(second.start(std::to_string(port), &error)) << "the port is taken";
}

TEST_F(RemoteServerTest, GreetsTheClientAndDeliversItsBytesInOrder) {
  ASSERT_TRUE(startOnFreePort());
  EXPECT_EQ(log, (std::vector<std::string>{"listening"}));
  TcpClient unit(port);
  ASSERT_TRUE(unit.connected());
  // The greeting is exactly 19 bytes, so it is read with its precise length.
  EXPECT_EQ(unit.receive(19, pump), "Welcome to TcpSrv\r\n");
  EXPECT_TRUE(server.hasClient());
  EXPECT_EQ(log.back(), "connected");

  // The string is built with an explicit length of 5, so its NUL byte is sent; together with
  // "CD\r" the stream is 8 bytes, passed on unchanged, 0x00 and 0xFF included.
  ASSERT_TRUE(unit.send(std::string("AB\x05\x00\xFF", 5)));
  ASSERT_TRUE(unit.send("CD\r"));
  ASSERT_TRUE(waitUntil([&] { return received.size() >= 8; }));
  EXPECT_EQ(receivedText(), std::string("AB\x05\x00\xFF"
                                        "CD\r",
                                        8));

  const std::vector<uint8_t> poll(47, 0x04);
  // send returns the number of bytes handed to the client, 47 here.
  EXPECT_EQ(server.send(poll), 47);
  EXPECT_EQ(unit.receive(47, pump), std::string(47, '\x04'));

  unit.close();
  ASSERT_TRUE(waitUntil([&] { return !server.hasClient(); }));
  EXPECT_EQ(log.back(), "disconnected");
  // With no client, send returns 0 and nothing is queued.
  EXPECT_EQ(server.send(poll), 0) << "no client: dropped";
}

TEST_F(RemoteServerTest, AFourthSimultaneousClientIsRefused) {
  ASSERT_TRUE(startOnFreePort());
  // Four units dial in before the server gets to accept any of them.
  std::vector<std::unique_ptr<TcpClient>> clients;
  // All four clients connect before the event loop turns, so the server finds four pending
  // connections at once.
  for (int i = 0; i < 4; ++i) {
    clients.push_back(std::make_unique<TcpClient>(port));
    ASSERT_TRUE(clients.back()->connected());
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(clients[i]->receive(19, pump), "Welcome to TcpSrv\r\n") << i;
  // The fourth connection gets the 25-byte refusal instead of the greeting and is then closed.
  EXPECT_EQ(clients[3]->receive(25, pump), "Sorry, too many clients\r\n");
  EXPECT_TRUE(clients[3]->waitClosed(pump));
  // This is an upper bound only, because the closing of the replaced clients may not have been
  // processed yet.
  EXPECT_LE(server.openClients(), 3);
  // The newest accepted client is the current one; the two before it were closed.
  EXPECT_TRUE(clients[0]->waitClosed(pump));
  EXPECT_TRUE(clients[1]->waitClosed(pump));
  ASSERT_TRUE(waitUntil([&] { return server.openClients() == 1; }));
  ASSERT_TRUE(clients[2]->send("X\r"));
  // Only the newest client is served; its 2 bytes are the only ones delivered.
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));

  // With the others gone, a new client is accepted again.
  TcpClient later(port);
  EXPECT_EQ(later.receive(19, pump), "Welcome to TcpSrv\r\n");
}

TEST_F(RemoteServerTest, ANewerUnitReplacesTheCurrentOne) {
  ASSERT_TRUE(startOnFreePort());
  TcpClient first(port);
  ASSERT_EQ(first.receive(19, pump).size(), 19u);
  TcpClient second(port);
  ASSERT_EQ(second.receive(19, pump).size(), 19u);
  EXPECT_TRUE(first.waitClosed(pump)) << "the server closed the older connection";
  // Two connected entries and no disconnected one: replacing a client fires no disconnection
  // event.
  EXPECT_EQ(log, (std::vector<std::string>{"listening", "connected", "connected"}))
      << "the older client's disconnection changes nothing";
  EXPECT_TRUE(server.hasClient());

  first.close();
  test::spinEvents();
  // Once the replaced client closes its own end, nothing is added to the log.
  EXPECT_EQ(log.size(), 3u);
  ASSERT_TRUE(second.send("2\r"));
  ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
  EXPECT_EQ(receivedText(), "2\r");
}

TEST_F(RemoteServerTest, StopClosesClientAndServer) {
  ASSERT_TRUE(startOnFreePort());
  TcpClient unit(port);
  ASSERT_EQ(unit.receive(19, pump).size(), 19u);
  server.stop();
  // No disconnected entry appears: stop drops the client without reporting it, then reports
  // closed.
  EXPECT_EQ(log, (std::vector<std::string>{"listening", "connected", "closed"})) << "the client was forgotten first";
  EXPECT_FALSE(server.isListening());
  EXPECT_FALSE(server.hasClient());
  EXPECT_TRUE(unit.waitClosed(pump));
  // A second stop finds nothing open and logs nothing.
  server.stop();
  EXPECT_EQ(log.size(), 3u) << "a closed server closes nothing again";
  TcpClient refused(port);
  // After stop, the port refuses connections.
  EXPECT_FALSE(refused.connected());
}

TEST_F(RemoteServerTest, ASilentClientBlocksNothing) {
  ASSERT_TRUE(startOnFreePort());
  TcpClient silent(port);
  ASSERT_EQ(silent.receive(19, pump).size(), 19u);
  // The event loop goes on: a timer fires while the client sends nothing.
  bool fired = false;
  // The timer firing shows that a client that sends nothing does not hold up the event loop.
  QTimer::singleShot(1, [&] { fired = true; });
  EXPECT_TRUE(waitUntil([&] { return fired; }));
  TcpClient unit(port);
  EXPECT_EQ(unit.receive(19, pump).size(), 19u);
  ASSERT_TRUE(unit.send("OK\r"));
  EXPECT_TRUE(waitUntil([&] { return received.size() == 3; }));
}

TEST_F(RemoteServerTest, AFloodIsReadInBoundedPassesAndInOrder) {
  ASSERT_TRUE(startOnFreePort());
  TcpClient flood(port);
  ASSERT_EQ(flood.receive(19, pump).size(), 19u);

  // 4 MiB is written in 64 KiB chunks from a second thread, so the server reads while the writer
  // keeps the socket full.
  constexpr size_t kTotal = 4 * 1024 * 1024;
  std::atomic<bool> sent{false};
  std::thread writer([&] {
    std::vector<uint8_t> chunk(64 * 1024);
    for (size_t done = 0; done < kTotal; done += chunk.size()) {
      // The byte at offset n is n*7 cut to 8 bits; offset 37, for example, gives 259, which
      // becomes 3. Lost, repeated or reordered bytes therefore show up in the check below.
      for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>((done + i) * 7);
      if (!flood.send(chunk)) break;
    }
    sent = true;
  });

  // Between two turns of the event loop the server hands on at most one pass worth of bytes.
  size_t atLastTurn = 0;
  size_t largestPass = 0;
  int turns = 0;
  QTimer turn;
  // A zero-interval timer runs about once per event loop turn and records how many bytes were
  // delivered since its last run.
  QObject::connect(&turn, &QTimer::timeout, [&] {
    largestPass = std::max(largestPass, received.size() - atLastTurn);
    atLastTurn = received.size();
    ++turns;
  });
  turn.start(0);
  const bool all = waitUntil([&] { return received.size() >= kTotal; }, 20000);
  turn.stop();
  writer.join();
  ASSERT_TRUE(all) << received.size();
  EXPECT_TRUE(sent);
  EXPECT_GT(turns, 10);
  // The largest amount delivered between two timer runs must stay within two passes' worth (2 ×
  // kChunkPerPass).
  EXPECT_LE(largestPass, static_cast<size_t>(2 * RemoteServer::kChunkPerPass));
  size_t wrong = 0;
  // Every byte is compared with its expected value, and only the number of mismatches is reported.
  for (size_t i = 0; i < kTotal; ++i) wrong += received[i] != static_cast<uint8_t>(i * 7);
  EXPECT_EQ(wrong, 0u);
}

// --- Remote mode through the link manager -------------------------------------------------------

class RemoteLink : public Link {
 protected:
  void listen() {
    port = test::freeTcpPort();
    ASSERT_NE(port, 0);
    // Port-number text passed to connectTo selects remote mode, as the transport check in the next
    // test shows.
    connectTo(std::to_string(port));
    ASSERT_TRUE(link->tcpServer().isListening());
  }
  std::unique_ptr<TcpClient> dialIn() {
    auto client = std::make_unique<TcpClient>(port);
    // dialIn takes the 19-byte greeting first, so later reads start with the server's own traffic.
    EXPECT_EQ(client->receive(19, pump), "Welcome to TcpSrv\r\n");
    return client;
  }
  uint16_t port = 0;
};

TEST_F(RemoteLink, ListeningAndAUnitDiallingIn) {
  listen();
  EXPECT_EQ(link->transport(), LinkTransport::TcpRemote);
  EXPECT_EQ(link->tcpServer().port(), port);
  EXPECT_EQ(c("SpeedButton4").text, "TCP serwer");
  EXPECT_TRUE(c("SpeedButton4").checked);
  EXPECT_EQ(c("ComboBox2").background, colours::kYellow);
  EXPECT_FALSE(c("ComboBox2").enabled);
  link->windowBoard().setText(link->windowBoard().handle("Label120"), "RE-600");

  auto unit = dialIn();
  ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(c("SpeedButton4").text, "TCP linked");
  EXPECT_EQ(c("ComboBox2").background, colours::kLime);
  EXPECT_FALSE(c("CheckBox1").enabled);
  EXPECT_FALSE(c("DirectoryEdit1").enabled);
  // The connection sets the countdown to 5, which puts the first poll on the sixth tick.
  EXPECT_EQ(link->PollCountdown(), 5);
  EXPECT_TRUE(link->LinkAlive());
  for (const char* name : {"Label120", "Label122", "Label112", "Label110", "Label123"})
    EXPECT_EQ(link->windowBoard().get(name).text, "????") << name;

  ASSERT_TRUE(unit->send("TCP unit here\r"));
  ASSERT_TRUE(waitUntil([&] {
    return link->consoles().texts().lineCount() > 0 && link->consoles().texts().lines().back() == "TCP unit here";
  }));

  unit->close();
  ASSERT_TRUE(waitUntil([&] { return !link->tcpServer().hasClient(); }));
  EXPECT_EQ(c("ComboBox2").background, colours::kYellow);
  EXPECT_FALSE(link->LinkAlive());
  EXPECT_TRUE(c("CheckBox1").enabled);
  // A lost client turns the box yellow and marks the link not alive, but the button caption stays.
  EXPECT_EQ(c("SpeedButton4").text, "TCP linked") << "the caption stays until the server changes";
  runTicks(1);
  EXPECT_FALSE(c("Label17").visible) << "with no open transport the warning is hidden";

  release();
  EXPECT_EQ(c("SpeedButton4").text, "Połacz") << "after Disconnect the idle caption, not the server's";
  EXPECT_EQ(c("ComboBox2").background, Colour::window());
  EXPECT_TRUE(c("ComboBox2").enabled);
  EXPECT_FALSE(link->tcpServer().isListening());
}

TEST_F(RemoteLink, FirstPollOnTheSixthTickThenTheRemotePeriods) {
  listen();
  auto unit = dialIn();
  ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));
  // runTicks returns the ticks on which a poll went out.
  EXPECT_EQ(runTicks(6), std::vector<int>{6});
  const std::string poll = unit->receive(47, pump);
  ASSERT_EQ(poll.size(), 47u);
  // Byte 44 of the 47-byte poll is 1 here; it becomes 2 once KonfiguracjaPrio is checked, as shown
  // below.
  EXPECT_EQ(static_cast<uint8_t>(poll[44]), 1) << "remote mode without \"konfiguracja\"";
  // Silent: the countdown runs from 124 down to 10.
  EXPECT_EQ(runTicks(240), (std::vector<int>{122, 237}));
  EXPECT_FALSE(link->LinkAlive());

  // The two polls from the silent run are still waiting on the client socket, 94 bytes in all.
  EXPECT_EQ(unit->receive(2 * 47, pump).size(), 2u * 47);

  link->board().setChecked(link->board().handle("KonfiguracjaPrio"), true);
  link->SendStatusPoll();
  const std::string flagged = unit->receive(47, pump);
  ASSERT_EQ(flagged.size(), 47u);
  EXPECT_EQ(static_cast<uint8_t>(flagged[44]), 2);
}

// A unit that talks on every tick, once polled or on its own from the start: polled on the sixth
// tick and then every 71, and identified.
TEST_F(RemoteLink, UnitTalkingOnEveryTickIsPolledEvery71Ticks) {
  struct Case {
    const char* name;
    bool fromTheStart;
    std::vector<int> polls;
  };
  // A fresh link first: its poll identifier is still 0, as the unsolicited frames carry.
  const Case cases[] = {{"unsolicited from the start", true, {6, 77, 148}},
                        {"after the first poll", false, {6, 132, 203}}};
  listen();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The tick count restarts so each case's expected polls count from its own dial-in; the new
    // dialIn replaces the previous case's unit.
    tick = 0;
    auto unit = dialIn();
    // The wait covers both the new client and the countdown starting again at 5.
    ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient() && link->PollCountdown() == 5; }));
    uint32_t polls = link->pollsSent();
    // Called before each tick: if a poll went out since the last call, the unit reads it and
    // answers. Otherwise it sends a status frame carrying the current poll identifier, except
    // before tick 6 in the after-first-poll case. Each step waits until the link has counted the
    // frame, so the next tick sees it.
    auto talk = [&](int) {
      const uint16_t id = link->builder().StatusPollId();
      if (link->pollsSent() != polls) {
        ASSERT_EQ(unit->receive(47, pump).size(), 47u);
        ASSERT_TRUE(unit->send(answer()));
        polls = link->pollsSent();
        if (!k.fromTheStart) {
          ASSERT_TRUE(waitUntil([&] { return link->LinkAlive() && link->FramesSinceTick() > 0; }));
          return;
        }
      }
      if (tick < 6 && !k.fromTheStart) return;
      ASSERT_TRUE(unit->send(test::unitFrame('S', ' ', id, test::statusPayload(84, 'S'))));
      ASSERT_TRUE(waitUntil([&] { return link->LinkAlive() && link->FramesSinceTick() > 0; }));
    };
    talk(0);
    EXPECT_EQ(runTicks(k.polls.back(), talk), k.polls);
    EXPECT_TRUE(link->LinkAlive());
    EXPECT_EQ(link->windowBoard().get("Label120").text, "RE-600");
    // Label120 is cleared, so the next case must identify the unit again.
    link->windowBoard().setText(link->windowBoard().handle("Label120"), "");
  }
}

// The resident memory of this process in kB, from /proc.
long residentKb() {
  // The VmRSS line is parsed from its sixth character on; stol skips the spaces and stops at "
  // kB". The function returns -1 if no such line is found.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Anyone can reach the remote port: 50 MB of text lines sent to it leave the process about as
// large as it was, and a unit dialling in next is served as usual.
TEST_F(RemoteLink, AFloodOfTextLinesCostsNoLastingMemory) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there.
  GTEST_SKIP() << "resident memory is not meaningful under AddressSanitizer";
#endif
  listen();
  {
    // Warm up: the consoles filled once, so the measurement sees growth, not first use.
    auto warm = dialIn();
    ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));
    std::string lines;
    // The warm-up sends 7000 lines of 120 characters, each ending in CR, and the wait ends once
    // 5800 lines are in the consoles.
    for (int i = 0; i < 7000; ++i) lines += std::string(120, 'w') + "\r";
    ASSERT_TRUE(warm->send(lines));
    ASSERT_TRUE(waitUntil([&] { return link->consoles().texts().lineCount() >= 5800; }, 20000));
  }
  // The baseline is taken after the warm-up client's scope has closed.
  const long before = residentKb();
  ASSERT_GT(before, 0);

  constexpr size_t kFlood = 50u * 1024 * 1024;
  size_t received = 0;
  // The tap counts every byte the link receives, so the wait ends when all 50 MiB have reached the
  // link, not just the socket.
  link->receivedBytesTap = [&](std::span<const uint8_t> bytes) { received += bytes.size(); };
  auto attacker = dialIn();
  ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));
  std::atomic<bool> sendFailed{false};
  std::thread writer([&] {
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += "garbage garbage garbage garbage garbage garbage garbage garbage\r";
    chunk.resize(64 * 1024);
    for (size_t done = 0; done < kFlood; done += chunk.size())
      if (!attacker->send(chunk)) {
        sendFailed = true;
        break;
      }
  });
  const bool all = waitUntil([&] { return received >= kFlood; }, 120000);
  writer.join();
  ASSERT_FALSE(sendFailed);
  ASSERT_TRUE(all) << received;
  link->receivedBytesTap = nullptr;
  const long after = residentKb();
  EXPECT_LE(link->consoles().texts().lineCount(), kConsoleMaxLines);
  // Resident memory may grow by less than 8 MB across the whole flood.
  EXPECT_LT(after - before, 8 * 1024) << "resident memory grew from " << before << " kB to " << after << " kB";

  // A well-behaved unit dialling in next replaces the attacker and is polled and identified.
  auto unit = dialIn();
  // Dialling in replaces the flooding client, and its connection is closed.
  EXPECT_TRUE(attacker->waitClosed(pump));
  auto answerPolls = [&](int) {
    // Nothing happens until a poll identifier exists or while the link is alive; otherwise the
    // unit reads the 47-byte poll and answers it.
    if (link->builder().StatusPollId() == 0 || link->LinkAlive()) return;
    ASSERT_EQ(unit->receive(47, pump).size(), 47u);
    ASSERT_TRUE(unit->send(answer()));
    ASSERT_TRUE(waitUntil([&] { return link->LinkAlive(); }));
  };
  EXPECT_EQ(runTicks(6, answerPolls), std::vector<int>{6});
  EXPECT_EQ(link->windowBoard().get("Label120").text, "RE-600");
}

TEST_F(RemoteLink, ASecondUnitReplacesTheFirst) {
  listen();
  auto first = dialIn();
  ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));
  auto second = dialIn();
  EXPECT_TRUE(first->waitClosed(pump));
  // One beep per connection, so two.
  EXPECT_EQ(beeps, 2);
  first->close();
  test::spinEvents();
  EXPECT_TRUE(link->tcpServer().hasClient());
  EXPECT_TRUE(link->LinkAlive()) << "the first unit's disconnection changes nothing";
  EXPECT_EQ(c("ComboBox2").background, colours::kLime);
  EXPECT_FALSE(c("CheckBox1").enabled);
}

TEST_F(RemoteLink, WithoutAUnitCommandsAreDroppedAndNothingIsPolled) {
  listen();
  link->SendDeviceCommand("GPS:TESTZ");
  link->SendStatusPoll();
  // With no client, 40 ticks send no poll and the warning stays hidden.
  EXPECT_TRUE(runTicks(40).empty());
  EXPECT_FALSE(c("Label17").visible);
  auto unit = dialIn();
  ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));
  // The command and the poll sent before the client arrived are not delivered to it.
  EXPECT_TRUE(unit->receive(1, pump, 100).empty()) << "nothing was queued for a later client";
}

}  // namespace
}  // namespace vistrel
