// The event list's rows from the lines event decoding makes: the time, the date and the event text
// are taken by their own fields, so one-digit hours and the server-link lines (three blanks around
// the date) give the same columns as any other line.
#include <gtest/gtest.h>

#include <string>

#include "common/board.h"
#include "common/unit_time.h"
#include "decode/decode_context.h"
#include "decode/event_list.h"
#include "decode/event_record.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::StatusPayloadBuilder;

struct RowCase {
  const char* scenario;
  char subkind;
  uint8_t code;
  uint8_t parameter;
  const char* serverText;  // '$' only
  const char* kind;        // "Typ"
  const char* event;       // "Zdarzenie"
};

const RowCase kRowCases[] = {
    {"event", ' ', 0x00, 0, nullptr, "EV", ":EVENT: zaplon on"},
    {"event with the lock flag", ' ', 0x81, 0, nullptr, "EV", ":EVENT+lock: zaplon off"},
    {"route point", '!', 0x72, 0, nullptr, "TR", ":TRASA (czas)"},
    {"status message", '"', '$', 0, nullptr, "", ":S: GPS: fix"},
    {"status message with a parameter", '#', 'M', '4', nullptr, "", ":S: IO WEJSCIE 1 zwarcie"},
    {"server acknowledgement", '$', 0, 0, "acceA", "", ":S:  <---- potwierdzenie alarmu z sewera"},
    {"other server message", '$', '=', 0, "hello server", "", ":S:-> hello server"},
};

TEST(EventListRows, EachSubkindSplitsIntoTimeDateAndEventWithOneAndTwoDigitHours) {
  for (const RowCase& c : kRowCases) {
    for (int hour : {9, 14}) {
      SCOPED_TRACE(std::string(c.scenario) + ", hour " + std::to_string(hour));
      Board board{"main"};
      DeviceIdentity identity;
      DecodeContext ctx{board, identity};
      StatusPayloadBuilder b(c.subkind);
      b.eventCode(c.code).parameter(c.parameter).recordTime(civilToUnitTime({2026, 12, 1, hour, 7, 9}));
      if (c.serverText) b.serverMessage(c.serverText);
      ASSERT_EQ(DecodeEvent(c.subkind, b.bytes(), ctx), 0);
      ASSERT_TRUE(ctx.events.lineMade);

      EventList list;
      list.setSimpleViewShown([] { return true; });
      list.AddEventToList(ctx.events.line, ctx.events.type);
      ASSERT_EQ(list.rows().size(), 1u);
      const EventRow& row = list.rows()[0];
      EXPECT_EQ(row.timeAndDate, " " + std::to_string(hour) + ":07.09  2026-12-01") << ctx.events.line;
      EXPECT_EQ(row.kind, c.kind);
      EXPECT_EQ(row.event, c.event) << ctx.events.line;
    }
  }
}

TEST(EventListRows, ALineWithoutTimeAndDateIsShownWholeAsTheEvent) {
  EventList list;
  list.setSimpleViewShown([] { return true; });
  for (const char* line : {"short", "", "* ", "* 12:00.00", "* :S: no date here"}) {
    list.AddEventToList(line, 2);
    const EventRow& row = list.rows().back();
    EXPECT_EQ(row.timeAndDate, "") << line;
    EXPECT_LE(row.event.size(), std::string(line).size()) << line;
  }
  EXPECT_EQ(list.rows()[0].event, "short");
}

}  // namespace
}  // namespace vistrel
