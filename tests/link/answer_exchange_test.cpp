// Answer exchanges: a command goes out, its answer or its time-out comes back to the owner once;
// the poll hold-back is applied; late answers and a newer exchange are told apart.
#include "link/answer_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "support/frame_builder.h"

namespace vistrel {
namespace {

const char* resultName(ExchangeResult r) {
  switch (r) {
    case ExchangeResult::Answered: return "answer";
    case ExchangeResult::Refused: return "refused";
    case ExchangeResult::BadData: return "bad";
    case ExchangeResult::TimedOut: return "timeout";
    case ExchangeResult::LinkLost: return "lost";
    case ExchangeResult::Superseded: return "superseded";
  }
  return "?";
}

// A link that records what is sent and the PollCountdown values set; the exchange's answers come
// through a real receiver and dispatcher, so only answers carrying the latest CommandId arrive.
class Exchange : public ::testing::Test {
 protected:
  Exchange() : dispatcher(ids, consoles) {
    dispatcher.attach(rx);
    dispatcher.handlers().configAnswer = [this](const FrameView& v) { exchange.deliver(v.subkind, v.text()); };
    ExchangeLink link;
    link.sendCommand = [this](std::string_view c) {
      sent.emplace_back(c);
      ids.BuildCommandFrame(c);
    };
    link.remoteMode = [this] { return remote; };
    link.setPollCountdown = [this](uint8_t t) { polls.push_back(t); };
    exchange.setLink(std::move(link));
    exchange.setListener([this](const ExchangeReport& r) {
      reports.push_back(std::string(resultName(r.result)) + (r.late ? "(late)" : "") +
                        (r.text.empty() ? "" : ":" + std::string(r.text)));
    });
  }

  void answer(char subkind, std::string_view text, bool stale = false) {
    const uint16_t id = stale ? static_cast<uint16_t>(ids.CommandId() - 1) : ids.CommandId();
    for (uint8_t b : test::unitFrame('X', subkind, id, text)) rx.FeedByte(b);
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) exchange.tick();
  }

  FrameBuilder ids{7};
  Consoles consoles;
  FrameDispatcher dispatcher;
  FrameReceiver rx;
  AnswerExchange exchange;
  bool remote = false;
  std::vector<std::string> sent;
  std::vector<int> polls;
  std::vector<std::string> reports;
};

TEST_F(Exchange, AnswerInTimeReachesTheOwnerAndHoldsThePollBack) {
  ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
  EXPECT_EQ(sent, std::vector<std::string>{"GPS?ODC:TSW1"});
  EXPECT_TRUE(exchange.pending());
  EXPECT_EQ(exchange.countdown(), 10);
  EXPECT_TRUE(polls.empty());  // the configuration read holds the poll back only on answers
  ticks(9);
  EXPECT_TRUE(reports.empty());
  answer('K', "ODC OK:TSW1=2");
  EXPECT_EQ(reports, std::vector<std::string>{"answer:ODC OK:TSW1=2"});
  EXPECT_EQ(polls, std::vector<int>{4});
  // The owner ends the exchange; no time-out follows.
  exchange.finish();
  ticks(20);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Exchange, RemoteModeUsesItsOwnFigures) {
  remote = true;
  ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
  EXPECT_EQ(exchange.countdown(), 80);
  ticks(79);
  EXPECT_TRUE(reports.empty());
  answer('K', "ODC OK:TSW1=2");
  EXPECT_EQ(polls, std::vector<int>{20});
}

TEST_F(Exchange, TimeOutThenLateAnswer) {
  ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
  ticks(10);
  EXPECT_EQ(reports, std::vector<std::string>{"timeout"});
  EXPECT_FALSE(exchange.pending());
  ticks(30);
  EXPECT_EQ(reports.size(), 1u);  // one time-out only
  answer('K', "ODC OK:TSW1=2");
  EXPECT_EQ(reports.back(), "answer(late):ODC OK:TSW1=2");
}

TEST_F(Exchange, SubkindsGiveRefusalAndBadData) {
  struct Case {
    char subkind;
    const char* report;
  };
  for (const Case& c : {Case{'C', "refused:X"}, Case{'E', "bad:X"}, Case{'k', "bad:X"}, Case{'K', "answer:X"}}) {
    reports.clear();
    ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
    answer(c.subkind, "X");
    EXPECT_EQ(reports, std::vector<std::string>{c.report}) << c.subkind;
    exchange.finish();
  }
}

TEST_F(Exchange, SecondExchangeWhilePendingSupersedesTheFirst) {
  ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
  ticks(6);
  ASSERT_TRUE(exchange.begin("GPS?ZAP:TSW1=0"));
  EXPECT_EQ(reports, std::vector<std::string>{"superseded"});
  EXPECT_EQ(exchange.countdown(), 10);  // the new exchange has its full budget
  // The first command's answer carries an older CommandId: the dispatcher drops it.
  answer('K', "ODC OK:TSW1=2", /*stale=*/true);
  EXPECT_EQ(reports.size(), 1u);
  answer('K', "ZAP OK");
  EXPECT_EQ(reports.back(), "answer:ZAP OK");
}

TEST_F(Exchange, LinkLostEndsAPendingExchangeOnce) {
  exchange.linkLost();  // nothing pending: nothing to report
  EXPECT_TRUE(reports.empty());
  ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
  ticks(3);
  exchange.linkLost();
  exchange.linkLost();
  EXPECT_EQ(reports, std::vector<std::string>{"lost"});
  ticks(20);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Exchange, FollowUpKeepsTheCountdown) {
  ASSERT_TRUE(exchange.begin("GPS?ODC:TSW1"));
  ticks(4);
  ASSERT_TRUE(exchange.sendFollowUp("GPS?ODC:IDW1"));
  EXPECT_EQ(exchange.countdown(), 6);
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(Exchange, ShortCommandsAndNoLinkSendNothing) {
  EXPECT_FALSE(exchange.begin("GPS:"));
  EXPECT_FALSE(exchange.pending());
  EXPECT_TRUE(sent.empty());
  AnswerExchange unlinked;
  EXPECT_FALSE(unlinked.begin("GPS?ODC:TSW1"));
  EXPECT_FALSE(unlinked.pending());
}

TEST_F(Exchange, SendOnlyHoldsThePollBack) {
  ASSERT_TRUE(exchange.sendOnly("GPS:SETHLEVEL"));
  EXPECT_EQ(polls, std::vector<int>{4});
  EXPECT_FALSE(exchange.pending());
  remote = true;
  ASSERT_TRUE(exchange.sendOnly("GPS:SETHLEVEL"));
  EXPECT_EQ(polls.back(), 20);
}

}  // namespace
}  // namespace vistrel
