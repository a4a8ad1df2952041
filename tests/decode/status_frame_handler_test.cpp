// A status frame's road from the byte stream to the displays: receiver, dispatcher and the status
// frame handler together; and the event list model the handler fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/board.h"
#include "common/unit_time.h"
#include "decode/decode_context.h"
#include "decode/event_list.h"
#include "decode/event_record.h"
#include "decode/status_frame_handler.h"
#include "link/console.h"
#include "link/frame_builder.h"
#include "link/frame_dispatcher.h"
#include "link/frame_receiver.h"
#include "support/catalogue_check.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::StatusPayloadBuilder;
using test::unitFrame;

// Drives status frames through a real frame receiver, dispatcher and status frame handler into a
// checked board, a decode context and an event list, then checks what each frame left behind:
// system console lines, event list rows, board labels, the dispatcher's status count hook and the
// handler's decoded and rejected counters. Each test builds its own Session and sends payloads
// only through Session::feed, so frames are decoded as live input would be. The last test drives
// EventList alone: when rows appear, how a line is split into columns, and which change notices
// its listener receives.
const uint32_t kWhen = civilToUnitTime({2016, 3, 5, 14, 7, 9});

// Members are built in declaration order, so each one that takes references (ctx, dispatcher,
// handler) is built after what it refers to; reordering these fields would hand them unbuilt
// objects.
struct Session {
  test::CheckedMainBoard board;  // fails the test if a decoder names a control the window lacks
  DeviceIdentity identity;
  DecodeContext ctx{board, identity};
  EventList events;
  Consoles consoles;
  FrameBuilder builder{1234};
  FrameReceiver receiver;
  FrameDispatcher dispatcher{builder, consoles};
  StatusFrameHandler handler{ctx, events};
  // The event list reads this through the callback set in the constructor; only while it is true
  // do added events also become rows.
  bool simpleView = true;
  int counted = 0;

  // The status poll is built before anything is fed, because feed stamps every frame with the
  // builder's StatusPollId().
  Session() {
    builder.BuildStatusPoll("", 0);
    dispatcher.attach(receiver);
    handler.install(dispatcher.handlers());
    // Assigned after install, so this counter is the statusCounted hook left in place whatever
    // install set.
    dispatcher.handlers().statusCounted = [this] { ++counted; };
    events.setSimpleViewShown([this] { return simpleView; });
  }
  void feed(const StatusPayloadBuilder& b) {
    receiver.feed(unitFrame('S', b.subkind(), builder.StatusPollId(), b.bytes()));
  }
  std::vector<std::string> systemLines() const {
    return {consoles.system().lines().begin(), consoles.system().lines().end()};
  }
};

// The supply byte alone sets Label12, while the record time and event code make one console line
// that also becomes the only list row.
TEST(StatusFrameHandler, FrameReachesConsoleListAndDisplays) {
  Session s;
  s.feed(StatusPayloadBuilder(' ').eventCode(0).recordTime(kWhen).supplyByte(0x65));
  EXPECT_EQ(s.systemLines(), std::vector<std::string>{"* 14:07.09  2016-03-05 :EVENT: zaplon on"});
  ASSERT_EQ(s.events.rows().size(), 1u);
  EXPECT_EQ(s.events.rows()[0].event, ":EVENT: zaplon on");
  EXPECT_EQ(s.board.get("Label12").text, "12.6V");
  EXPECT_EQ(s.counted, 1);
  EXPECT_EQ(s.handler.decodedFrames(), 1u);
}

// All three frames are counted and the '%' one still decodes, yet only one console line and one
// entry result, so the other two add no new line.
TEST(StatusFrameHandler, FramesWithoutNewLinePrintNothing) {
  Session s;
  s.feed(StatusPayloadBuilder(' ').eventCode(0).recordTime(kWhen));
  s.feed(StatusPayloadBuilder('%').parameter(4).recordTime(kWhen));
  s.feed(StatusPayloadBuilder('!').eventCode(0x12).recordTime(kWhen));
  EXPECT_EQ(s.systemLines().size(), 1u);
  EXPECT_EQ(s.events.rows().size(), 1u);
  EXPECT_EQ(s.events.count(), 1u);
  EXPECT_EQ(s.counted, 3);
  EXPECT_EQ(s.board.get("Label49").text, "4");  // the '%' frame was still decoded
}

