// Routing of complete frames: acceptance by RequestId, the consumers and the frame error path.
#include "link/frame_dispatcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_receiver.h"
#include "support/frame_builder.h"

namespace vistrel {
namespace {

using test::Bytes;
using test::statusPayload;
using test::unitFrame;

// Each consumer slot writes a tagged entry to calls, so every test compares which consumers a
// frame reached and in what order.
class Dispatch : public ::testing::Test {
 protected:
  // The dispatcher gets the builder so it can read the current poll and command identifiers, and
  // the consoles for event lines and frame errors. attach makes the receiver's complete frames and
  // lines go to it.
  Dispatch() : dispatcher(ids, consoles) {
    dispatcher.attach(rx);
    auto& h = dispatcher.handlers();
    // Counts every complete frame the receiver hands on, whether it is accepted later or not.
    h.linkActivity = [this] { ++activity; };
    h.identification = [this](const FrameView& v) { record("ident", v); };
    h.decodeEvent = [this](const FrameView& v) {
      record("event", v);
      // strchr also matches the set's terminating zero, so a subkind of 0 is excluded explicitly.
      // Only ' ' through '%' decode; any other subkind returns -1 in the first field, which the
      // 'Z' cases below show as an unhandled frame.
      if (!std::strchr(" !\"#$%", v.subkind) || v.subkind == 0) return EventDecodeResult{-1, {}, 0};
      eventLine = std::string("* event ") + v.subkind;
      // The event type is the subkind's distance from ' ': ' ' gives 0 and '$' gives 4.
      return EventDecodeResult{0, eventLine, v.subkind - 0x20};
    };
    h.addEventToList = [this](std::string_view line, int type) {
      calls.push_back("list:" + std::string(line) + ":" + std::to_string(type));
    };
    h.decodeStatus = [this](const FrameView& v) { record("status", v); };
    h.linkAlive = [this] { calls.push_back("alive"); };
    h.statusCounted = [this] { calls.push_back("counted"); };
    h.tachograph = [this](const FrameView& v) { record("tacho", v); };
    h.sideMemo = [this](const FrameView& v) { record("memo", v); };
    h.configAnswer = [this](const FrameView& v) { record("config", v); };
    // Building one poll and one command first gives the builder non-zero current identifiers for
    // the test frames to answer.
    ids.BuildStatusPoll("", 0);
    ids.BuildCommandFrame("GPS?ODC:");
  }

  // Every consumer checks that the payload it got is followed by the zero of the check byte.
  void record(const char* who, const FrameView& v) {
    // This reads one byte past the end of the payload span, so the receiver's buffer must hold
    // that byte.
    EXPECT_EQ(v.payload.data()[v.payload.size()], 0) << who;
    calls.push_back(std::string(who) + ":" + v.subkind + ":" + std::to_string(v.payload.size()));
  }

