// Event records: the line each kind of event record makes, the acknowledgement register, the
// immediate poll, and the time and number formatters the lines use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/unit_time.h"
#include "decode/decode_context.h"
#include "decode/event_names.h"
#include "decode/event_record.h"
#include "decode/formatters.h"
#include "support/catalogue_check.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::StatusPayloadBuilder;

// 2016-03-05 14:07:09
const uint32_t kWhen = civilToUnitTime({2016, 3, 5, 14, 7, 9});

// Wraps a board that checks control names. It counts status-poll requests and decodes a builder's
// bytes under the builder's own subkind.
struct Fixture {
  test::CheckedMainBoard board;  // fails the test if a decoder names a control the window lacks
  DeviceIdentity identity;
  DecodeContext ctx{board, identity};
  int polls = 0;
  Fixture() {
    // The lambda captures this, so a Fixture must not be copied or moved once built, or polls
    // would be counted on the old object.
    ctx.requestStatusPoll = [this] { ++polls; };
  }
  int decode(const StatusPayloadBuilder& b) { return DecodeEvent(b.subkind(), b.bytes(), ctx); }
};

// The size check comes first so that s.size() - tail.size() cannot wrap around when tail is
// longer.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A null lineEnd means the record must leave the previous line in place. polls is the number of
// status polls the record must request.
struct EventCase {
  const char* scenario;
  char subkind;
  uint8_t code;
  uint8_t parameter;
  const char* serverText;  // '$' only
  const char* lineEnd;     // nullptr: no new line
  int polls;
};

// Several cases index past the end of one name table into the next, such as event code 0x7F
// landing in the status names. A received SMS with parameter 1 is the only case here that requests
// a poll.
const EventCase kEventCases[] = {
    {"ignition off with the lock flag", ' ', 0x81, 0, nullptr, ":EVENT+lock: zaplon off", 0},
    {"event code beyond the event names runs into the status names", ' ', 0x7F, 0, nullptr,
     ":EVENT: Aktualizacja opgrogramowania gotowa z ", 0},
    {"route point for time", '!', 0x72, 0, nullptr, ":TRASA (czas)", 0},
    {"route point without the 0x70 marker", '!', 0x12, 0, nullptr, nullptr, 0},
    {"route reason 14 runs into the tachograph states", '!', 0x7E, 0, nullptr, ":TRASA off", 0},
    {"status message", '"', '$', 0, nullptr, ":S: GPS: fix", 0},
    {"status code 0x80 runs into the input names", '"', 0x80, 0, nullptr, ":S: ZAPLON", 0},
    {"status code beyond the table", '"', 0xE5, 0, nullptr, ":S: ?", 0},
    {"input shorted", '#', 'M', '4', nullptr, ":S: IO WEJSCIE 1 zwarcie", 0},
    {"input opened", '#', 'N', '0', nullptr, ":S: IO ZAPLON rozwarcie", 0},
    {"input blocked, pair of event codes", '#', 'O', '9', nullptr, ":S: I/O: blokada - WEJSCIE 1", 0},
    {"parameter below '0' in a pair lookup", '#', 't', ' ', nullptr,
     ":S: Zdarzenie - system nieuzrobojny - Inicjalizacja flashu", 0},
    {"channel USB keeps the name's trailing blank", '#', 'B', 0x82, nullptr,
     ":S: Odebrano przedstawienie sie na kanale  USB", 0},
    {"channel TCP", '#', ']', 0x02, nullptr, ":S: Zmiana konfiguracji z kanalu:  TCP", 0},
    {"channel without a known bit", '#', 'a', 0x41, nullptr, ":S: Dostep do Vistrel z kanalu  41", 0},
    {"SMS received, to be executed", '#', 'D', 1, nullptr, ":S: Modem: odebrany sms - EXE", 1},
    {"SMS received, incoming", '#', 'D', 0, nullptr, ":S: Modem: odebrany sms - IN", 0},
    {"parameter as a number", '#', 'A', 15, nullptr, ":S: Wylaczenie modemu na minut= 15", 0},
    {"parameter as a character", '#', 'Q', '2', nullptr, ":S: Output ON-2", 0},
    {"zero parameter character ends the line", '#', 'R', 0, nullptr, ":S: Output OFF-", 0},
    {"battery defect level", '#', 'w', '3', nullptr, ":S: Uszkodz.akumulatorka: poziom 3", 0},
    {"inactive event names its event", '#', 's', '2', nullptr, ":S: Zdarzenie - nieaktywne - uzbrojenie on", 0},
    {"inactive event below the table", '#', 's', ' ', nullptr, ":S: Zdarzenie - nieaktywne - ?", 0},
    {"modem reset reason", '#', '@', '3', nullptr, ":S: Modem: zresetowany od:  - CREG", 0},
    {"J1708 state", '#', '~', '2', nullptr, ":S: J1708 -  - No data!", 0},
    {"MobileEye state", '#', 0x7F, '1', nullptr, ":S: Mobile Eye -  - ON", 0},
    {"tachograph state", '#', 'r', '7', nullptr, ":S: tacho:  - DDD ok", 0},
    {"other code: the name's %c printed literally", '#', 'm', '1', nullptr, ":S: Tryb serwisowy off: %c = 1", 0},
    {"server alarm acknowledgement", '$', 'D', 0, "acceA1", "   :S:  <---- potwierdzenie alarmu z sewera", 0},
    {"old route acknowledgement", '$', 'D', 0, "oldaccept", "   :S:  <---- potwierdzono trase z sewera", 0},
    {"server text, code '='", '$', '=', 0, "0123456789abcdefghijKLM", "   :S:-> 0123456789abcdefghi", 0},
    {"server text, other code", '$', 'F', 0, "conn", "   :S: Modem: blad podlaczenia TCP:conn", 0},
    {"queue report makes no line", '%', 0, 5, nullptr, nullptr, 0},
};

