// The event list's rows from the lines event decoding makes: the time, the date and the event text
// are taken by their own fields, so one-digit hours and the server-link lines (three blanks around
// the date) give the same columns as any other line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST(EventListRows, KeepsAtMostTheCapDroppingTheOldestRowsAndTellingTheView) {
  EventList list;
  list.setSimpleViewShown([] { return true; });
  std::vector<EventList::Change> changes;
  list.setListener([&](EventList::Change c) { changes.push_back(c); });
  const size_t total = kMaxEventRows + kEventRowsDropStep + 5;
  for (size_t i = 1; i <= total; ++i) list.AddEventToList("* 12:00:00  05-03-16 :EVENT: " + std::to_string(i), 0);

  ASSERT_LE(list.rows().size(), kMaxEventRows);
  EXPECT_EQ(list.count(), total);
  // The newest rows stay, in order, with their running numbers; the oldest went.
  EXPECT_EQ(list.rows().back().number, total);
  EXPECT_EQ(list.rows().back().event, ":EVENT: " + std::to_string(total));
  for (size_t k = 1; k < list.rows().size(); ++k) ASSERT_EQ(list.rows()[k].number, list.rows()[k - 1].number + 1);
  EXPECT_EQ(list.rows().front().number, total - list.rows().size() + 1);
  // Each drop is told before the append that follows it (twice here: at the cap and a step later).
  EXPECT_EQ(std::count(changes.begin(), changes.end(), EventList::Change::Trimmed), 2);
  EXPECT_EQ(std::count(changes.begin(), changes.end(), EventList::Change::Appended), static_cast<long>(total));
}

}  // namespace
}  // namespace vistrel
