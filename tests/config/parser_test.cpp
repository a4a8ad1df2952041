// The answer parser: exact key matching, the four value syntaxes and their ends, the optional
// RPM divider; the request texts against the key table.
#include "config/config_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "common/format.h"

namespace vistrel {
namespace {

// The test's own writer of a well-formed answer: every key of the stage with the value
// `valueOf(key)` in the key's syntax, separated by commas.
std::string answerFor(ReadAnswerShape shape, const std::function<std::string(const ConfigKeyDef&)>& valueOf) {
  std::string a = "ODC OK:";
  bool first = true;
  for (const ConfigKeyDef& k : stageKeys(shape)) {
    // The comma goes before every key except the first, so the answer has no trailing comma.
    if (!first) a += ",";
    first = false;
    a += std::string(k.name) + "=" + valueOf(k);
  }
  return a;
}

// One valid value per syntax. 7 fits a byte, and 1000 needs Dec16's two bytes. Binary 101 is 5.
// Hex gives two 'A' digits per byte of the key, so a 4-byte key gets 'AAAAAAAA' and is stored as
// four 0xAA bytes.
std::string plainValue(const ConfigKeyDef& k) {
  switch (k.syntax) {
    case KeySyntax::Dec8: return "7";
    case KeySyntax::Dec16: return "1000";
    case KeySyntax::Bin8: return "101";
    case KeySyntax::Hex: return "'" + std::string(2 * k.size, 'A') + "'";
  }
  return {};
}

// Each request is GPS?ODC: followed by the stage's key names, comma-separated in table order. Only
// Stage3WithRpm then asks for LIRP, the optional RPM divider.
TEST(ConfigParser, RequestsListTheStageKeysInTableOrder) {
  for (auto shape : {ReadAnswerShape::Stage1, ReadAnswerShape::Stage2, ReadAnswerShape::Stage3Short,
                     ReadAnswerShape::Stage3, ReadAnswerShape::Stage3WithRpm}) {
    std::string expected = "GPS?ODC:";
    bool first = true;
    for (const ConfigKeyDef& k : stageKeys(shape)) {
      expected += (first ? "" : ",") + std::string(k.name);
      first = false;
    }
    if (shape == ReadAnswerShape::Stage3WithRpm) expected += ",LIRP";
    EXPECT_EQ(readRequest(shape), expected);
  }
  // The stage sizes are pinned, so adding or moving a key in the table shows up here.
  EXPECT_EQ(stageKeys(ReadAnswerShape::Stage1).size(), 18u);
  EXPECT_EQ(stageKeys(ReadAnswerShape::Stage2).size(), 30u);
  EXPECT_EQ(std::string(kReadRequest3Short), "GPS?ODC:BTGP,A1CF,A1DL,A2CF,A2DL");
}

// The cases mark the boundaries. Model letters '0' and '@' get the short list even with firmware
// 0x355. 'A', 'C' and 'S' get the full list, with the RPM key from firmware 0x332 upward, while
// 0x331 and 0x300 go without it.
TEST(ConfigParser, Stage3RequestDependsOnModelAndFirmware) {
  struct Case {
    char model;
    uint16_t firmware;
    ReadAnswerShape shape;
  };
  for (const Case& c : {Case{'0', 0x355, ReadAnswerShape::Stage3Short}, Case{'@', 0x332, ReadAnswerShape::Stage3Short},
                        Case{'A', 0x331, ReadAnswerShape::Stage3}, Case{'A', 0x332, ReadAnswerShape::Stage3WithRpm},
                        Case{'S', 0x355, ReadAnswerShape::Stage3WithRpm}, Case{'C', 0x300, ReadAnswerShape::Stage3}}) {
    // std::hex makes a failure print the firmware code as it is written in the cases, e.g. 332.
    EXPECT_EQ(stage3Shape(c.model, c.firmware), c.shape) << c.model << std::hex << c.firmware;
  }
  EXPECT_EQ(std::string(readRequest(ReadAnswerShape::Stage3)).find("LIRP"), std::string::npos);
  // The divider key is asked for right after AULD.
  EXPECT_NE(std::string(readRequest(ReadAnswerShape::Stage3WithRpm)).find(",AULD,LIRP"), std::string::npos);
}

// With plainValue, binary keys such as AUCF and AULD read as 5 and decimal TSAU as 7. LICF's 1000
// takes two bytes, and CARI's four bytes at 60 to 63 become 0xAA.
TEST(ConfigParser, EveryKeyLandsAtItsPlace) {
  ConfigRecord r;
  const auto parsed = parseConfigAnswer(answerFor(ReadAnswerShape::Stage3, plainValue), ReadAnswerShape::Stage3, r);
  ASSERT_TRUE(parsed.ok) << parsed.failedKey;
  EXPECT_EQ(r.value("AUCF"), 5u);
  EXPECT_EQ(r.value("TSAU"), 7u);
  EXPECT_EQ(r.value("LICF"), 1000u);  // little-endian
  // 1000 is 0x03E8: the low byte E8 lands at offset 79 and the high byte 03 at 80.
  EXPECT_EQ(r.bytes[79], 0xE8);
  EXPECT_EQ(r.bytes[80], 0x03);
  for (int i = 60; i < 64; ++i) EXPECT_EQ(r.bytes[i], 0xAA);
  EXPECT_EQ(r.value("AULD"), 5u);
  // The plain Stage3 list has no LIRP, so the fresh record's zero stays.
  EXPECT_EQ(r.value("LIRP"), 0u);
  // Stage 3 writes nothing of stages 1 and 2.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(r.bytes[i], 0) << i;
}

// One key's value text in an otherwise well-formed answer, with what is stored or that it fails.
TEST(ConfigParser, ValueSyntaxTable) {
  // The shape defaults to Stage1, so the stage-1 cases leave it out. The offset is the first byte
  // of the replaced key.
  struct Case {
    const char* name;
    const char* key;    // the key whose value is replaced
    std::string value;  // its text (may carry what follows)
    bool ok;
    int offset;  // where to look
    std::vector<uint8_t> stored;
    ReadAnswerShape shape = ReadAnswerShape::Stage1;
  };
  // TSW1 is stage 1's first key and IFZA its last. A decimal value ends at a comma, a space or the
  // end, so '3\r' and '9\r' fail. A binary value that ends the answer may be followed by CR. A
  // ninth binary digit fails where the next key's name is expected. Hex needs quotes, upper-case
  // digits and exactly two digits per byte.
  const std::vector<Case> cases = {
      {"dec8 255", "TSW1", "255", true, 0, {255}},
      {"dec8 256 fails", "TSW1", "256", false, 0, {}},
      {"dec8 with leading zeros", "TSW1", "007", true, 0, {7}},
      {"dec8 overflowing digits fail", "TSW1", "99999999999", false, 0, {}},
      {"dec8 must start with a digit", "TSW1", "-1", false, 0, {}},
      {"dec8 empty fails", "TSW1", "", false, 0, {}},
      {"dec8 followed by CR fails", "TSW1", "3\r", false, 0, {}},
      {"dec8 followed by a letter fails", "TSW1", "3x", false, 0, {}},
      {"last dec8 followed by a space is accepted", "IFZA", "9 ", true, 17, {9}},
      {"last dec8 followed by CR fails", "IFZA", "9\r", false, 17, {}},
      {"bin8 101 is 5", "DSZA", "101", true, 36, {5}, ReadAnswerShape::Stage2},
      {"bin8 eight ones", "DSZA", "11111111", true, 36, {255}, ReadAnswerShape::Stage2},
      {"bin8 nine ones fail at the next key", "DSZA", "111111111", false, 36, {}, ReadAnswerShape::Stage2},
      {"bin8 with a 2 fails", "DSZA", "12", false, 36, {}, ReadAnswerShape::Stage2},
      {"bin8 empty fails", "DSZA", "", false, 36, {}, ReadAnswerShape::Stage2},
      {"last bin8 followed by CR is accepted", "DPW4", "11\r", true, 47, {3}, ReadAnswerShape::Stage2},
      {"hex 0A0B0C0D", "CARI", "'0A0B0C0D'", true, 60, {0x0A, 0x0B, 0x0C, 0x0D}, ReadAnswerShape::Stage3},
      {"hex lower case fails", "CARI", "'0a0B0C0D'", false, 60, {}, ReadAnswerShape::Stage3},
      {"hex too short fails", "CARI", "'0A0B0C'", false, 60, {}, ReadAnswerShape::Stage3},
      {"hex without quotes fails", "CARI", "0A0B0C0D", false, 60, {}, ReadAnswerShape::Stage3},
      {"hex one byte", "ACCF", "'F0'", true, 77, {0xF0}, ReadAnswerShape::Stage3},
      {"dec16 65535", "LICF", "65535", true, 79, {0xFF, 0xFF}, ReadAnswerShape::Stage3},
      {"dec16 65536 fails", "LICF", "65536", false, 79, {}, ReadAnswerShape::Stage3},
  };
  // Every other key keeps its plain value, so only the replaced text can decide the outcome.
  for (const Case& c : cases) {
    const std::string answer =
        answerFor(c.shape, [&](const ConfigKeyDef& k) { return k.name == c.key ? c.value : plainValue(k); });
    ConfigRecord r;
    const auto parsed = parseConfigAnswer(answer, c.shape, r);
    EXPECT_EQ(parsed.ok, c.ok) << c.name << ": " << answer;
    // Failing cases list no stored bytes, so only accepted values are checked in the record.
    for (size_t i = 0; i < c.stored.size(); ++i) EXPECT_EQ(r.bytes[c.offset + i], c.stored[i]) << c.name;
  }
}

// Each case breaks one rule. failedKey names the key expected where parsing stopped, and it is
// empty when the "ODC OK:" prefix itself is wrong.
TEST(ConfigParser, KeysMatchExactlyInOrder) {
  const std::string good = answerFor(ReadAnswerShape::Stage1, plainValue);
  ConfigRecord r;
  EXPECT_TRUE(parseConfigAnswer(good, ReadAnswerShape::Stage1, r).ok);
  struct Case {
    const char* name;
    std::string answer;
    const char* failedKey;
  };
  std::string swapped = good;
  // "ODC OK:" is 7 characters and "TSW1=7," another 7, so offsets 10 and 17 are the digits in the
  // two key names.
  std::swap(swapped[7 + 3], swapped[7 + 7 + 3]);  // TSW1=7,TSW2=7 -> TSW2=7,TSW1=7
  std::string lower = good;
  lower[7] = 't';
  // Cutting 6 characters removes "IFZA=7" and leaves a trailing comma, so parsing stops where IFZA
  // was expected.
  const std::vector<Case> cases = {
      {"prefix missing", good.substr(7), ""},
      {"other prefix", "ODC ER:" + good.substr(7), ""},
      {"reordered keys", swapped, "TSW1"},
      {"lower-case key", lower, "TSW1"},
      {"a key missing", "ODC OK:TSW1=1,TSW3=1", "TSW2"},
      {"cut short", good.substr(0, good.size() - 6), "IFZA"},
      {"an extra key in between", "ODC OK:TSW1=1,XXXX=1,TSW2=1", "TSW2"},
      {"no equals sign", "ODC OK:TSW1:1", "TSW1"},
  };
  for (const Case& c : cases) {
    ConfigRecord w;
    const auto parsed = parseConfigAnswer(c.answer, ReadAnswerShape::Stage1, w);
    EXPECT_FALSE(parsed.ok) << c.name;
    EXPECT_EQ(parsed.failedKey, c.failedKey) << c.name;
  }
  // A decimal value ends only at a comma, a space or the end: without commas it fails.
  std::string noCommas = good;
  std::erase(noCommas, ',');
  // Each value would run into the next key's name, so stage 1's all-decimal answer fails.
  EXPECT_FALSE(parseConfigAnswer(noCommas, ReadAnswerShape::Stage1, r).ok);
  // The comma is optional after a value that ends by itself (a closing quote, an eighth digit).
  EXPECT_TRUE(parseConfigAnswer("ODC OK:BTGP=11111111A1CF=1,A1DL=1,A2CF=1,A2DL=1", ReadAnswerShape::Stage3Short, r).ok);
}

// The first eight digits are already stored (0xFF) before the failure. position points at the
// ninth '1', where the key A1CF was expected.
TEST(ConfigParser, NineBinaryDigitsStoreTheFirstEightAndFailAtTheNextKey) {
  const std::string answer = "ODC OK:BTGP=111111111,A1CF=0,A1DL=0,A2CF=0,A2DL=0";
  ConfigRecord r;
  const auto parsed = parseConfigAnswer(answer, ReadAnswerShape::Stage3Short, r);
  EXPECT_FALSE(parsed.ok);
  EXPECT_EQ(r.value("BTGP"), 255u);
  EXPECT_EQ(parsed.failedKey, "A1CF");
  EXPECT_EQ(parsed.position, answer.find("1,A1CF"));
}

// Whatever follows the stage-3 keys, the parse succeeds. Only a readable LIRP value in range is
// taken; otherwise rpmDivider is -1 and the field holds 0.
TEST(ConfigParser, RpmDividerIsOptional) {
  const std::string body = answerFor(ReadAnswerShape::Stage3WithRpm, plainValue);
  struct Case {
    const char* name;
    std::string tail;
    int32_t divider;
    uint32_t stored;
  };
  const std::vector<Case> cases = {
      {"reported", ",LIRP=512", 512, 512},
      {"unknown to the unit", ",LIRP?", -1, 0},
      {"missing", "", -1, 0},
      {"unreadable", ",LIRP=abc", -1, 0},
      {"out of range", ",LIRP=70000", -1, 0},
      {"something else", ",XXXX=1", -1, 0},
  };
  for (const Case& c : cases) {
    ConfigRecord r;
    // 999 set before parsing shows that the parse resets LIRP even when the answer carries none.
    r.setValue("LIRP", 999);  // a stale value is cleared
    const auto parsed = parseConfigAnswer(body + c.tail, ReadAnswerShape::Stage3WithRpm, r);
    EXPECT_TRUE(parsed.ok) << c.name;
    EXPECT_EQ(parsed.rpmDivider, c.divider) << c.name;
    EXPECT_EQ(r.value("LIRP"), c.stored) << c.name;
  }
}

// BTGP=1001 is binary 9, A1CF=101011 is 0x2B and A2CF=10000 is 0x10, while A1DL=10 reads as
// decimal 10.
TEST(ConfigParser, ShortStage3ReadsOnlyItsFiveKeys) {
  ConfigRecord r;
  ASSERT_TRUE(
      parseConfigAnswer("ODC OK:BTGP=1001,A1CF=101011,A1DL=10,A2CF=10000,A2DL=0", ReadAnswerShape::Stage3Short, r).ok);
  EXPECT_EQ(r.value("BTGP"), 9u);
  EXPECT_EQ(r.value("A1CF"), 0x2Bu);
  EXPECT_EQ(r.value("A1DL"), 10u);
  EXPECT_EQ(r.value("A2CF"), 0x10u);
  // The full stage-3 list fails on such an answer.
  EXPECT_FALSE(
      parseConfigAnswer("ODC OK:BTGP=1001,A1CF=101011,A1DL=10,A2CF=10000,A2DL=0", ReadAnswerShape::Stage3, r).ok);
}

// Values are written back in each key's syntax. Binary has no leading zeros ("0" for 0, "10000000"
// for 0x80). Dec16 0xB401 becomes 46081. Hex bytes appear in record order, upper case and quoted.
TEST(ConfigParser, ValueTextsRoundTrip) {
  ConfigRecord r;
  r.setValue("BTGP", 0x80);
  r.setValue("DSZA", 0);
  r.setValue("LICF", 0xB401);
  auto cari = r.field("CARI");
  cari[0] = 0xC4, cari[1] = 0xB3, cari[2] = 0xA2, cari[3] = 0x01;
  EXPECT_EQ(configValueText(*findConfigKey("BTGP"), r), "10000000");
  EXPECT_EQ(configValueText(*findConfigKey("DSZA"), r), "0");
  EXPECT_EQ(configValueText(*findConfigKey("LICF"), r), "46081");
  EXPECT_EQ(configValueText(*findConfigKey("CARI"), r), "'C4B3A201'");
  EXPECT_EQ(bin8Text(5), "101");
}

}  // namespace
}  // namespace vistrel
