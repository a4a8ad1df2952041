// The link supervision driven tick by tick for each transport's timing table: when polls go out
// and whether the link counts as alive, for a silent unit, a unit answering polls, one talking on
// every tick from the start and one that falls silent.
#include "link/supervision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vistrel {
namespace {

// How the unit behaves between two ticks.
enum class Unit {
  Silent,               // never sends anything
  AnswersEachPoll,      // one frame in answer to each poll, nothing else
  TalksAfterFirstPoll,  // a frame before every tick once it has been polled
  StreamsFromStart,     // a frame before every tick, polled or not (unsolicited status)
  FallsSilent,          // answers the first poll, then nothing
};

struct TickRun {
  std::vector<int> polls;  // ticks (from 1) that sent a poll
  bool aliveAtEnd = false;
  std::vector<int> notAliveTicks;  // ticks after which the link counted as not alive
};

TickRun simulate(LinkTransport transport, Unit unit, int ticks) {
  Supervision s;
  s.start(transport);
  TickRun run;
  bool polled = false;
  bool pollPending = false;
  for (int t = 1; t <= ticks; ++t) {
    bool frame = false;
    switch (unit) {
      case Unit::Silent: break;
      case Unit::AnswersEachPoll: frame = pollPending; break;
      case Unit::TalksAfterFirstPoll: frame = polled; break;
      case Unit::StreamsFromStart: frame = true; break;
      case Unit::FallsSilent: frame = pollPending && run.polls.size() == 1; break;
    }
    if (frame) s.frameAccepted();
    pollPending = false;
    const Supervision::TickResult r = s.tick();
    if (r.poll) {
      run.polls.push_back(t);
      polled = pollPending = true;
    }
    if (!s.LinkAlive()) run.notAliveTicks.push_back(t);
  }
  run.aliveAtEnd = s.LinkAlive();
  return run;
}

TEST(Supervision, TickSequencesPerTransport) {
  struct Case {
    const char* name;
    LinkTransport transport;
    Unit unit;
    int ticks;
    std::vector<int> polls;
    bool aliveAtEnd;
  };
  const Case cases[] = {
      // Serial port: the first poll on the ninth tick through the run-out countdown, then every
      // 14 ticks while silent (24 down to 10) and every 26 while frames arrive.
      {"serial silent", LinkTransport::ComPort, Unit::Silent, 70, {9, 25, 40, 55, 70}, false},
      {"serial talking", LinkTransport::ComPort, Unit::TalksAfterFirstPoll, 70, {9, 35, 61}, true},
      {"serial streaming", LinkTransport::ComPort, Unit::StreamsFromStart, 70, {9, 35, 61}, true},
      {"serial answering", LinkTransport::ComPort, Unit::AnswersEachPoll, 70, {9, 25, 40, 55, 70}, true},
      // USB adapter: the first poll when the countdown from 45 reaches 10, on the 36th tick.
      {"usb silent", LinkTransport::UsbDirect, Unit::Silent, 66, {36, 51, 66}, false},
      {"usb answering", LinkTransport::UsbDirect, Unit::AnswersEachPoll, 66, {36, 51, 66}, true},
      {"usb streaming", LinkTransport::UsbDirect, Unit::StreamsFromStart, 100, {46, 72, 98}, true},
      {"usb falls silent", LinkTransport::UsbDirect, Unit::FallsSilent, 66, {36, 51, 66}, false},
      // Remote mode: the first poll on the sixth tick, then every 114 silent ticks (from 125; the
      // first reload comes from the run-out countdown, so 116) and every 71 while frames arrive.
      {"remote silent", LinkTransport::TcpRemote, Unit::Silent, 240, {6, 122, 237}, false},
      {"remote talking", LinkTransport::TcpRemote, Unit::TalksAfterFirstPoll, 210, {6, 132, 203}, true},
      {"remote streaming", LinkTransport::TcpRemote, Unit::StreamsFromStart, 150, {6, 77, 148}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TickRun run = simulate(k.transport, k.unit, k.ticks);
    EXPECT_EQ(run.polls, k.polls);
    EXPECT_EQ(run.aliveAtEnd, k.aliveAtEnd);
  }
}

TEST(Supervision, WhenTheLinkCountsAsNotAlive) {
  // Serial: the run-out countdown's poll marks the link not alive until the unit answers.
  TickRun serial = simulate(LinkTransport::ComPort, Unit::Silent, 12);
  EXPECT_EQ(serial.notAliveTicks.front(), 9);
  // USB: the first poll (through the countdown reaching 10) leaves it alive; a poll that finds
  // the one before it unanswered marks it lost.
  TickRun usb = simulate(LinkTransport::UsbDirect, Unit::FallsSilent, 67);
  EXPECT_EQ(usb.notAliveTicks, (std::vector<int>{66, 67}));
  TickRun usbSilent = simulate(LinkTransport::UsbDirect, Unit::Silent, 52);
  EXPECT_EQ(usbSilent.notAliveTicks, (std::vector<int>{51, 52}));
}

TEST(Supervision, TheStartOfEachTransport) {
  struct Case {
    LinkTransport transport;
    uint8_t countdown, budget;
  };
  for (const Case& k : {Case{LinkTransport::ComPort, 8, 25}, Case{LinkTransport::UsbDirect, 45, 25},
                        Case{LinkTransport::TcpRemote, 5, 233}}) {
    Supervision s;
    s.setState(false, 7, 0, 0);
    s.start(k.transport);
    EXPECT_EQ(s.PollCountdown(), k.countdown);
    EXPECT_EQ(s.SilenceBudget(), k.budget) << "a unit talking from the start is polled all the same";
    EXPECT_TRUE(s.LinkAlive());
    EXPECT_EQ(s.FramesSinceTick(), 0u);
  }
  Supervision reopened;
  reopened.start(LinkTransport::ComPort, false);
  EXPECT_FALSE(reopened.LinkAlive());
}

TEST(Supervision, ASpentSilenceBudgetEndsTheTick) {
  struct Case {
    bool alive;
    uint32_t frames;
    uint8_t countdown, budget;
    bool aliveAfter;
    uint8_t countdownAfter, budgetAfter;
    uint32_t framesAfter;
    bool ended;
  };
  const Case cases[] = {
      {true, 3, 17, 0, false, 17, 0, 3, true},    // frames but no budget: not alive, nothing else
      {true, 1, 17, 5, true, 16, 25, 0, false},   // frames with budget: reloaded, counted down
      {false, 3, 17, 0, false, 16, 0, 3, false},  // not alive counts as silent: only the countdown
      {true, 1, 0, 5, true, 25, 25, 0, false},    // frames and the countdown run out: poll, reload 25
  };
  for (const Case& k : cases) {
    Supervision s;
    s.start(LinkTransport::ComPort);
    s.setState(k.alive, k.frames, k.countdown, k.budget);
    const Supervision::TickResult r = s.tick();
    EXPECT_EQ(r.silenceEnded, k.ended);
    EXPECT_EQ(s.LinkAlive(), k.aliveAfter);
    EXPECT_EQ(s.PollCountdown(), k.countdownAfter);
    EXPECT_EQ(s.SilenceBudget(), k.budgetAfter);
    EXPECT_EQ(s.FramesSinceTick(), k.framesAfter);
  }
}

}  // namespace
}  // namespace vistrel