// The '$' frame sets bit 0x01 in AckFlags and still writes one console line, but its supply byte
// is not decoded: the decoded counter stays 0 and Label12 stays empty.
TEST(StatusFrameHandler, ServerMessagesSkipStatusDecoding) {
  Session s;
  s.feed(StatusPayloadBuilder('$').eventCode('D').serverMessage("acceA").supplyByte(0x65));
  EXPECT_EQ(s.ctx.events.AckFlags, 0x01);
  EXPECT_EQ(s.handler.decodedFrames(), 0u);
  EXPECT_EQ(s.board.get("Label12").text, "");
  ASSERT_EQ(s.systemLines().size(), 1u);
}

TEST(StatusFrameHandler, RejectedExtensionIsCounted) {
  Session s;
  StatusPayloadBuilder b(' ');
  b.append({'1', 0, 0});
  s.feed(b);
  EXPECT_EQ(s.handler.rejectedFrames(), 1u);
  EXPECT_EQ(s.handler.decodedFrames(), 0u);
}

TEST(StatusFrameHandler, ImmediatePollForSmsToExecute) {
  Session s;
  int polls = 0;
  s.ctx.requestStatusPoll = [&] { ++polls; };
  s.feed(StatusPayloadBuilder('#').eventCode('D').parameter(1));
  EXPECT_EQ(polls, 1);
}

// count() grows with every added event, but rows appear only while the simple-view callback
// returns true, and only those rows raise Appended; the first event therefore yields no notice.
TEST(EventList, RowsOnlyWhileTheSimpleViewIsShown) {
  EventList list;
  bool shown = false;
  std::vector<EventList::Change> changes;
  list.setSimpleViewShown([&] { return shown; });
  list.setListener([&](EventList::Change c) { changes.push_back(c); });

  list.AddEventToList("* 14:07.09  2016-03-05 :EVENT: zaplon on", 0);
  EXPECT_EQ(list.count(), 1u);
  EXPECT_TRUE(list.rows().empty());

  shown = true;
  list.AddEventToList("* 14:07.09  2016-03-05 :TRASA (czas)", 1);
  list.AddEventToList("* 9:00.00  2016-03-05 :S: GPS: fix", 2);
  ASSERT_EQ(list.rows().size(), 2u);
  // The row number counts every added event, so after one hidden event the first row is 2; the
  // text before the event, without the leading '*', becomes timeAndDate.
  const EventRow& route = list.rows()[0];
  EXPECT_EQ(route.number, 2u);
  EXPECT_EQ(route.timeAndDate, " 14:07.09  2016-03-05");
  EXPECT_EQ(route.kind, "TR");
  EXPECT_EQ(route.event, ":TRASA (czas)");
  EXPECT_EQ(route.colour, colours::kBlack);
  // The last argument of AddEventToList picks the colour: 1 gives black, 2 grey and 0 red.
  const EventRow& status = list.rows()[1];
  EXPECT_EQ(status.number, 3u);
  EXPECT_EQ(status.kind, "");
  EXPECT_EQ(status.colour, colours::kGrey);
  EXPECT_EQ(eventRowColour(0), colours::kRed);

  list.clear();
  EXPECT_TRUE(list.rows().empty());
  // clear() empties the rows but numbering goes on, so this is event 4; a line too short for a
  // time keeps timeAndDate empty.
  list.AddEventToList("short", 0);
  ASSERT_EQ(list.rows().size(), 1u);
  EXPECT_EQ(list.rows()[0].number, 4u);
  EXPECT_EQ(list.rows()[0].timeAndDate, "");
  EXPECT_EQ(list.rows()[0].event, "short");
  EXPECT_EQ(changes, (std::vector<EventList::Change>{EventList::Change::Appended, EventList::Change::Appended,
                                                     EventList::Change::Cleared, EventList::Change::Appended}));
}

}  // namespace
}  // namespace vistrel