// The line is preset to "previous" so the cases that make no line can prove it untouched. The
// stored type is the subkind minus 0x20; for example, '#' (0x23) gives 3.
TEST(EventRecord, EachRecordMakesItsLine) {
  for (const EventCase& c : kEventCases) {
    SCOPED_TRACE(c.scenario);
    Fixture f;
    f.ctx.events.line = "previous";
    StatusPayloadBuilder b(c.subkind);
    b.eventCode(c.code).recordTime(kWhen);
    // Server records carry a text instead of a parameter byte.
    if (c.subkind == '$')
      b.serverMessage(c.serverText);
    else
      b.parameter(c.parameter);
    EXPECT_EQ(f.decode(b), 0);
    EXPECT_EQ(f.ctx.events.type, c.subkind - 0x20);
    if (c.lineEnd) {
      EXPECT_TRUE(f.ctx.events.lineMade);
      EXPECT_TRUE(endsWith(f.ctx.events.line, c.lineEnd)) << f.ctx.events.line;
      // Server lines put three blanks around the date and start with ":S:". Every other line uses
      // two blanks before the date and one after.
      const char* start = c.subkind == '$' ? "* 14:07.09   2016-03-05   :S:" : "* 14:07.09  2016-03-05 :";
      // rfind with start position 0 can only match at the beginning, so a result of 0 means the
      // line starts with the prefix.
      EXPECT_EQ(f.ctx.events.line.rfind(start, 0), 0u) << f.ctx.events.line;
    } else {
      EXPECT_FALSE(f.ctx.events.lineMade);
      EXPECT_EQ(f.ctx.events.line, "previous");
    }
    EXPECT_EQ(f.polls, c.polls);
  }
}

// Event code 0 at kWhen gives the full line, with the hour not zero-padded.
TEST(EventRecord, WorkedExampleLine) {
  Fixture f;
  f.decode(StatusPayloadBuilder(' ').eventCode(0).recordTime(kWhen));
  EXPECT_EQ(f.ctx.events.line, "* 14:07.09  2016-03-05 :EVENT: zaplon on");
}

// The 20-byte payload has no zero byte, yet only 12 of the x bytes appear, showing that the text
// reading stops at the payload's end.
TEST(EventRecord, ServerTextStopsAtPayloadEndWithoutTerminator) {
  Fixture f;
  std::vector<uint8_t> payload(20, 'x');
  payload[0] = 'F';
  EXPECT_EQ(DecodeEvent('$', payload, f.ctx), 0);
  EXPECT_TRUE(endsWith(f.ctx.events.line, ":S: Modem: blad podlaczenia TCP:xxxxxxxxxxxx")) << f.ctx.events.line;
}

// Subkind 'Z' returns -1 and leaves the line, type, acknowledgement flags and queue length as they
// were.
TEST(EventRecord, UnknownSubkindChangesNothing) {
  Fixture f;
  f.ctx.events.line = "previous";
  f.ctx.events.type = 3;
  f.ctx.events.AckFlags = 0x11;
  f.ctx.snapshot.eventQueueLength = 7;
  EXPECT_EQ(DecodeEvent('Z', StatusPayloadBuilder(' ').eventCode(1).bytes(), f.ctx), -1);
  EXPECT_EQ(f.ctx.events.line, "previous");
  EXPECT_EQ(f.ctx.events.type, 3);
  EXPECT_EQ(f.ctx.events.AckFlags, 0x11);
  EXPECT_EQ(f.ctx.snapshot.eventQueueLength, 7);
}

