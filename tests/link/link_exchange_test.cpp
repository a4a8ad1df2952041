// Answer exchanges over a real link when the connection changes under them: the serial device is
// pulled and plugged back (a pty vanishes and another appears under the same name) during a run of
// commands, and in remote mode a newer unit dials in while an exchange waits for its answer. A
// pending exchange ends as lost at once, and nothing meant for the old connection reaches the new.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "link/answer_exchange.h"
#include "link/link_manager.h"
#include "support/link_fixture.h"
#include "support/pty_pair.h"
#include "support/tcp_client.h"
#include "support/temp_dir.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::PtyPair;
using test::pump;
using test::TcpClient;
using test::unitFrame;
using test::waitUntil;

const char* resultName(ExchangeResult r) {
  switch (r) {
    case ExchangeResult::Answered: return "answered";
    case ExchangeResult::Refused: return "refused";
    case ExchangeResult::BadData: return "bad data";
    case ExchangeResult::TimedOut: return "timed out";
    case ExchangeResult::LinkLost: return "lost";
    case ExchangeResult::Superseded: return "superseded";
  }
  return "?";
}

// A link with one answer exchange wired the way a window uses it.
class LinkExchange : public test::Link {
 protected:
  LinkExchange() {
    ExchangeLink wiring;
    wiring.sendCommand = [this](std::string_view command) { link->SendDeviceCommand(command); };
    wiring.remoteMode = [this] { return link->remoteMode(); };
    wiring.setPollCountdown = [this](uint8_t ticks) {
      link->setLinkState(link->LinkAlive(), link->FramesSinceTick(), ticks, link->SilenceBudget());
    };
    exchange.setLink(std::move(wiring));
    exchange.setListener([this](const ExchangeReport& r) {
      reports.push_back(std::string(resultName(r.result)) + (r.late ? " late" : "") +
                        (r.text.empty() ? "" : " " + std::string(r.text)));
    });
    link->dispatcher().handlers().configAnswer = [this](const FrameView& f) { exchange.deliver(f.subkind, f.text()); };
    link->connectionEndedHooks.push_back([this] { exchange.linkLost(); });
  }
  // The answer to the latest command.
  Bytes answerTo(const std::string& text) { return unitFrame('X', 'K', link->builder().CommandId(), text); }

  AnswerExchange exchange;
  std::vector<std::string> reports;
};

// The command text carried by a command frame written to the unit.
std::string commandIn(const std::vector<uint8_t>& frame) {
  if (frame.size() < 46 || frame[6] != 'X') return {};
  return std::string(frame.begin() + 44, frame.end() - 2);
}

TEST_F(LinkExchange, UnpluggedAndPluggedBackDuringARunOfCommands) {
  test::TempDir dir;
  const std::string name = dir.file("ttyUNIT");
  auto first = std::make_unique<PtyPair>();
  std::filesystem::create_symlink(first->slaveName(), name);
  connectTo(name);
  ASSERT_TRUE(link->Comm1().Enabled());

  const std::vector<std::string> commands = {"GPS?ODC:GRI1", "GPS?ODC:GRP1", "GPS?ODC:GREN", "GPS?ODC:GSEN"};
  // The first command is answered.
  ASSERT_TRUE(exchange.begin(commands[0]));
  EXPECT_EQ(commandIn(first->receive(46 + commands[0].size())), commands[0]);
  ASSERT_TRUE(first->send(answerTo("ODC OK:GRI1=1")));
  ASSERT_TRUE(waitUntil([&] { return reports.size() == 1; }));
  exchange.finish();  // the owner is done with it

  // The second goes out, then the cable is pulled before its answer.
  ASSERT_TRUE(exchange.begin(commands[1]));
  EXPECT_EQ(commandIn(first->receive(46 + commands[1].size())), commands[1]);
  first->closeMaster();
  ASSERT_TRUE(waitUntil([&] { return link->waitingForDevice(); }));
  EXPECT_FALSE(exchange.pending()) << "the exchange ended with the connection, not at its time-out";

  // While the device is away a command goes nowhere.
  exchange.begin(commands[2]);
  runTicks(5);

  // The device comes back under the same name; the link reopens it and the run goes on.
  PtyPair second;
  std::filesystem::remove(name);
  std::filesystem::create_symlink(second.slaveName(), name);
  for (int i = 0; i < 5 && link->waitingForDevice(); ++i) runTicks(1);
  ASSERT_FALSE(link->waitingForDevice());
  EXPECT_TRUE(second.receive(1, 100).empty()) << "nothing meant for the old connection reaches the new";
  ASSERT_TRUE(exchange.begin(commands[3]));
  EXPECT_EQ(commandIn(second.receive(46 + commands[3].size())), commands[3]);
  ASSERT_TRUE(second.send(answerTo("ODC OK:GSEN=0")));
  ASSERT_TRUE(waitUntil([&] { return reports.size() >= 4; }));
  // The command sent while the device was away ends as lost when the device is back.
  EXPECT_EQ(reports, (std::vector<std::string>{"answered ODC OK:GRI1=1", "lost", "lost", "answered ODC OK:GSEN=0"}));
}

TEST_F(LinkExchange, ANewerRemoteUnitEndsThePendingExchangeAsLost) {
  const uint16_t port = test::freeTcpPort();
  ASSERT_NE(port, 0);
  connectTo(std::to_string(port));
  ASSERT_TRUE(link->tcpServer().isListening());
  auto first = std::make_unique<TcpClient>(port);
  ASSERT_EQ(first->receive(19, pump), "Welcome to TcpSrv\r\n");
  ASSERT_TRUE(waitUntil([&] { return link->tcpServer().hasClient(); }));

  ASSERT_TRUE(exchange.begin("GPS?ODC:GRI1,GRP1"));
  const std::string sent = first->receive(46 + 17, pump);
  ASSERT_EQ(sent.size(), 46u + 17);
  EXPECT_TRUE(exchange.pending());

  auto second = std::make_unique<TcpClient>(port);
  ASSERT_EQ(second->receive(19, pump), "Welcome to TcpSrv\r\n");
  EXPECT_TRUE(first->waitClosed(pump));
  EXPECT_EQ(reports, std::vector<std::string>{"lost"}) << "ended as lost at once, not after its 8 s";
  EXPECT_FALSE(exchange.pending());
  // Ticks and pumping: the new unit is polled in its time but gets no command meant for the old.
  runTicks(3);
  EXPECT_TRUE(second->receive(1, pump, 200).empty()) << "nothing was sent to the new unit by mistake";
  for (int i = 0; i < 20; ++i) exchange.tick();
  EXPECT_EQ(reports.size(), 1u) << "no time-out follows the loss";
}

}  // namespace
}  // namespace vistrel
