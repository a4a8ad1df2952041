// The configuration core inside the monitor session: answers routed by the dispatcher, the side
// memo's answers kept apart, the activity indicator, and the summary forgotten for another unit.
#include "config/config_service.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config_controls.h"
#include "session/main_controls.h"
#include "session/monitor_session.h"
#include "support/frame_builder.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

std::string identityText(const std::string& serial) {
  return "RE-600:3.55:+48600123456:" + serial + ":SYMULATOR vistrel-sim   :44701020501010000A:4:029344:";
}

class ConfigInSession : public ::testing::Test {
 protected:
  ConfigInSession() {
    MonitorSessionOptions options;
    options.messages = &messages;
    options.loadVehicleDatabase = false;
    options.watchDevices = false;
    session = std::make_unique<MonitorSession>(std::move(options));
    session->start();
  }
  void feed(char kind, char subkind, uint16_t id, std::string_view payload) {
    for (uint8_t b : test::unitFrame(kind, subkind, id, payload)) session->link().receiver().FeedByte(b);
  }
  ConfigProtocol& protocol() { return session->config().protocol(); }

  RecordingMessageSink messages;
  std::unique_ptr<MonitorSession> session;
};

TEST_F(ConfigInSession, DispatcherRoutesCommandAnswersToTheProtocol) {
  session->link().identification().HandleIdentification(identityText("100123"));
  EXPECT_EQ(session->config().unit().modelLetter, 'A');
  EXPECT_EQ(session->config().unit().firmwareCode, 0x355);
  protocol().StartConfigRead();
  const uint16_t id = session->link().builder().CommandId();
  // The side memo's answers do not reach the protocol.
  feed('X', 'K', id, "DRV: kierowca 000000000000");
  EXPECT_EQ(protocol().ReadStage(), 1);
  std::string answer = "ODC OK:";
  for (const ConfigKeyDef& k : stageKeys(ReadAnswerShape::Stage1)) answer += std::string(k.name) + "=0,";
  feed('X', 'K', id, answer);
  EXPECT_EQ(protocol().ReadStage(), 2);
  EXPECT_NE(session->link().builder().CommandId(), id);  // request 2 went out as a new command
  // Every frame turns the activity indicator green; the window's timer returns it to neutral.
  EXPECT_EQ(session->config().board().get(cc::kActivity).background, colours::kLime);
  protocol().ConfigTimerTick();
  EXPECT_EQ(session->config().board().get(cc::kActivity).background, kActivityNeutralColour);
}

// The status decoders write the window's angle, activity square and counter display on its board
// from start-up, although the window has never been shown.
TEST_F(ConfigInSession, StatusFramesReachTheBoardOfAWindowNeverShown) {
  Board& board = session->config().board();
  board.setBackground(board.handle(cc::kActivity), colours::kRed);
  board.setText(board.handle(cc::kCounterLiveValue), "... rpm");
  test::StatusPayloadBuilder frame(' ');
  frame.extension(0, 0, 0).append({'-', '-'}).systemBlock(0x05, 0x80 | 64, {12, 0x1B});
  const std::vector<uint8_t>& payload = frame.bytes();
  feed('S', ' ', session->link().builder().StatusPollId(),
       std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
  EXPECT_EQ(board.get(cc::kAccLabel).text, "! 12.6° ");
  EXPECT_EQ(board.get(cc::kAccLabel).font, colours::kRed);
  EXPECT_EQ(board.get(cc::kActivity).background, colours::kLime);
  Board& mainBoard = session->mainBoard();
  EXPECT_EQ(board.get(cc::kCounterLiveValue).text, mainBoard.get(mainBoard.handle(main_controls::kCounter)).text);
}

TEST_F(ConfigInSession, AnotherUnitEmptiesTheSummary) {
  session->link().identification().HandleIdentification(identityText("100123"));
  protocol().HandleConfigAnswer("ZAP OK", 'K');
  const std::string summary = protocol().ConfigSummary();
  ASSERT_FALSE(summary.empty());
  session->link().identification().HandleIdentification(identityText("100123"));
  EXPECT_EQ(protocol().ConfigSummary(), summary);
  session->link().identification().HandleIdentification(identityText("100999"));
  EXPECT_TRUE(protocol().ConfigSummary().empty());
}

TEST_F(ConfigInSession, LostLinkTurnsTheIndicatorRedAndEndsAPendingRead) {
  protocol().StartConfigRead();
  // What the supervision runs on a tick that finds the link down.
  for (const auto& hook : session->link().linkNotAliveHooks) hook();
  EXPECT_EQ(session->config().board().get(cc::kActivity).background, colours::kRed);
  EXPECT_EQ(session->config().board().get(cc::kStatusLine).text, " Status: Brak odpowiedzi");
  EXPECT_EQ(protocol().AnswerCountdown(), 0);
}

}  // namespace
}  // namespace vistrel