// An alarm acknowledgement sets 0x01, which the next event moves to 0x02. A route acknowledgement
// sets 0x10, which the next route point moves to 0x20 while leaving 0x02 in place.
TEST(EventRecord, AcknowledgementsMoveWithEventsAndRoutePoints) {
  Fixture f;
  f.decode(StatusPayloadBuilder('$').eventCode('D').serverMessage("acceA"));
  EXPECT_EQ(f.ctx.events.AckFlags, 0x01);
  f.decode(StatusPayloadBuilder(' ').eventCode(0));
  EXPECT_EQ(f.ctx.events.AckFlags, 0x02);
  f.decode(StatusPayloadBuilder('$').eventCode('D').serverMessage("acceT"));
  EXPECT_EQ(f.ctx.events.AckFlags, 0x12);
  f.decode(StatusPayloadBuilder('!').eventCode(0x72));
  EXPECT_EQ(f.ctx.events.AckFlags, 0x22);
  // Unrecognised server texts and sending reports set nothing.
  f.decode(StatusPayloadBuilder('$').eventCode('D').serverMessage("Asend"));
  EXPECT_EQ(f.ctx.events.AckFlags, 0x22);
}

// The reset reason is the parameter digit, so '9' gives 9. The queue length is taken from a '"'
// record with code '!' or from a '%' record's parameter. A '#' record with code '!' marks the
// length absent instead.
TEST(EventRecord, ModemResetReasonAndQueueLength) {
  Fixture f;
  f.decode(StatusPayloadBuilder('#').eventCode('@').parameter('9'));
  EXPECT_EQ(f.ctx.events.ModemResetReason, 9);
  EXPECT_TRUE(endsWith(f.ctx.events.line, " - uzytkownik"));
  f.decode(StatusPayloadBuilder('"').eventCode('!').parameter(42));
  EXPECT_EQ(f.ctx.snapshot.eventQueueLength, 42);
  f.decode(StatusPayloadBuilder('#').eventCode('!').parameter(42));
  EXPECT_EQ(f.ctx.snapshot.eventQueueLength, kQueueLengthAbsent);
  f.decode(StatusPayloadBuilder('%').parameter(3));
  EXPECT_EQ(f.ctx.snapshot.eventQueueLength, 3);
}

// statusBytes[0] comes out as 0x29 for satellitesNow(9, 2) and 0x14 for (4, 1): the second number
// goes in the high nibble and the first in the low nibble. position[1] takes the middle byte of
// the age code.
TEST(EventRecord, RawFieldsFollowTheSubkindGroup) {
  Fixture f;
  StatusPayloadBuilder a(' ');
  a.inputLines(0x5A).stateFlags(0x11).temperature(-7).satellitesNow(9, 2).ageCode(0x000100);
  f.decode(a);
  EXPECT_EQ(f.ctx.snapshot.raw.inputLines, 0x5A);
  EXPECT_EQ(f.ctx.snapshot.raw.temperature, -7);
  EXPECT_EQ(f.ctx.snapshot.raw.statusBytes[0], 0x29);
  EXPECT_EQ(f.ctx.snapshot.raw.position[1], 0x01);

  StatusPayloadBuilder b('#');
  b.temperature(31).satellitesNow(4, 1).ageCode(0x000200);
  f.decode(b);
  EXPECT_EQ(f.ctx.snapshot.raw.temperature, 31);
  EXPECT_EQ(f.ctx.snapshot.raw.statusBytes[0], 0x14);
  EXPECT_EQ(f.ctx.snapshot.raw.position[1], 0x02);
}

// With only the code byte present, the time reads as zero, giving the 2000-01-01 midnight line. An
// empty payload still decodes without error.
TEST(EventRecord, ShortPayloadReadsNothingBeyondIt) {
  Fixture f;
  const std::vector<uint8_t> tiny = {0x81};
  EXPECT_EQ(DecodeEvent(' ', tiny, f.ctx), 0);
  EXPECT_EQ(f.ctx.events.line, "* 0:00.00  2000-01-01 :EVENT+lock: zaplon off");
  EXPECT_EQ(DecodeEvent('#', std::span<const uint8_t>(), f.ctx), 0);
}

