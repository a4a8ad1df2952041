// CAN data blocks: every field of the 'C', 'c' and 'm' blocks and its "none" value, total fuel and
// the whole litres kept for the counter dialog, tachograph bytes, flag rows, module program texts
// per interface type, the 3D accelerometer variant, and the legacy block 'N' with its extent.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/can_blocks.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;
using test::canBlock;
using test::legacyCanBlock;
using test::put;

// Each case writes one field into a full 'C' block over a preset "previous" text, so a "none"
// value must clear the label. Worked values: 125 of 250 is 50%. 201 distance steps of 5 m is 1005
// m. 8000 / 8 gives 1000rpm. 25 × 3 min is 1h/15m. Coolant 65 - 40 is 25. Axle 2001 × 0.5 kg is
// 1000kg. With bit 30 set total fuel counts 1/512 l, so 0xA00 is 2560 / 512 = 5.00 L. Without it,
// 0x14 is 20 half litres, 10 L.
TEST(CanBlock, FieldTexts) {
  struct Case {
    const char* scenario;
    size_t offset;
    uint32_t value;
    size_t size;
    const char* label;
    const char* expected;
  };
  const Case cases[] = {
      {"speed", 2, 87, 1, "Label135", "87km/h"},
      {"speed none", 2, 255, 1, "Label135", ""},
      {"fuel level 125 is half", 8, 125, 1, "Label138", "50%"},
      {"fuel level none", 8, 255, 1, "Label138", ""},
      {"accelerator", 9, 250, 1, "Label136", "100%"},
      {"distance: km and the metres beyond them", 4, 201, 4, "Label141", "1km/5m"},
      {"distance: 199 steps", 4, 199, 4, "Label141", "0km/995m"},
      {"distance none", 4, 0xFFFFFFFF, 4, "Label141", ""},
      {"engine speed x 8", 10, 8000, 2, "Label139", "1000rpm"},
      {"engine speed none", 10, 0xFFFF, 2, "Label139", ""},
      {"fuel rate in 1/20 l/h", 12, 25, 2, "Label143", "1.2l/h"},
      {"total fuel in 1/512 l", 14, 0x40000A00, 4, "Label137", "5.00 L"},
      {"total fuel with a fraction", 14, 0x40000A00 + 256, 4, "Label137", "5.49 L"},
      {"total fuel in half litres", 14, 0x14, 4, "Label137", "10 L"},
      {"total fuel none", 14, 0xFFFFFFFF, 4, "Label137", ""},
      {"engine hours 25", 18, 25, 4, "Label140", "1h/15m"},
      {"engine hours none", 18, 0xFFFFFFFF, 4, "Label140", ""},
      {"coolant", 22, 65, 1, "Label142", "25stC"},
      {"coolant below zero", 22, 30, 1, "Label142", "-10stC"},
      {"tachograph 0x2B", 23, 0x2B, 1, "Label149", "+Drive/4.5h"},
      {"tachograph driver 2", 24, 0xE0, 1, "Label150", "-Rest/error"},
      {"tachograph 0x07", 23, 0x07, 1, "Label149", ""},
      {"axle 1 in 0.5 kg", 25, 2001, 2, "Label151", "1000kg"},
      {"axle 2 in 2 kg", 27, 500, 2, "Label144", "1000kg"},
      {"axle 3 none", 29, 0xFFFF, 2, "Label153", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    unit.board.setText(unit.board.handle(c.label), "previous");
    auto block = canBlock('C');
    put(block, c.offset, c.value, c.size);
    // A 'C' block always consumes 32 bytes and marks CAN data present, whatever its fields hold.
    EXPECT_EQ(unit.run(DecodeCanBlock, block), 32u);
    EXPECT_EQ(unit.text(c.label), c.expected);
    EXPECT_TRUE(unit.ctx.snapshot.canData);
  }
}

TEST(CanBlock, TotalFuelKeepsWholeLitresForTheCounterDialog) {
  struct Case {
    uint32_t value;
    int64_t litres;
  };
  // 0x15 is 21 half litres, 10.5 l, kept as 10. The whole litres go both to Label128's tag and to
  // `totalFuelLitres`.
  for (const Case& c : {Case{0x40000A00, 5}, Case{0x14, 10}, Case{0x15, 10}}) {
    AccessoryUnit unit;
    auto block = canBlock('C');
    put(block, 14, c.value, 4);
    unit.run(DecodeCanBlock, block);
    EXPECT_EQ(unit.control("Label128").tag, c.litres) << std::hex << c.value;
    EXPECT_EQ(unit.acc.totalFuelLitres, c.litres);
  }
}

TEST(CanBlock, LengthsByLetterAndCutShortBlocks) {
  // 31 bytes, one short of a full 'C' block.
  auto cutCanBlock = canBlock('C');
  cutCanBlock.pop_back();
  struct Case {
    const char* scenario;
    std::vector<uint8_t> bytes;
    size_t consumed;
    bool canData;
  };
  const Case cases[] = {
      {"no CAN", {'-'}, 1, false},
      {"full block", canBlock('C'), 32, true},
      {"short block", canBlock('c'), 24, true},
      {"smallest block", canBlock('m'), 13, true},
      {"another letter", {'O', 1, 2, 3}, 0, false},
      {"'C' cut short by the payload end", cutCanBlock, 0, false},
      {"nothing left", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    EXPECT_EQ(unit.run(DecodeCanBlock, c.bytes, 3), c.consumed);
    // A block that is cut short or has another letter consumes nothing and leaves CAN data marked
    // absent.
    EXPECT_EQ(unit.ctx.snapshot.canData, c.canData);
  }
}

TEST(CanBlock, ShortBlocksShowFieldsBeyondTheirLengthAsAbsent) {
  AccessoryUnit unit;
  // An 'm' block is 13 bytes. Speed at offset 2 and engine speed at offset 10 fit, but total fuel
  // (14), hours (18), tachograph (23) and axles (25) lie beyond its end.
  auto block = canBlock('m');
  put(block, 2, 50, 1);
  put(block, 10, 800, 2);
  // The bytes after the block belong to the next block and must not show as axle loads or hours.
  block.insert(block.end(), {'O',  0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x01, 0x02,
                             0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C});
  unit.board.setText(unit.board.handle("Label151"), "old");
  EXPECT_EQ(unit.run(DecodeCanBlock, block), 13u);
  EXPECT_EQ(unit.text("Label135"), "50km/h");
  // 800 / 8 = 100rpm.
  EXPECT_EQ(unit.text("Label139"), "100rpm");
  EXPECT_EQ(unit.text("Label137"), "");
  EXPECT_EQ(unit.text("Label140"), "");
  EXPECT_EQ(unit.text("Label149"), "");
  EXPECT_EQ(unit.text("Label151"), "");
}

// Each of the eight rows shows '+' or '-' for its bit of byte 3. Set rows get a grey background
// and red font; clear rows keep the window background.
TEST(CanBlock, FlagRowsEveryBitReported) {
  AccessoryUnit unit;
  auto block = canBlock('C');
  block[3] = 0xA1;  // Drv.door, Rpm, AirCond.
  unit.run(DecodeCanBlock, block);
  EXPECT_EQ(unit.text("Label154"), "+ Drv.door");
  EXPECT_EQ(unit.text("Label155"), "- Oth.door");
  EXPECT_EQ(unit.text("Label156"), "- Trunk");
  EXPECT_EQ(unit.text("Label157"), "- Ignition");
  EXPECT_EQ(unit.text("Label158"), "- CentrLock");
  EXPECT_EQ(unit.text("Label160"), "+ Rpm");
  EXPECT_EQ(unit.text("Label169"), "- Alarm");
  EXPECT_EQ(unit.text("Label159"), "+ AirCond.");
  EXPECT_EQ(unit.control("Label154").background, Colour::rgb(166, 166, 166));
  EXPECT_EQ(unit.control("Label155").background, Colour::window());
  EXPECT_EQ(unit.control("Label154").font, colours::kRed);
}

// Byte 31 is the module program, shown in hex as "1A" for interface type '2'. Type '4' keeps both
// text and last vehicle code. Types '5' and '3' clear them. Every type resets the snapshot's
// vehicle code to 0. The hint always mirrors the text.
TEST(CanBlock, ModuleProgramTextByInterfaceType) {
  struct Case {
    char canType;
    const char* before;
    const char* expected;
    bool clearsLastCode;
  };
  const Case cases[] = {
      {'2', "x", "     Program 1A", true},
      {'4', "Vehicle", "Vehicle", false},
      {'5', "Vehicle", "", true},
      {'3', "Vehicle", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canType);
    AccessoryUnit unit('H', c.canType);
    unit.board.setText(unit.board.handle("Label125"), c.before);
    unit.board.setHint(unit.board.handle("Label125"), c.before);
    unit.acc.lastVehicleCode = 7;
    unit.ctx.snapshot.canVehicleCode = 7;
    auto block = canBlock('C');
    block[31] = 0x1A;
    unit.run(DecodeCanBlock, block);
    EXPECT_EQ(unit.text("Label125"), c.expected);
    EXPECT_EQ(unit.hint("Label125"), c.expected);
    EXPECT_EQ(unit.acc.lastVehicleCode, c.clearsLastCode ? 0 : 7);
    EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, 0);
  }
}

TEST(CanBlock, AccelerometerModeShowsTheAngleInsteadOfHours) {
  AccessoryUnit unit;
  unit.ctx.Accel3DMode = true;
  auto block = canBlock('C');
  // In accelerometer mode the hours field's low word 0x007B, 123, shows as 12.3°.
  put(block, 18, 0xFFFF007B, 4);
  unit.run(DecodeCanBlock, block);
  EXPECT_EQ(unit.text("Label140"), "K=12.3°");

  AccessoryUnit legacy;
  legacy.ctx.Accel3DMode = true;
  auto n = legacyCanBlock();
  // 0x01C8 is 456, shown as 45.6°.
  put(n, 22, 0x01C8, 2);  // D21-D22
  legacy.run(DecodeLegacyCanBlock, n);
  EXPECT_EQ(legacy.text("Label140"), "K=45.6°");
}

TEST(LegacyCanBlock, FlagMaskShowsOnlyReportedRows) {
  AccessoryUnit unit;
  auto block = legacyCanBlock();
  // Byte `k + 1` holds Dk because the letter is byte 0.
  block[5] = 0x01;  // D4 mask
  block[8] = 0x03;  // D7 values
  unit.run(DecodeLegacyCanBlock, block);
  EXPECT_EQ(unit.text("Label154"), "+ Drv.door");
  for (const char* row : {"Label155", "Label156", "Label157", "Label158", "Label159", "Label160", "Label169"}) {
    SCOPED_TRACE(row);
    const Control& c = unit.control(row);
    ASSERT_FALSE(c.text.empty());
    // Rows whose mask bit is clear start with two spaces in grey with tag 0. This holds even where
    // D7 has the value bit set, as for bit 1 here.
    EXPECT_EQ(c.text.substr(0, 2), "  ");
    EXPECT_EQ(c.font, Colour::rgb(170, 170, 170));
    EXPECT_EQ(c.tag, 0);
  }
}

TEST(LegacyCanBlock, FieldTexts) {
  struct Case {
    // Each case writes one value at D`dataByte` over a preset "previous" text. 0x1234 is 4660
    // whole litres. The 4-byte total fuel at D17 puts its top byte 0x41, 65, on D20, which shows
    // as coolant 65 - 40 = 25stC.
    const char* scenario;
    size_t dataByte;  // Dk
    uint32_t value;
    size_t size;
    const char* label;
    const char* expected;
  };
  const Case cases[] = {
      {"speed", 6, 90, 1, "Label135", "90km/h"},
      {"speed none", 6, 255, 1, "Label135", ""},
      {"fuel level", 8, 125, 1, "Label138", "50%"},
      {"distance in km", 9, 123456, 3, "Label141", "123456km"},
      {"distance none", 9, 0xFFFFFF, 3, "Label141", ""},
      {"engine speed rounded to tens, accelerator half", 13, 0x7C7D, 2, "Label139", "1000rpm"},
      {"accelerator in 62nds", 13, 0x7C7D, 2, "Label136", "50%"},
      {"engine speed none", 13, 0x7FFF, 2, "Label139", ""},
      {"accelerator none", 13, 0xFC00, 2, "Label136", ""},
      {"fuel rate", 15, 41, 2, "Label143", "2.0l/h"},
      {"total fuel in 1/128 l", 17, 0x40000000 | (1344u * 4), 4, "Label137", "10.49 L"},
      {"total fuel in whole litres", 17, 0x1234, 4, "Label137", "4660 L"},
      {"D20 is also the coolant", 17, 0x41000000, 4, "Label142", "25stC"},
      {"engine hours", 21, 25, 3, "Label140", "1h.15m"},
      {"engine hours none", 21, 0xFFFFFF, 3, "Label140", ""},
      {"tachograph drivers 1 and 2", 26, 0x31, 1, "Label149", "Avail"},
      {"tachograph driver 2", 26, 0x31, 1, "Label150", "Drive"},
      {"tachograph state 7 and above", 26, 0x97, 1, "Label150", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    unit.board.setText(unit.board.handle(c.label), "previous");
    auto block = legacyCanBlock();
    put(block, 1 + c.dataByte, c.value, c.size);
    // A full legacy block always consumes `kLegacyCanBlockLength`, whatever its data.
    EXPECT_EQ(unit.run(DecodeLegacyCanBlock, block), kLegacyCanBlockLength);
    EXPECT_EQ(unit.text(c.label), c.expected);
  }
}

TEST(LegacyCanBlock, RangeCaptionAndModuleText) {
  struct Case {
    char canType;
    uint8_t d3;
    const char* caption;
    const char* module;
    const char* counter;
  };
  // Interface type '1' with D3 = 3 keeps "Hours:" and shows D21 as 1h.15m. Types '2' and '5' show
  // "Range:" and 25km. The module's letter depends on the type.
  const Case cases[] = {
      {'1', 3, "Hours:", "CAN-Q: V.12 P.34", "1h.15m"},
      {'2', 0, "Range:", "CAN-F: V.12 P.34", "25km"},
      {'5', 2, "Range:", "CAN-x: V.12 P.34", "25km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canType);
    AccessoryUnit unit('H', c.canType);
    unit.board.setText(unit.board.handle("Label131"), "Hours:");
    auto block = legacyCanBlock();
    block[4] = c.d3;
    put(block, 22, 25, 3);
    unit.run(DecodeLegacyCanBlock, block);
    EXPECT_EQ(unit.text("Label131"), c.caption);
    EXPECT_EQ(unit.text("Label125"), c.module);
    EXPECT_EQ(unit.hint("Label125"), c.module);
    EXPECT_EQ(unit.text("Label140"), c.counter);
    EXPECT_TRUE(unit.ctx.snapshot.canData);
  }
}

TEST(LegacyCanBlock, Extent) {
  struct Case {
    const char* scenario;
    std::vector<uint8_t> bytes;
    size_t consumed;
    bool canData;
  };
  auto cut = legacyCanBlock();
  cut.resize(10);
  auto followed = legacyCanBlock();
  followed.insert(followed.end(), {0x00, 0x50});
  const Case cases[] = {
      {"no CAN", {'-', 'C'}, 1, false},
      {"module without data (D2 = '-')", {'N', 1, 2, '-', 'W'}, 2, false},
      {"data: the letter and D0-D26", legacyCanBlock(), 28, true},
      {"data followed by the next block", followed, 28, true},
      {"data cut short: what is left", cut, 10, true},
      {"another letter", {'C'}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    EXPECT_EQ(unit.run(DecodeLegacyCanBlock, c.bytes, 5), c.consumed);
    EXPECT_EQ(unit.ctx.snapshot.canData, c.canData);
  }
}

TEST(CanTexts, TachographAndTotalFuel) {
  EXPECT_EQ(canTachographText(0x2B), "+Drive/4.5h");
  EXPECT_EQ(canTachographText(0x40), "-Rest/9h");
  EXPECT_EQ(canTachographText(0x86), "-?/");
  EXPECT_EQ(canTachographText(0x0F), "");
  int64_t litres = 0;
  // 0x7FFFFFFF has bit 30 set: 0x3FFFFFFF / 512 is 2097151.998, shown as 2097151.99 with 2097151
  // whole litres.
  EXPECT_EQ(canTotalFuelText(0x7FFFFFFF, &litres), "2097151.99 L");
  EXPECT_EQ(litres, 2097151);
  // Bit 30 clear means half litres: 0x80000000 / 2 = 1073741824 L.
  EXPECT_EQ(canTotalFuelText(0x80000000, &litres), "1073741824 L");
}

}  // namespace
}  // namespace vistrel
