// Temperature and humidity expanders ('P'): the record texts (inputs, output, key, temperature and
// humidity values, errors), the malformed-record path, the silent expanders and the block length.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/expanders.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// Two bytes, low byte first: 0x1903 becomes {0x03, 0x19}.
std::vector<uint8_t> le(uint16_t t) { return {static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8)}; }

// The header byte h is followed by n. In the tests, n's high bit announces a seven-byte key and
// its low bits the value count: 0x83 means a key plus three values, and 0x80 means a key alone.
std::vector<uint8_t> record(uint8_t h, uint8_t n, std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> r = {h, n};
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// The length byte counts everything after itself, from the group byte on. Two 5-byte records give
// a 13-byte block with length 11.
std::vector<uint8_t> block(uint8_t g, std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> b = {'P', 0, g};
  for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
  b[1] = static_cast<uint8_t>(b.size() - 2);
  return b;
}

// In these examples the value's high byte carries the whole degrees, 0x19 showing as +25 and 0xFB
// as -5. 0x8002 reads as an error, so the short text counts no good value of one.
TEST(ExpanderRecord, TemperatureValues) {
  struct Case {
    uint16_t t;
    const char* line;
    int good;
  };
  const Case cases[] = {
      {0x1903, "\r 4:  +25.0°C", 1},
      {0x1963, "\r 4:  +25.7°C", 1},
      {0x8002, "\r 3: Błąd !! ", 0},
      {0xFB20, "\r 1:   -5.2°C", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    std::string shortText, detail;
    // A 2-byte header, a 1-byte group header and a 2-byte value make the 5 bytes consumed.
    const auto r = record(0x00, 1, {{0x10}, le(c.t)});
    EXPECT_EQ(DecodeExpanderRecord(r, shortText, detail), 5u);
    EXPECT_EQ(detail, std::string("\rWejscia: 000\rWyjscie: -\r \r\rTEMPERATURA(1):") + c.line);
    EXPECT_EQ(shortText, c.good ? " TEMP: 1/1 " : " TEMP: 0/1 ");
  }
}

// Header 0xC5 shows inputs "+0+" and an output of 0, where header 0x00 gives "000" and "-". The
// key bytes print in their sent order. The short text counts two good values out of three, since
// the last humidity value is an error.
TEST(ExpanderRecord, KeyInputsOutputAndHumidity) {
  std::string shortText, detail;
  const auto r = record(
      0xC5, 0x83,
      {{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}, {0x10}, le(0x1903), {0x21}, le(0x160E), {91}, le(0x800D), {0}});
  EXPECT_EQ(DecodeExpanderRecord(r, shortText, detail), r.size());
  EXPECT_EQ(detail,
            "\rWejscia: +0+\rWyjscie: 0\rIB:11223344556677\r"
            "\rTEMPERATURA(1):\r 4:  +25.0°C"
            "\r\rWILGOTNOŚĆ(2) korekcja:\r 3? ~45% /  +22.0°C\r 2: Błąd !!");
  EXPECT_EQ(shortText, " TEMP: 2/3 , IB:11223344556677");
}

// Each malformed record consumes nothing and replaces both texts with fixed error markers.
TEST(ExpanderRecord, MalformedRecords) {
  struct Case {
    const char* scenario;
    std::vector<uint8_t> r;
  };
  const Case cases[] = {
      {"group header 0x35", record(0, 1, {{0x35}, le(0x1903)})},
      {"values beyond the record", record(0, 2, {{0x11}, le(0x1903)})},
      {"group header missing", record(0, 1, {})},
      {"key cut short", record(0, 0x80, {{1, 2, 3}})},
      {"no header bytes", {0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    std::string shortText, detail;
    EXPECT_EQ(DecodeExpanderRecord(c.r, shortText, detail), 0u);
    EXPECT_EQ(shortText, "????");
    EXPECT_EQ(detail, "dataerror");
  }
}

// Group byte 0x0C announces a record for each expander. Label236 and Label237 take them in order,
// and the hint turns each "\r" into "\r\n" under an "EXPANDER n" heading.
TEST(ExpanderBlock, TwoExpanders) {
  AccessoryUnit unit;
  const auto b = block(0x0C, {record(0x01, 1, {{0x10}, le(0x1903)}), record(0x00, 1, {{0x10}, le(0x8002)})});
  // 11 is this block's length byte; the full 13 bytes are consumed.
  EXPECT_EQ(unit.run(DecodeExpanderBlock, b, 11), b.size());
  EXPECT_EQ(unit.text("Label236"), " TEMP: 1/1 ");
  EXPECT_EQ(unit.hint("Label236"),
            "EXPANDER 1\r\nWejscia: +00\r\nWyjscie: -\r\n \r\n\r\nTEMPERATURA(1):\r\n 4:  +25.0°C");
  EXPECT_EQ(unit.text("Label237"), " TEMP: 0/1 ");
  // The count reads answering over silent expanders, compared with the silent cases' "0/1" and
  // "0/2".
  EXPECT_EQ(unit.text("Label233"), "2/0");
}

TEST(ExpanderBlock, SilentAndSwitchedOffExpanders) {
  struct Case {
    const char* scenario;
    uint8_t g;
    const char* line1;
    const char* hint1;
    const char* line2;
    const char* hint2;
    const char* count;
  };
  const Case cases[] = {
      {"expander 1 silent, no record", 0x40, "! TEMP: Brak odpowiedzi!!", "Brak odpowiedzi z expandera temperatury!",
       "-", "Wylączone", "0/1"},
      {"both silent", 0xC0, "! TEMP: Brak odpowiedzi!!", "Brak odpowiedzi z expandera temperatury!",
       "! TEMP: Brak odpowiedzi!!", "Brak odpowiedzi z expandera temperatury!", "0/2"},
      {"both off", 0x00, "-", "Wylączone", "-", "Wylączone", "0/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    const auto b = block(c.g, {});
    // With no records, only the 3 header bytes are consumed.
    EXPECT_EQ(unit.run(DecodeExpanderBlock, b), 3u);
    EXPECT_EQ(unit.text("Label236"), c.line1);
    EXPECT_EQ(unit.hint("Label236"), c.hint1);
    EXPECT_EQ(unit.text("Label237"), c.line2);
    EXPECT_EQ(unit.hint("Label237"), c.hint2);
    EXPECT_EQ(unit.text("Label233"), c.count);
  }
}

// Any malformed or missing record makes the whole block consume nothing and marks all three labels
// and both hints as errors.
TEST(ExpanderBlock, MalformedRecordConsumesNothing) {
  struct Case {
    const char* scenario;
    std::vector<uint8_t> b;
  };
  const Case cases[] = {
      {"header 0x35", block(0x04, {record(0, 1, {{0x35}, le(0x1903)})})},
      {"second record malformed", block(0x0C, {record(0, 1, {{0x10}, le(0x1903)}), record(0, 1, {{0x45}})})},
      {"record runs beyond the declared length",
       [] {
         auto b = block(0x04, {record(0, 1, {{0x10}, le(0x1903)})});
         b[1] -= 1;  // the value's last byte now lies outside the block
         return b;
       }()},
      {"record announced, none sent", block(0x04, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    // Nothing is consumed even when the first record was sound.
    EXPECT_EQ(unit.run(DecodeExpanderBlock, c.b), 0u);
    EXPECT_EQ(unit.text("Label233"), "???");
    EXPECT_EQ(unit.text("Label236"), "???");
    EXPECT_EQ(unit.text("Label237"), "???");
    EXPECT_EQ(unit.hint("Label236"), "error");
    EXPECT_EQ(unit.hint("Label237"), "error");
  }
}

// The cases are: a non-'P' block, a length of 5 with only two bytes after it, a lone 'P', and an
// empty span. Each clears the labels to a blank and the hint preset to "old" to empty.
TEST(ExpanderBlock, AbsentOrCutShort) {
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'L', 0}, std::vector<uint8_t>{'P', 5, 0, 1},
                                            std::vector<uint8_t>{'P'}, std::vector<uint8_t>{}}) {
    AccessoryUnit unit;
    unit.board.setHint(unit.board.handle("Label236"), "old");
    EXPECT_EQ(unit.run(DecodeExpanderBlock, bytes), 0u);
    EXPECT_EQ(unit.text("Label233"), " ");
    EXPECT_EQ(unit.text("Label236"), " ");
    EXPECT_EQ(unit.hint("Label236"), "");
  }
}

TEST(ExpanderBlock, LengthZeroHasNoFlags) {
  AccessoryUnit unit;
  // With length 0 the following 0xFF is outside the block, so no flags are read and only 2 bytes
  // are consumed.
  EXPECT_EQ(unit.run(DecodeExpanderBlock, {'P', 0, 0xFF}), 2u);
  EXPECT_EQ(unit.text("Label233"), "0/0");
}

}  // namespace
}  // namespace vistrel