// Slots past each table's end are empty strings up to index 269. Indices 270 and -1 fall outside
// everything and give "?".
TEST(EventNames, TableRunsAndBounds) {
  EXPECT_STREQ(eventName(0), "");
  EXPECT_STREQ(eventName(kEventNames + 68), "");
  EXPECT_STREQ(eventName(kStatusNames + ' '), "Start programu ");
  EXPECT_STREQ(eventName(kStatusNames + 0x7F), "Mobile Eye - ");
  EXPECT_STREQ(eventName(kInputNames), "ZAPLON");
  EXPECT_STREQ(eventName(kInputNames + 49), "?");
  EXPECT_STREQ(eventName(kResetReasonNames + 12), "SIM PUK - karta zablokowana");
  EXPECT_STREQ(eventName(kRouteReasonNames + 13), "???");
  EXPECT_STREQ(eventName(kTachographNames + 11), "test Ok");
  EXPECT_STREQ(eventName(269), "");
  EXPECT_STREQ(eventName(270), "?");
  EXPECT_STREQ(eventName(-1), "?");
  // Every slot must hold a string, never null.
  for (const char* name : EventNames()) EXPECT_NE(name, nullptr);
}

// 0x06 names TCP and 0x0C names SMS3 although both also carry other bits. A value with no known
// bit, 0x41, is shown as its hex digits.
TEST(EventNames, ChannelName) {
  EXPECT_EQ(ChannelName(0x82), "USB");
  EXPECT_EQ(ChannelName(0x06), "TCP");
  EXPECT_EQ(ChannelName(0x0C), "SMS3");
  EXPECT_EQ(ChannelName(0x08), "SMS2");
  EXPECT_EQ(ChannelName(0x10), "SMS1");
  EXPECT_EQ(ChannelName(0x41), "41");
}

// Durations drop leading zero units, so 59 gives "59s" and 3599 gives "59m59s". Once a unit is
// shown, every lower unit is padded, as in "1d00h00m00s". Time 0 is 2000-01-01. FormatFixed7
// divides by ten million and keeps the sign even below one, so -5 gives "-0.0000005".
TEST(Formatters, TimeDateDurationFixedPoint) {
  EXPECT_EQ(FormatDuration(86400), "1d00h00m00s");
  EXPECT_EQ(FormatDuration(59), "59s");
  EXPECT_EQ(FormatDuration(3600), "1h00m00s");
  EXPECT_EQ(FormatDuration(3599), "59m59s");
  EXPECT_EQ(FormatDuration(90061), "1d01h01m01s");
  EXPECT_EQ(FormatDate(0), "2000-01-01");
  EXPECT_EQ(FormatTime(3661), "1:01.01");
  EXPECT_EQ(FormatTime(86399), "23:59.59");
  EXPECT_EQ(FormatTime(3661, "%02d%02d%02d"), "010101");
  EXPECT_EQ(FormatFixed7(-5), "-0.0000005");
  EXPECT_EQ(FormatFixed7(123456789), "12.3456789");
  EXPECT_EQ(FormatFixed7(0), "0.0000000");
  EXPECT_EQ(FormatFixed7(INT32_MIN), "-214.7483648");
  char small[6];
  // A 6-byte buffer holds five characters and the terminator. The call returns the 5 characters
  // written, cutting the text to "12.34".
  EXPECT_EQ(FormatFixed7(123456789, small, sizeof small), 5);
  EXPECT_STREQ(small, "12.34");
}

// Groups of three are split off only below the millions, so 4294967295 leaves "4294" whole. The
// byte form uses the same split, with M, k and b marking the groups.
TEST(Formatters, GroupedAndByteCounts) {
  const std::pair<uint32_t, const char*> grouped[] = {
      {0, "0"},          {999, "999"},           {1000, "1 000"},
      {12005, "12 005"}, {1002003, "1 002 003"}, {4294967295u, "4294 967 295"}};
  for (const auto& [count, text] : grouped) EXPECT_EQ(FormatGrouped(count), text);
  const std::pair<uint32_t, const char*> bytes[] = {{0, "0b"},
                                                    {999, "999b"},
                                                    {1000, "1k000b"},
                                                    {999999, "999k999b"},
                                                    {1002003, "1M002k003b"},
                                                    {4294967295u, "4294M967k295b"}};
  for (const auto& [count, text] : bytes) EXPECT_EQ(FormatByteCount(count), text);
}

// 2100 is a century year not divisible by 400, so it has no 29 February. 2096 is divisible by four
// and has one.
TEST(Formatters, LeapYearsOfTheUnitCalendar) {
  // 2100 is not a leap year: the day after 28 February is 1 March.
  const uint32_t feb28 = civilToUnitTime({2100, 2, 28, 23, 59, 59});
  EXPECT_EQ(FormatDate(feb28 + 1), "2100-03-01");
  EXPECT_EQ(FormatTime(feb28 + 1), "0:00.00");
  // 2096 is: 29 February exists.
  EXPECT_EQ(FormatDate(civilToUnitTime({2096, 2, 28, 0, 0, 0}) + 86400), "2096-02-29");
  EXPECT_EQ(FormatDate(civilToUnitTime({2099, 12, 31, 0, 0, 0})), "2099-12-31");
}

}  // namespace
}  // namespace vistrel
