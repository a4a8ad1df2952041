// Status decoding: the snapshot values a unit's status payload gives, the detailed view's texts and
// lamps, the extension rules, and the block chain's framing.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "common/board.h"
#include "common/unit_time.h"
#include "decode/accessory_state.h"
#include "decode/base_blocks.h"
#include "decode/block_chain.h"
#include "decode/decode_context.h"
#include "decode/detailed_view.h"
#include "decode/event_record.h"
#include "decode/formatters.h"
#include "decode/status_decoder.h"
#include "session/main_controls.h"
#include "support/catalogue_check.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::StatusPayloadBuilder;

// This is the default firmware for a Unit. Tests that need other rules pass kFirmware191 or
// 0x10900 instead.
constexpr uint32_t kFirmware344 = 0x30404;
// Every frame() carries this record time, so the expected clocks and dates below derive from
// 14:07.09 on 2016-03-05.
const uint32_t kRecordTime = civilToUnitTime({2016, 3, 5, 14, 7, 9});

struct Unit {
  test::CheckedMainBoard board;  // fails the test if a decoder names a control the window lacks
  DeviceIdentity identity;
  DecodeContext ctx{board, identity};
  explicit Unit(uint32_t firmware = kFirmware344) { identity.firmwareNumber = firmware; }

  // Event decoding then status decoding, as the dispatcher runs them.
  bool decode(const StatusPayloadBuilder& b) { return decode(b.subkind(), b.bytes()); }
  // The event decoder sees the payload first, so whatever it sets is in place before status
  // decoding runs. Only the status result is returned.
  bool decode(char subkind, const std::vector<uint8_t>& payload) {
    DecodeEvent(subkind, payload, ctx);
    return DecodeStatus(payload, ctx);
  }
  std::string text(const char* name) { return board.get(name).text; }
  const Control& control(const char* name) { return board.get(name); }
};

// Every frame carries the same record time. Subkind ' ' is used unless a test needs '"'.
StatusPayloadBuilder frame(char subkind = ' ') {
  StatusPayloadBuilder b(subkind);
  b.recordTime(kRecordTime);
  return b;
}