  FrameBuilder ids{5};
  Consoles consoles;
  FrameDispatcher dispatcher;
  FrameReceiver rx;
  std::vector<std::string> calls;
  std::string eventLine;
  int activity = 0;
};

TEST_F(Dispatch, RoutesEachKindToItsConsumer) {
  struct Case {
    const char* name;
    Bytes frame;
    std::vector<std::string> calls;
  };
  const uint16_t poll = ids.StatusPollId();
  const uint16_t cmd = ids.CommandId();
  // The value is one below the current identifier, or 2 when that identifier is 1. It therefore
  // always differs and stays within 1 to 32767.
  const uint16_t otherPoll = static_cast<uint16_t>(poll == 1 ? 2 : poll - 1);
  const uint16_t otherCmd = static_cast<uint16_t>(cmd == 1 ? 2 : cmd - 1);
  // An accepted status frame goes through event decode, event list, status decode, counted and
  // alive, in that order. An 83-byte status payload reaches no consumer at all. A first payload
  // byte of 'S' or 0x04 drops the list line, and '$' skips the status decode. 'T' is taken only
  // with 'q', whatever its identifier. 'X' answers starting "DRV:" or "TOT=" go to the side memo;
  // all others, 'C' included, go to the configuration consumer.
  const std::vector<Case> cases = {
      {"identification", unitFrame('S', 'K', poll, "QT-100"), {"ident:K:6", "alive"}},
      {"identification answering an older poll", unitFrame('S', 'K', otherPoll, "QT-100"), {}},
      {"status frame",
       unitFrame('S', ' ', poll, statusPayload(84, 0x00)),
       {"event: :84", "list:* event  :0", "status: :84", "counted", "alive"}},
      {"status frame of 83 bytes", unitFrame('S', ' ', poll, statusPayload(83, 0x00)), {}},
      {"status frame answering an older poll", unitFrame('S', '!', otherPoll, statusPayload()), {}},
      {"status frame '$' is not status-decoded",
       unitFrame('S', '$', poll, statusPayload(90, 1)),
       {"event:$:90", "list:* event $:4", "counted", "alive"}},
      {"first byte 'S' makes no event line",
       unitFrame('S', '#', poll, statusPayload(84, 'S')),
       {"event:#:84", "status:#:84", "counted", "alive"}},
      {"first byte 0x04 makes no event line",
       unitFrame('S', '%', poll, statusPayload(84, 4)),
       {"event:%:84", "status:%:84", "counted", "alive"}},
      {"unhandled subkind", unitFrame('S', 'Z', poll, statusPayload(84)), {"event:Z:84"}},
      {"tachograph, any identifier", unitFrame('T', 'q', 999, "tacho"), {"tacho:q:5"}},
      {"other 'T' subkind", unitFrame('T', 'r', 0, "tacho"), {}},
      {"unknown kind", unitFrame('Q', 'K', poll, "x"), {}},
      {"driver key answer", unitFrame('X', 'K', cmd, "DRV:0123"), {"memo:K:8"}},
      {"total fuel answer", unitFrame('X', 'K', cmd, "TOT=12"), {"memo:K:6"}},
      {"configuration answer", unitFrame('X', 'K', cmd, "ODC OK:GRI1=1"), {"config:K:13"}},
      {"access refused", unitFrame('X', 'C', cmd, "ERR"), {"config:C:3"}},
      {"answer to an older command", unitFrame('X', 'K', otherCmd, "ODC OK:"), {}},
      {"empty command answer", unitFrame('X', 'K', cmd, ""), {"config:K:0"}},
  };
  // Only calls and activity are cleared per case. The receiver is shared, so each case frame must
  // be complete, or its held bytes would run into the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    activity = 0;
    rx.feed(c.frame);
    EXPECT_EQ(calls, c.calls);
    // The activity lamp sees every complete frame, accepted or not.
    EXPECT_EQ(activity, 1);
  }
}

TEST_F(Dispatch, NewPollMakesAnswersToTheOldOneStale) {
  // Keeps the identifier of the poll that the next build replaces, which makes answers carrying it
  // stale.
  const uint16_t old = ids.StatusPollId();
  ids.BuildStatusPoll("", 0);
  rx.feed(unitFrame('S', ' ', old, statusPayload()));
  EXPECT_TRUE(calls.empty());
  // A stale answer reaches no consumer, not even the event decoder, but is counted.
  EXPECT_EQ(dispatcher.stats().staleDropped, 1u);
  rx.feed(unitFrame('S', ' ', ids.StatusPollId(), statusPayload()));
  EXPECT_FALSE(calls.empty());
}

TEST_F(Dispatch, ReplayModeAcceptsAnyIdentifier) {
  // With this switch on, identifiers 1234 and 4321 pass although neither matches the builder.
  dispatcher.setAcceptAnyRequestId(true);
  rx.feed(unitFrame('S', 'K', 1234, "QT"));
  rx.feed(unitFrame('X', 'K', 4321, "ZAP OK"));
  EXPECT_EQ(calls, (std::vector<std::string>{"ident:K:2", "alive", "config:K:6"}));
}

TEST_F(Dispatch, EventLineGoesToTheSystemConsole) {
  rx.feed(unitFrame('S', ' ', ids.StatusPollId(), statusPayload()));
  // The dispatcher writes the decoded event line to the system console itself, besides calling
  // addEventToList. Subkind ' ' gives "* event " followed by that space.
  ASSERT_EQ(consoles.system().lineCount(), 1u);
  EXPECT_EQ(consoles.system().lines()[0], "* event  ");
  EXPECT_EQ(consoles.texts().lineCount(), 0u);
}

TEST_F(Dispatch, UnhandledSubkindReportsAFrameError) {
  // The frame length is L = 12 + 300 + 2 = 314, and the dump covers 300 mod 256 = 44 bytes from
  // the frame start.
  Bytes payload = statusPayload(300);  // P mod 256 = 44 bytes are shown
  payload[0] = 0x0A;
  const Bytes frame = unitFrame('S', 'Z', ids.StatusPollId(), payload);
  rx.feed(frame);
  // The first 44 frame bytes, header included, are what FormatBytes must render as the second
  // error line.
  Bytes shown(frame.begin(), frame.begin() + 44);
  ASSERT_EQ(consoles.system().lineCount(), 2u);
  EXPECT_EQ(consoles.system().lines()[0], "Błąd ramki");
  EXPECT_EQ(consoles.system().lines()[1], FormatBytes(shown.data(), 44, 0));
  // Start byte, marker, length code of L = 314 (0xEC5F), kind and subkind, nonce 0x3A5C.
  EXPECT_EQ(consoles.system().lines()[1].substr(0, 19), "<05><AF>P)_<EC>SZ\\:");
  // The text console gets only the lowercase heading, without the dump.
  ASSERT_EQ(consoles.texts().lineCount(), 1u);
  EXPECT_EQ(consoles.texts().lines()[0], "błąd ramki");
  // Not counted, the link not marked alive.
  EXPECT_EQ(calls, (std::vector<std::string>{"event:Z:300"}));
  EXPECT_EQ(dispatcher.stats().frameErrors, 1u);
}

TEST_F(Dispatch, FreeCommandBoxEchoesAnswersToBothConsoles) {
  // With echoing on, configuration answers are copied to both consoles. The "DRV:" answer goes to
  // the side memo and is not echoed.
  dispatcher.setEchoCommandAnswers(true);
  rx.feed(unitFrame('X', 'K', ids.CommandId(), "ODC OK:GRI1=1"));
  rx.feed(unitFrame('X', 'K', ids.CommandId(), "DRV:1"));
  ASSERT_EQ(consoles.system().lineCount(), 1u);
  EXPECT_EQ(consoles.system().lines()[0], "ODC OK:GRI1=1");
  ASSERT_EQ(consoles.texts().lineCount(), 1u);
  EXPECT_EQ(consoles.texts().lines()[0], "ODC OK:GRI1=1");
  EXPECT_EQ(calls, (std::vector<std::string>{"config:K:13", "memo:K:5"}));
}

TEST_F(Dispatch, UnitTextLinesGoToTheTextConsoleAsUtf8) {
  // This is a CR-terminated text line, not a frame. Bytes 0xB3 and 0xBF come out as ł and ż in
  // UTF-8, and the system console gets nothing.
  rx.feed(Bytes{'Z', 'a', 0xB3, 'o', 0xBF, 0x0D});
  ASSERT_EQ(consoles.texts().lineCount(), 1u);
  EXPECT_EQ(consoles.texts().lines()[0], "Założ");
  EXPECT_EQ(consoles.system().lineCount(), 0u);
}

TEST_F(Dispatch, PayloadTextStopsAtTheFirstZero) {
  std::string text;
  // Only the configuration slot is replaced. v.text() ends at the first zero byte, so the 'C'
  // after it is not part of the text.
  dispatcher.handlers().configAnswer = [&](const FrameView& v) { text = std::string(v.text()); };
  rx.feed(unitFrame('X', 'K', ids.CommandId(), Bytes{'A', 'B', 0, 'C'}));
  EXPECT_EQ(text, "AB");
  rx.feed(unitFrame('X', 'K', ids.CommandId(), "ZAP OK"));
  EXPECT_EQ(text, "ZAP OK");
}

TEST_F(Dispatch, EmptySlotsAreSkipped) {
  // Default FrameHandlers leaves every slot empty. Frames are still counted, and the 'S' ' ' frame
  // writes no frame error even though no event decoder ran.
  dispatcher.handlers() = FrameHandlers{};
  rx.feed(unitFrame('S', ' ', ids.StatusPollId(), statusPayload()));
  rx.feed(unitFrame('S', 'K', ids.StatusPollId(), "QT"));
  rx.feed(unitFrame('X', 'K', ids.CommandId(), "ODC OK:"));
  rx.feed(unitFrame('T', 'q', 0, "t"));
  EXPECT_EQ(dispatcher.stats().frames, 4u);
  EXPECT_EQ(consoles.system().lineCount(), 0u);
}

}  // namespace
}  // namespace vistrel