// An announced extension whose bytes are missing rejects the whole payload and leaves every label
// untouched. With the extension complete, the blocks start at 90; without it, at 84.
TEST(StatusDecoder, ExtensionRules) {
  struct Case {
    const char* scenario;
    size_t length;
    uint8_t byte84;
    bool decoded;
    const char* cpuText;  // Label187: the system block's position shows where the blocks start
  };
  const Case cases[] = {
      {"exactly 84 bytes: no extension, no room for the system block", 84, 0, true, ""},
      {"extension announced, 85 bytes", 85, '1', false, "unchanged"},
      {"extension announced, 89 bytes", 89, '1', false, "unchanged"},
      {"other marker: blocks start at 84", 86, '2', true, "2.71V"},
      {"extension complete: blocks start at 90", 92, '1', true, "3.50V"},
      // Judged by its whole length: 340 mod 256 would be 84 and hide the extension.
      {"extension on a payload longer than 255 bytes", 340, '1', true, "3.50V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Unit unit;
    unit.board.edit("Label187").text = "unchanged";
    unit.board.edit("Label12").text = "unchanged";
    StatusPayloadBuilder b = frame();
    // The 0x65 supply byte gives "12.6V", which shows that a frame was decoded.
    b.supplyByte(0x65);
    std::vector<uint8_t> p = b.build();
    // The resize cuts or zero-pads the built record to the case's length.
    p.resize(c.length, 0);
    if (c.length > 84) p[84] = c.byte84;
    if (c.length >= 86) p[85] = 0x5B;  // CPU supply 2.71 V when read at 85
    // With a complete extension, the CPU supply is read at 90 rather than at 85.
    if (c.length >= 92) {
      p[90] = 0x00;
      p[91] = 0xC0;  // 3.50 V
    }
    EXPECT_EQ(unit.decode(' ', p), c.decoded);
    EXPECT_EQ(unit.text("Label187"), c.cpuText);
    // The supply text shows whether the record itself was decoded or left alone on rejection.
    EXPECT_EQ(unit.text("Label12"), c.decoded ? "12.6V" : "unchanged");
    // The extension flag is set only when decoding succeeds with room for the bytes up to 90.
    EXPECT_EQ(unit.ctx.snapshot.extension, c.decoded && c.length >= 90);
  }
}

TEST(StatusDecoder, PayloadShorterThanTheRecordIsRejected) {
  Unit unit;
  const std::vector<uint8_t> p(83, 0);
  // 83 bytes is one short of the record, so nothing is decoded or shown.
  EXPECT_FALSE(DecodeStatus(p, unit.ctx));
  EXPECT_EQ(unit.text("Label12"), "");
}

TEST(StatusDecoder, VoltagesAndAnalogInputs) {
  Unit unit;
  StatusPayloadBuilder b = frame();
  b.supplyByte(0x65).statusByte3(0x08).batteryByte(0x21).analog(0x3FF, 700);
  ASSERT_TRUE(unit.decode(b));
  const StatusSnapshot& s = unit.ctx.snapshot;
  EXPECT_EQ(s.supplyVolts, 12);
  EXPECT_EQ(s.supplyTenths, 6);
  // The supply code joins both parts as volts times 100 plus tenths, so 12 and 6 give 1206.
  EXPECT_EQ(s.supplyCode, 1206);
  EXPECT_EQ(unit.text("Label12"), "12.6V");
  EXPECT_EQ(s.batteryVolts, 4);
  EXPECT_EQ(s.batteryTenths, 1);
  EXPECT_EQ(unit.text("Label13"), "4.1V");
  EXPECT_EQ(s.analog1, 0x3FF);
  EXPECT_EQ(s.analog2, 700);
  // Both texts fit the raw value times 32/1024, cut rather than rounded to hundredths. For
  // example, 0x3FF gives 31.968, shown as 31.96, and 700 gives 21.875, shown as 21.87.
  EXPECT_EQ(unit.text("Label103"), "31.96V");
  EXPECT_EQ(unit.text("Label104"), "21.87V");
}

// The age code holds the age plus 0x000100, so 0x0000FF means -1 s. The fix time is the record
// time minus the age, and codes from 0xFFFF00 mark the age as unknown.
TEST(StatusDecoder, PositionAgeAndFixTime) {
  struct Case {
    uint32_t ageCode;
    bool known;
    int32_t age;
    uint32_t fixTime;
    const char* utcDiff;
    const char* fixClock;
  };
  // 3700 s is 1 h 1 min 40 s, shown as "+1h01m40s". 14:07.09 minus that is 13:05.29.
  const Case cases[] = {
      {0x000100, true, 0, kRecordTime, "+0s", "14:07.09"},
      {0x0000FF, true, -1, kRecordTime + 1, "-1s", "14:07.10"},
      {0x000100 + 3700, true, 3700, kRecordTime - 3700, "+1h01m40s", "13:05.29"},
      {0xFFFF00, false, 0, 0, "????", "????"},
      {0xFFFF01, false, 0, 1, "????", "0:00.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ageCode);
    Unit unit;
    ASSERT_TRUE(unit.decode(frame().ageCode(c.ageCode)));
    const StatusSnapshot& s = unit.ctx.snapshot;
    EXPECT_EQ(s.ageKnown, c.known);
    EXPECT_EQ(s.age, c.age);
    EXPECT_EQ(s.fixTime, c.fixTime);
    EXPECT_EQ(unit.text("Label117"), c.utcDiff);
    EXPECT_EQ(unit.text("Label52"), c.fixClock);
    // Label53 is checked only for the fully unknown case.
    if (c.ageCode == 0xFFFF00) {
      EXPECT_EQ(unit.text("Label53"), "????");
    }
  }
}

TEST(StatusDecoder, PositionBlockFields) {
  Unit unit;
  StatusPayloadBuilder b = frame('"');
  b.ageCode(0x000100).latitude(521234567).longitude(-210000000).speed(87);
  b.positionByte(3, 0x2C).positionByte(8, 0xC1).positionByte(12, 0x2D).positionByte(13, 0x10);
  ASSERT_TRUE(unit.decode(b));
  const StatusSnapshot& s = unit.ctx.snapshot;
  // These values come from the position bytes set above. For example, a course of 256 + 0x10 is
  // shown as "272st".
  EXPECT_EQ(s.course, 256 + 0x10);
  EXPECT_EQ(s.fixSatellites, 8 + 5);
  EXPECT_EQ(s.fixHdop, 5);
  EXPECT_EQ(s.altitude, -211);
  EXPECT_EQ(s.speed, 87);
  // The lowest byte of each coordinate is replaced by the speed and the flag byte.
  EXPECT_EQ(s.latitude, 521234567 & ~0xFF);
  EXPECT_EQ(s.longitude, static_cast<int32_t>(static_cast<uint32_t>(-210000000) & 0xFFFFFF00u));
  EXPECT_EQ(unit.text("Label106"), "-211m");
  EXPECT_EQ(unit.text("Label55"), "272st");
  EXPECT_EQ(unit.text("Label57"), "13");
  EXPECT_EQ(unit.text("Label28"), "5");
  EXPECT_EQ(unit.text("Label56"), "87km/h");
  // The coordinate texts are formatted from the stored values with their low bytes replaced, not
  // from the values given to the builder.
  EXPECT_EQ(unit.text("Label32"), FormatFixed7(s.latitude));
  EXPECT_EQ(unit.text("Label33"), FormatFixed7(s.longitude));
  EXPECT_EQ(unit.text("Label33").front(), '-');
}

TEST(StatusDecoder, ModemTexts) {
  struct Case {
    uint8_t state, context, csq;
    bool fr;
    const char* stateText;
    const char* csqText;
  };
  // State 8 with context 2 gives "   GPRS2", and flag 0x40 of status byte 3 swaps the three
  // leading spaces for "FR:". States 0 and 4 show "--" for any signal value, and state 9 leaves
  // only the prefix.
  const Case cases[] = {
      {8, 2, 20, false, "   GPRS2", "20"},   {7, 2, 20, false, "   GSM READY", "20"},
      {8, 1, 31, true, "FR:GPRS1", "31"},    {4, 0, 20, false, "   INITING", "--"},
      {5, 0, 20, false, "   LOGGING", "20"}, {9, 3, 0, false, "   ", "0"},
      {0, 0, 5, true, "FR:OFF", "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stateText);
    Unit unit;
    StatusPayloadBuilder b = frame();
    b.modem(c.state).gsm(c.csq, c.context, true).statusByte3(c.fr ? 0x40 : 0);
    ASSERT_TRUE(unit.decode(b));
    EXPECT_EQ(unit.text("Label19"), c.stateText);
    EXPECT_EQ(unit.text("Label21"), c.csqText);
  }
}

TEST(StatusDecoder, AcknowledgementsClearedUnlessConnectedToGprs) {
  Unit unit;
  unit.ctx.events.AckFlags = 0x11;
  ASSERT_TRUE(unit.decode(frame('"').modem(8)));
  // With modem state 8 the acknowledgement flags are kept; the next frame, with state 7, clears
  // them.
  EXPECT_EQ(unit.ctx.events.AckFlags, 0x11);
  ASSERT_TRUE(unit.decode(frame('"').modem(7)));
  EXPECT_EQ(unit.ctx.events.AckFlags, 0);
}

TEST(StatusDecoder, OperatorByFirmware) {
  struct Case {
    uint32_t firmware;
    uint8_t state;
    uint8_t byte3;
    uint8_t stateFlags;
    bool roaming;
    const char* text;
  };
  // Under kFirmware191, the operator comes from status byte 3, with "(R)" when roaming and an
  // empty text in state 5. Under 0x10900, flag 0x08 of the state flags gives "OK" or "EXT!", and
  // state 5 gives "--".
  const Case cases[] = {
      {kFirmware191, 6, 0x03, 0, false, "HOME"},  {kFirmware191, 6, 0x01, 0, true, "OBCY (R)"},
      {kFirmware191, 8, 0x02, 0, false, "LISTA"}, {kFirmware191, 7, 0x00, 0, false, "?"},
      {kFirmware191, 5, 0x03, 0, false, ""},      {0x10900, 6, 0, 0x08, false, "OK"},
      {0x10900, 6, 0, 0x00, false, "EXT!"},       {0x10900, 5, 0, 0x08, false, "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Unit unit(c.firmware);
    ASSERT_TRUE(unit.decode(frame().modem(c.state, c.roaming).statusByte3(c.byte3).stateFlags(c.stateFlags)));
    EXPECT_EQ(unit.text("Label176"), c.text);
  }
}

TEST(StatusDecoder, FieldTexts) {
  Unit unit;
  StatusPayloadBuilder b = frame('"');
  b.parameter(201).stateFlags(0x16 | 0x80).statusByte3(0x20 | 0x80).temperature(-12).cpuLoad(30);
  b.satellitesNow(14, 15).gsm(10, 0, true).trackPoints(4000000000u).alarmCounter(7).systemEvents(12);
  b.secondsToTest(59).secondsSinceReset(86400).smsSent(12005).pdpActivations(1002003).resetCounter(999);
  b.loggerIndexes(0xABC, 0xFFFFFFFF).startTime(0);
  ASSERT_TRUE(unit.decode(b));
  // Parameter 201 lies above the shown range, so it reads ">200".
  EXPECT_EQ(unit.text("Label49"), ">200");
  EXPECT_EQ(unit.text("Label43"), "ON");
  EXPECT_EQ(unit.text("Label44"), "Ochrona");
  EXPECT_EQ(unit.text("Label14"), "Failed! CHG+");
  EXPECT_EQ(unit.text("Label60"), "-12C");
  // A CPU load of 30 is shown as 70%, its complement to 100.
  EXPECT_EQ(unit.text("Label68"), "70%");
  // Fourteen satellites are shown as ">13", while the value 15 gives "--".
  EXPECT_EQ(unit.text("Label96"), ">13");
  EXPECT_EQ(unit.text("Label98"), "--");
  EXPECT_EQ(unit.text("Label107"), "dostepny");
  EXPECT_EQ(unit.text("Label26"), "NOFIX");
  EXPECT_EQ(unit.text("Label24"), "OFF");
  EXPECT_EQ(unit.text("Label66"), "4000000000");
  EXPECT_EQ(unit.text("Label85"), "7");
  EXPECT_EQ(unit.text("Label87"), "12");
  EXPECT_EQ(unit.text("Label71"), "59s");
  // 86400 s since reset takes the day form of the duration text.
  EXPECT_EQ(unit.text("Label64"), "1d00h00m00s");
  EXPECT_EQ(unit.text("Label50"), "2016-03-05");
  EXPECT_EQ(unit.text("Label51"), "14:07.09");
  // The counts use the grouped form: 12005 becomes "12 005" and 1002003 becomes "1 002 003".
  EXPECT_EQ(unit.text("Label90"), "12 005");
  EXPECT_EQ(unit.text("Label89"), "1 002 003");
  EXPECT_EQ(unit.text("Label92"), "999");
  // The logger indexes are shown as eight hex digits, and 0xFFFFFFFF is included.
  EXPECT_EQ(unit.text("Label115"), "00000ABC");
  EXPECT_EQ(unit.text("Label116"), "FFFFFFFF");
  // A start time of 0 is shown as unknown.
  EXPECT_EQ(unit.text("Label119"), "????");
  EXPECT_EQ(unit.text("Label99"), "+ENGINE");
  EXPECT_EQ(unit.text("Label100"), "OFF");

  // Queue length carried by a '"' frame; a ' ' frame does not carry it and leaves the text.
  ASSERT_TRUE(unit.decode(frame('"').parameter(17)));
  EXPECT_EQ(unit.text("Label49"), "17");
  ASSERT_TRUE(unit.decode(frame(' ').startTime(kRecordTime - 90)));
  EXPECT_EQ(unit.text("Label49"), "17");
  // A start time 90 s before the record is shown as a date and a clock joined by two spaces;
  // 14:07.09 minus 90 s is 14:05.39.
  EXPECT_EQ(unit.text("Label119"), "2016-03-05  14:05.39");
  EXPECT_EQ(unit.text("Label14"), "");
}

TEST(StatusDecoder, PowerAndIgnitionTexts) {
  struct Case {
    uint8_t stateFlags;
    uint8_t byte3;
    const char* power;
    const char* ignition;
  };
  // In these cases, flag 0x40 with 0x02 shows "Low power!" even with bit 0x80 of byte 3 set, and
  // 0x80 alone with no flags shows "Failed! CHG-". Flag 0x10 turns ignition ON, and 0x90 adds the
  // engine.
  const Case cases[] = {
      {0x40 | 0x02, 0x80, "Low power!", "OFF"},
      {0x00, 0x80, "Failed! CHG-", "OFF"},
      {0x02, 0x00, "Ładowanie", "OFF"},
      {0x10, 0x00, "", "ON"},
      {0x90, 0x00, "", "+ENGINE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    Unit unit;
    ASSERT_TRUE(unit.decode(frame().stateFlags(c.stateFlags).statusByte3(c.byte3)));
    EXPECT_EQ(unit.text("Label14"), c.power);
    EXPECT_EQ(unit.text("Label99"), c.ignition);
  }
}

TEST(StatusDecoder, ReportButtonNeedsIgnitionOutsideServiceMode) {
  Unit unit;
  // The button is disabled without ignition flag 0x10 and enabled with it. In service mode it
  // stays enabled even without the flag.
  ASSERT_TRUE(unit.decode(frame().stateFlags(0x00)));
  EXPECT_FALSE(unit.control("BitBtn1").enabled);
  ASSERT_TRUE(unit.decode(frame().stateFlags(0x10)));
  EXPECT_TRUE(unit.control("BitBtn1").enabled);
  unit.ctx.ServiceMode = true;
  ASSERT_TRUE(unit.decode(frame().stateFlags(0x00)));
  EXPECT_TRUE(unit.control("BitBtn1").enabled);
}

TEST(StatusDecoder, InputLampsAndAlarmLetters) {
  Unit unit;
  // Ignition high and redirected, IN1 and IN2 high, alarm level: IN1 high.
  ASSERT_TRUE(unit.decode(frame().inputLines(0x31).alarmLevels(0x10).extension(0x08, 0, 0)));
  EXPECT_EQ(unit.control("Shape1").background, colours::kLightBlue);
  EXPECT_EQ(unit.control("Shape5").background, colours::kWhite);
  EXPECT_EQ(unit.text("Label76"), "A");
  EXPECT_EQ(unit.text("Label77"), "P");
  EXPECT_EQ(unit.control("Label76").font, colours::kGrey);   // drawn on a lit lamp
  EXPECT_EQ(unit.text("Label73"), "A");                      // low line, alarm level 0
  EXPECT_EQ(unit.control("Label73").font, colours::kWhite);  // drawn on a dark lamp
  EXPECT_EQ(unit.control("Label2").tag, 255);                // caption turned red

  // Redirected ignition, line low: blue. The output lamp is white while the output is active.
  ASSERT_TRUE(unit.decode(frame().inputLines(0x00).extension(0x08, 0, 0).stateFlags(0x00)));
  EXPECT_EQ(unit.control("Shape1").background, colours::kBlue);
  EXPECT_EQ(unit.control("Shape9").background, colours::kWhite);
  // State flag 0x01 turns the output lamp black. Without the extension's 0x08 redirect, the
  // ignition lamp turns black too.
  ASSERT_TRUE(unit.decode(frame().stateFlags(0x01)));
  EXPECT_EQ(unit.control("Shape9").background, colours::kBlack);
  EXPECT_EQ(unit.control("Shape1").background, colours::kBlack);
}

TEST(StatusDecoder, GpsStateAndPositionFreshness) {
  Unit unit;
  // An age of 2 s makes the coordinates bold with Panel4's tag at 170. At 3 s they are not bold
  // and the tag is 85.
  ASSERT_TRUE(unit.decode(frame().gps(true, true).satellitesNow(7, 1).ageCode(0x000100 + 2)));
  EXPECT_EQ(unit.text("Label26"), "FIX");
  // FixState is 3 with a fix, 1 with no data, and 0 with no fix.
  EXPECT_EQ(unit.ctx.snapshot.FixState, 3);
  EXPECT_TRUE(unit.control("Label32").bold);
  EXPECT_EQ(unit.control("Panel4").tag, 170);

  ASSERT_TRUE(unit.decode(frame().gps(true, true).ageCode(0x000100 + 3)));
  EXPECT_FALSE(unit.control("Label32").bold);
  EXPECT_FALSE(unit.control("Label106").bold);
  EXPECT_EQ(unit.control("Panel4").tag, 85);

  ASSERT_TRUE(unit.decode(frame().gps(true, false).satellitesNow(15, 15)));
  EXPECT_EQ(unit.text("Label26"), "NODATA");
  EXPECT_EQ(unit.ctx.snapshot.FixState, 1);
  ASSERT_TRUE(unit.decode(frame().gps(false, false).satellitesNow(3, 4)));
  EXPECT_EQ(unit.text("Label26"), "NOFIX");
  EXPECT_EQ(unit.ctx.snapshot.FixState, 0);
}

TEST(StatusDecoder, GpsDistanceAndJamming) {
  Unit unit;
  EXPECT_FALSE(unit.control("Label231").visible);
  // 0x012345 is 74565, shown in km, and the raw value is kept in Label161's tag.
  ASSERT_TRUE(unit.decode(frame().extension(0, 0x012345, 0x05)));
  EXPECT_EQ(unit.text("Label162"), "74565 km");
  EXPECT_EQ(unit.control("Label161").tag, 0x012345);
  const Control& jam = unit.control("Label231");
  EXPECT_TRUE(jam.visible);
  EXPECT_EQ(jam.text, "Jamming!");
  EXPECT_EQ(jam.font, colours::kRed);
  EXPECT_EQ(jam.background, colours::kBlack);

  // Jam byte 5 gives red on black, 6 gives yellow "Interfer!", 7 gives "No jamm" on silver, and 0
  // hides the label.
  ASSERT_TRUE(unit.decode(frame().extension(0, 10, 0x06)));
  EXPECT_EQ(unit.text("Label231"), "Interfer!");
  EXPECT_EQ(unit.control("Label231").font, colours::kYellow);
  ASSERT_TRUE(unit.decode(frame().extension(0, 10, 0x07)));
  EXPECT_EQ(unit.text("Label231"), "No jamm");
  EXPECT_EQ(unit.control("Label231").background, colours::kSilver);
  ASSERT_TRUE(unit.decode(frame().extension(0, 10, 0x00)));
  EXPECT_FALSE(unit.control("Label231").visible);

  // Without the extension the distance stays and there is no jamming information.
  ASSERT_TRUE(unit.decode(frame().extension(0, 10, 0x05)));
  // A frame without the extension keeps the last distance, 10 km, and hides the jamming label.
  ASSERT_TRUE(unit.decode(frame()));
  EXPECT_EQ(unit.text("Label162"), "10 km");
  EXPECT_FALSE(unit.control("Label231").visible);
}

// After a full fade, decoding the same frame again must leave every fade-list tag at zero, so
// unchanged values get no highlight.
TEST(StatusDecoder, SameFrameTwiceLeavesEveryLabelFaded) {
  Unit unit(kFirmware191);
  StatusPayloadBuilder b = frame('"');
  b.parameter(3).inputLines(0x35).stateFlags(0x93).supplyByte(0x65).batteryByte(0x21).analog(500, 600);
  b.modem(8, true, true, true).gsm(20, 1, true).satellitesNow(9, 1).ageCode(0x000100).latitude(521234567);
  b.smsSent(5).pdpActivations(6).resetCounter(7).startTime(kRecordTime - 100).extension(0x01, 1234, 0x05);
  b.gsmCell({0x12, 0x34, 0x56, 0x78, 0x26, 0x0F, 0xFF}).transferStats(1500, 2500000, 3, 50);
  b.systemBlock(0x03, 0x80, {12, 0x1B, 3, 0x05});
  ASSERT_TRUE(unit.decode(b));
  const std::span<const Board::Handle> fade = unit.ctx.view.fadeList();
  // A full fade means any tag above zero after the second decode can only come from that decode.
  FadeStep(unit.board, fade, 0xFFFFFFFFu);
  // The change record is cleared so that only the second decode's writes are counted.
  unit.board.takeChanged();
  ASSERT_TRUE(unit.decode(b));
  for (Board::Handle h : unit.ctx.view.fadeList())
    EXPECT_EQ(unit.board.get(h).tag, 0) << unit.board.controlName(h) << " " << unit.board.get(h).text;
}

// Decodes the frame, clears the labels' texts as a new unit's reset or the user would, and checks
// that the same frame shows every one of them again with the highlight of a change, while a further
// frame with nothing changed and nothing cleared highlights none of them.
void expectClearedLabelsShownAgain(Unit& unit, const StatusPayloadBuilder& b, std::span<const char* const> labels) {
  ASSERT_TRUE(unit.decode(b));
  std::vector<std::string> shown;
  for (const char* name : labels) {
    shown.push_back(unit.text(name));
    // An empty or " " text would still match after clearing, which would hide a label that was
    // never shown again.
    EXPECT_FALSE(shown.back().empty() || shown.back() == " ") << name << " shows nothing to compare";
  }
  // Fading first means a non-zero tag later can only come from the next decode.
  FadeStep(unit.board, unit.ctx.view.fadeList(), 0xFFFFFFFFu);
  // The texts are written outside the decoder, as a reset or a user would write them.
  for (const char* name : labels) unit.board.edit(name).text = "";
  ASSERT_TRUE(unit.decode(b));
  for (size_t i = 0; i < labels.size(); ++i) {
    // The same raw values must bring back exactly the same texts, even though unchanged fields are
    // not formatted again.
    EXPECT_EQ(unit.text(labels[i]), shown[i]) << labels[i];
    EXPECT_NE(unit.control(labels[i]).tag, 0) << labels[i] << " is highlighted as a change";
  }
  FadeStep(unit.board, unit.ctx.view.fadeList(), 0xFFFFFFFFu);
  unit.board.takeChanged();
  // A further identical frame, with nothing cleared, must highlight none of the labels.
  ASSERT_TRUE(unit.decode(b));
  for (const char* name : labels) EXPECT_EQ(unit.control(name).tag, 0) << name;
}

// Formatting is skipped for fields whose raw values did not change, but a label whose text was
// changed elsewhere since (a new unit's reset, a user's clearing) is shown again by the next frame.
TEST(StatusDecoder, ALabelChangedElsewhereIsShownAgainByTheSameFrame) {
  Unit unit(kFirmware191);
  StatusPayloadBuilder b = frame('"');
  b.supplyByte(0x65).batteryByte(0x21).analog(500, 600).satellitesNow(9, 1).ageCode(0x000100).latitude(521234567);
  b.smsSent(5).startTime(kRecordTime - 100).trackPoints(77).loggerIndexes(0x100, 0x200);
  // The labels cover counts, coordinates, clocks, dates, voltages and indexes, each formatted from
  // its own raw value.
  const char* labels[] = {"Label66", "Label32",  "Label52", "Label53",  "Label117", "Label119",
                          "Label12", "Label103", "Label90", "Label115", "Label50",  "Label96"};
  expectClearedLabelsShownAgain(unit, b, labels);
}

// The same rule for the labels whose texts are kept from the last frame's raw values (modem, cell,
// system block, driver key, probes, analog input): cleared elsewhere, they are shown again by the
// same frame with the highlight of a change, and left alone by it otherwise.
TEST(StatusDecoder, AKeptTextChangedElsewhereIsShownAgainByTheSameFrame) {
  namespace mc = main_controls;
  Unit unit(kFirmware191);
  StatusPayloadBuilder b = frame('"');
  b.analog(500, 600).modem(8, true, true, true).gsm(20, 1, true);
  b.gsmCell({0x12, 0x34, 0x56, 0x78, 0x26, 0x0F, 0xFF}).systemBlock(0x03, 0x80, {12, 0x1B, 3, 0x05});
  b.append({'W', 0xC5, 0x03, 1, 2, 3, 4, 5, 6}).append({'R', 0x03, 0x10, 0x01, 0x20, 0x02});
  // The labels cover modem, cell, system block, driver key, probe and analog texts, each with its
  // source block in the frame above.
  const char* labels[] = {mc::kModemState, mc::kCsq,     mc::kOperator,     mc::kLacCid, mc::kOperatorCode,
                          mc::kCpuVcc,     mc::kAccel3D, mc::kDriverKey,    mc::kProbe1, mc::kProbe2,
                          mc::kProbeCount, mc::kAnalog2, mc::kAuthorization};
  expectClearedLabelsShownAgain(unit, b, labels);
}

TEST(StatusDecoder, FadeListFollowsPanels) {
  Unit unit;
  DetailedView& view = unit.ctx.view;
  // The base size is taken with every panel visible.
  const size_t base = view.fadeList().size();
  unit.board.setVisible(unit.board.handle("Panel10"), false);
  unit.board.setVisible(unit.board.handle("MobileEyePanel"), false);
  unit.board.setVisible(unit.board.handle("TachoPanel"), false);
  const size_t bare = view.fadeList().size();
  // Hiding the three panels removes 27 handles. TachoPanel alone accounts for one, as showing it
  // again proves.
  EXPECT_EQ(base - bare, 24u + 2u + 1u);
  unit.board.setVisible(unit.board.handle("TachoPanel"), true);
  const auto list = view.fadeList();
  EXPECT_EQ(list.size(), bare + 1);
  // In the list, Tacho's label sits third from the end, EcoStatus ends the list, and Label12 opens
  // it.
  EXPECT_EQ(unit.board.controlName(list[list.size() - 3]), "TachoLabel");
  EXPECT_EQ(unit.board.controlName(list.back()), "EcoStatus");
  EXPECT_EQ(unit.board.controlName(list.front()), "Label12");
}

// The calibration core takes the readings of every status frame through its interface, and only
// while its window is shown.
TEST(StatusDecoder, CalibrationCoreGetsReadingsThroughItsInterfaceOnlyWhileShown) {
  // The fake records every set of readings it receives and reports the shown state the test sets.
  struct Core : CalibrationReadingsSink {
    bool isShown = false;
    std::vector<CalibrationReadings> got;
    bool shown() const override { return isShown; }
    void UpdateReadings(const CalibrationReadings& r) override { got.push_back(r); }
  } core;
  Unit unit;
  unit.identity.text = "QT-610 unit";
  // The context reaches the core only through this pointer.
  unit.ctx.windows.calibration = &core;
  StatusPayloadBuilder b = frame();
  b.analog(100, 200).supplyByte(0x65);
  ASSERT_TRUE(unit.decode(b));
  // While the window is hidden, no readings are passed on.
  EXPECT_TRUE(core.got.empty());
  core.isShown = true;
  ASSERT_TRUE(unit.decode(b));
  ASSERT_EQ(core.got.size(), 1u);
  EXPECT_EQ(core.got[0].ain1Raw, 100);
  EXPECT_EQ(core.got[0].ain2Raw, 200);
  // The frame carries no 'R' block, so probe 1 holds kNoProbeReading.
  EXPECT_EQ(core.got[0].probe1, kNoProbeReading);
  // The code 1206 comes from supply byte 0x65, as in the voltage test.
  EXPECT_EQ(core.got[0].supplyCode, 1206);
  EXPECT_EQ(core.got[0].identityText, "QT-610 unit");
}

// Contexts the session did not equip never share accessory state (vehicle code, key counter,
// resolved handles), whatever ran before on another context.
TEST(StatusDecoder, EachBareContextKeepsItsOwnAccessoryState) {
  Unit first;
  Unit second;
  // The first context's state is changed so that any sharing would show in the second context's
  // state.
  AccessoryState& a = accessoryState(first.ctx);
  a.keyCounter = 5;
  a.lastVehicleCode = 0x42;
  AccessoryState& b = accessoryState(second.ctx);
  // The two contexts get separate objects, and the second starts from zero values.
  EXPECT_NE(&a, &b);
  EXPECT_EQ(b.keyCounter, 0);
  EXPECT_EQ(b.lastVehicleCode, 0);
  // The same context always returns the same object, so its changes persist between calls.
  EXPECT_EQ(&accessoryState(first.ctx), &a);
}

}  // namespace
}  // namespace vistrel
