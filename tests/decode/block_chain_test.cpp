// The block chain of the status frame: each block decoder starts where the previous one stopped,
// the decoders still to come consume exactly their blocks' bytes, and the status frame's own
// blocks ('O', 'S', system block) show their texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/board.h"
#include "config/config_controls.h"
#include "decode/base_blocks.h"
#include "decode/block_chain.h"
#include "decode/decode_context.h"
#include "decode/event_record.h"
#include "decode/status_decoder.h"
#include "support/catalogue_check.h"
#include "support/skip_decoders.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::StatusPayloadBuilder;

// Fixture shared by the status-frame tests. The checked main board fails the test on a control
// name it lacks. `ctx` is declared after `board` and `identity` so both exist when it is built
// from them. The firmware number is set to `kFirmware191` in the constructor body.
struct Unit {
  test::CheckedMainBoard board;  // fails the test if a decoder names a control the window lacks
  DeviceIdentity identity;
  DecodeContext ctx{board, identity};
  Unit() { identity.firmwareNumber = kFirmware191; }
  // Runs `DecodeEvent` on the builder's subkind and bytes first, then `DecodeStatus` on the same
  // bytes. It returns only `DecodeStatus`'s result, so a test's `ASSERT_TRUE` checks the status
  // decode alone.
  bool decode(const StatusPayloadBuilder& b) {
    DecodeEvent(b.subkind(), b.bytes(), ctx);
    return DecodeStatus(b.bytes(), ctx);
  }
  // Reads a main-board control's current text by name, for comparing against an expected string.
  std::string text(const char* name) { return board.get(name).text; }
};

// Where each slot's decoder was called and what it consumed.
struct Visit {
  // Slot whose decoder `recordVisit` wrapped.
  BlockSlot slot;
  // Payload offset at which the chain called the decoder.
  size_t pos;
  // Byte count the decoder returned: how far the chain advances before the next slot.
  size_t used;
};
// Shared by every recording decoder and never cleared by them. A test must clear it right before
// the decode it inspects, or visits from earlier tests stay in it.
std::vector<Visit> gVisits;

// The chain with the skip decoders in every accessory slot: framing only, whatever accessory
// decoders the program registers.
const BlockChain& skipChain() {
  // Built once on first use and reused by every test. It copies `defaultBlockChain()` and keeps
  // its GSM cell, transfer and system decoders. All nine accessory slots get skip decoders, which
  // only measure their blocks.
  static const BlockChain chain = [] {
    BlockChain c = defaultBlockChain();
    c[BlockSlot::LegacyCan] = SkipLegacyCanBlock;
    c[BlockSlot::Can] = SkipCanBlock;
    c[BlockSlot::DriverId] = SkipDriverIdBlock;
    c[BlockSlot::FuelProbes] = SkipFuelProbeBlock;
    c[BlockSlot::Expanders] = SkipExpanderBlock;
    c[BlockSlot::Counter] = SkipCounterBlock;
    c[BlockSlot::VehicleCode] = SkipVehicleCode;
    c[BlockSlot::FlagBytes] = SkipFlagBytes;
    c[BlockSlot::MobileEye] = SkipMobileEyeBlock;
    // Every state display is switched off first and the analog one is restored after. Reversing
    // the two lines would leave the analog display off as well.
    for (StateDisplay& d : c.displays) d = NoStateDisplay;
    c[DisplaySlot::Analog] = ShowAnalogVoltages;
    return c;
  }();
  return chain;
}

// Calls the skip chain's decoder for `S`, not the recording chain's, so no call loops back into
// itself. It returns exactly what that decoder consumed and appends where it was called and the
// count to `gVisits`.
template <BlockSlot S>
size_t recordVisit(std::span<const uint8_t> p, size_t pos, DecodeContext& ctx) {
  const size_t used = skipChain()[S](p, pos, ctx);
  gVisits.push_back({S, pos, used});
  return used;
}

// Copy of the skip chain with all twelve block slots wrapped by `recordVisit`. The order of these
// assignments doesn't matter; the test checks the order in which the chain calls the slots.
BlockChain recordingChain() {
  BlockChain c = skipChain();
  c[BlockSlot::LegacyCan] = recordVisit<BlockSlot::LegacyCan>;
  c[BlockSlot::Can] = recordVisit<BlockSlot::Can>;
  c[BlockSlot::GsmCell] = recordVisit<BlockSlot::GsmCell>;
  c[BlockSlot::TransferStats] = recordVisit<BlockSlot::TransferStats>;
  c[BlockSlot::System] = recordVisit<BlockSlot::System>;
  c[BlockSlot::DriverId] = recordVisit<BlockSlot::DriverId>;
  c[BlockSlot::FuelProbes] = recordVisit<BlockSlot::FuelProbes>;
  c[BlockSlot::Expanders] = recordVisit<BlockSlot::Expanders>;
  c[BlockSlot::Counter] = recordVisit<BlockSlot::Counter>;
  c[BlockSlot::VehicleCode] = recordVisit<BlockSlot::VehicleCode>;
  c[BlockSlot::FlagBytes] = recordVisit<BlockSlot::FlagBytes>;
  c[BlockSlot::MobileEye] = recordVisit<BlockSlot::MobileEye>;
  return c;
}

// Status payload with an all-zero extension followed by `block`. Zero bytes are appended up to
// `padTo` bytes of block; `padTo` 0 or not above the block's size adds none.
StatusPayloadBuilder withBlock(std::initializer_list<uint8_t> block, size_t padTo = 0) {
  StatusPayloadBuilder b(' ');
  b.extension(0, 0, 0).append(block);
  for (size_t i = block.size(); i < padTo; ++i) b.append({0});
  return b;
}

// One payload carries a block for every slot in chain order. Each recorded visit must start where
// the previous one stopped, and the last must end at the payload's end. The decoded texts show the
// blocks were read at the right places.
TEST(BlockChain, EveryBlockInOrderIsConsumedWhole) {
  Unit unit;
  const BlockChain chain = recordingChain();
  unit.ctx.chain = &chain;
  StatusPayloadBuilder b(' ');
  b.modem(7).extension(0, 0, 0);
  b.append({'C'});
  // The 'C' letter plus 31 bytes makes the 32-byte full CAN block. `LegacyCan` consumes 0 here
  // because 'C' is not a legacy letter.
  for (int i = 1; i < 32; ++i) b.append({0xFF});                                     // CAN block, 32 bytes
  b.gsmCell({0x12, 0x34, 0x56, 0x78, 0x26, 0x0F, 0xFF});                             // 8
  b.transferStats(1002003, 999, 17, 50);                                             // 15
  // Flag byte 0x4C with bit 0 clear, so no sensor bytes follow and the block is 2 bytes. Bit 2
  // asks for the vehicle code, and bits 3 and 6 ask for one closing flag byte each. The second
  // byte 0x80 shows as 3.00V.
  b.systemBlock(0x04 | 0x08 | 0x40, 0x80);                                           // 2: vehicle code, two flag bytes
  b.append({'W', 0xC5, 0x03, 1, 2, 3, 4, 5, 6});                                     // key: 9
  b.append({'R', 0x03, 0x10, 0x00, 0x20, 0x00});                                     // two readings: 6
  b.append({'P', 5, 0x04, 1, 2, 3, 4});                                              // 5 + 2
  // 'L' and a flags byte with 17 data bytes, 19 in all. In `'L'` blocks, bit 0 carries a 4-byte
  // counter and bit 6 a 2-byte engine speed, as the status-frame test shows.
  b.append({'L', 0x1F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});  // 19
  // Two bytes, read because of bit 2 of the system flags. The first becomes `canVehicleCode`,
  // checked as 7 below.
  b.append({7, 1});                                                                  // vehicle code
  b.append({0xEE, 0xEE});                                                            // bits 3 and 6
  b.append({'M', 0x20, 0x00});                                                       // 3
  // Drops visits from any earlier test, since `gVisits` is global.
  gVisits.clear();
  ASSERT_TRUE(unit.decode(b));

  const std::vector<std::pair<BlockSlot, size_t>> expected = {
      {BlockSlot::LegacyCan, 0},      {BlockSlot::Can, 32},      {BlockSlot::GsmCell, 8},
      {BlockSlot::TransferStats, 15}, {BlockSlot::System, 2},    {BlockSlot::DriverId, 9},
      {BlockSlot::FuelProbes, 6},     {BlockSlot::Expanders, 7}, {BlockSlot::Counter, 19},
      {BlockSlot::VehicleCode, 2},    {BlockSlot::FlagBytes, 2}, {BlockSlot::MobileEye, 3}};
  ASSERT_EQ(gVisits.size(), expected.size());
  // The first block is expected at offset 90. The following blocks start at 122, 130, 145, 147,
  // 156, 162, 169, 188, 190 and 192, and the last ends at 195, the payload's size.
  size_t pos = 90;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(blockSlotName(expected[i].first));
    EXPECT_EQ(gVisits[i].slot, expected[i].first);
    EXPECT_EQ(gVisits[i].pos, pos);
    EXPECT_EQ(gVisits[i].used, expected[i].second);
    pos += gVisits[i].used;
  }
  EXPECT_EQ(pos, b.bytes().size());
  EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, 7);
  EXPECT_TRUE(unit.ctx.snapshot.canData);
  EXPECT_TRUE(unit.board.get("Panel10").visible);
  // The LAC and CID bytes print as hex: 0x12 0x34 gives "1234", 0x56 0x78 gives "5678".
  EXPECT_EQ(unit.text("Label94"), "1234,5678");
  EXPECT_EQ(unit.text("Label177"), "260   ");
  // Byte count 1002003 is split into millions, thousands and units: "1M002k003b".
  EXPECT_EQ(unit.text("Label39"), "1M002k003b");
  EXPECT_EQ(unit.text("Label179"), "999b");
  EXPECT_EQ(unit.text("Label182"), "17");
  // 50 hours shows as 2 days and 2 hours.
  EXPECT_EQ(unit.text("Label185"), "2d/2h");
  // The CPU supply is 2.00V plus the second system byte over 128. 0x80 is 128 and gives 3.00V.
  EXPECT_EQ(unit.text("Label187"), "3.00V");
  EXPECT_EQ(unit.text("Label180"), "-  ");
}

// Each skip decoder is called at offset 0 on its block alone. A count of 0 means the block is
// absent, cut short, or starts with another block's letter. A legacy 'N' block whose D2 is '-'
// consumes just the letter and D0, 2 bytes. A 'C' block one byte short of 32 consumes nothing.
TEST(BlockChain, SkippedBlockLengths) {
  struct Case {
    const char* scenario;
    BlockSlot slot;
    std::vector<uint8_t> block;
    size_t used;
  };
  const Case cases[] = {
      {"legacy CAN '-'", BlockSlot::LegacyCan, {'-'}, 1},
      {"legacy CAN 'N' without data", BlockSlot::LegacyCan, {'N', 1, 2, '-'}, 2},
      {"CAN '-'", BlockSlot::Can, {'-'}, 1},
      {"CAN 'c'", BlockSlot::Can, std::vector<uint8_t>(24, 'c'), 24},
      {"CAN 'm'", BlockSlot::Can, std::vector<uint8_t>(13, 'm'), 13},
      {"CAN 'C' cut short", BlockSlot::Can, std::vector<uint8_t>(31, 'C'), 0},
      {"driver key block without key, two temperatures", BlockSlot::DriverId, {'W', 0, 0x20, 1, 25, 2, 26}, 7},
      {"driver key block, nothing", BlockSlot::DriverId, {'W', 0, 0}, 3},
      {"driver key cut short", BlockSlot::DriverId, {'W', 0, 1, 1, 2}, 0},
      {"fuel probes, one reading", BlockSlot::FuelProbes, {'R', 0x12, 0, 1}, 4},
      {"expander block", BlockSlot::Expanders, {'P', 0, 0x40}, 2},
      {"counter with pulse rate", BlockSlot::Counter, {'L', 0x41, 1, 2, 3, 4, 0xFF, 0xFF}, 8},
      {"counter bits 5 and 7 carry nothing", BlockSlot::Counter, {'L', 0xA0}, 2},
      {"MobileEye", BlockSlot::MobileEye, {'M', 0xF8, 0xFF}, 3},
      {"letter of another block", BlockSlot::MobileEye, {'L', 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // A fresh unit per case keeps snapshot state from leaking between cases.
    Unit unit;
    EXPECT_EQ(skipChain()[c.slot](c.block, 0, unit.ctx), c.used);
  }
}

// The closing bytes are sized from `snapshot.SystemFlags` alone. Bit 2 gives the 2-byte vehicle
// code. Bits 3 to 6 give one flag byte each, 4 here.
TEST(BlockChain, ClosingBytesFollowTheSystemFlags) {
  Unit unit;
  const std::vector<uint8_t> bytes = {9, 1, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};
  unit.ctx.snapshot.SystemFlags = 0x04 | 0x08 | 0x10 | 0x20 | 0x40;
  EXPECT_EQ(SkipVehicleCode(bytes, 0, unit.ctx), 2u);
  EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, 9);
  EXPECT_EQ(SkipFlagBytes(bytes, 2, unit.ctx), 4u);
  // At offset 4 only three bytes remain for four flag bytes. The decoder consumes none instead of
  // taking part of them.
  EXPECT_EQ(SkipFlagBytes(bytes, 4, unit.ctx), 0u);  // only three bytes left: absent
  unit.ctx.snapshot.SystemFlags = 0;
  // With no flags nothing is read, and `canVehicleCode` is cleared from the 9 set above.
  EXPECT_EQ(SkipVehicleCode(bytes, 0, unit.ctx), 0u);
  EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, 0);
  EXPECT_EQ(SkipFlagBytes(bytes, 0, unit.ctx), 0u);
}

// Every slot of both chains returns 0 on an empty payload. This holds even with flags 0x7C, which
// ask for the vehicle code and four flag bytes.
TEST(BlockChain, DecodersAtThePayloadEndReadNothing) {
  Unit unit;
  const std::vector<uint8_t> empty;
  for (const BlockChain* chain : {&skipChain(), &defaultBlockChain()}) {
    for (size_t i = 0; i < kBlockSlotCount; ++i) {
      SCOPED_TRACE(blockSlotName(static_cast<BlockSlot>(i)));
      // Set again before each slot in case a decoder called earlier rewrote `SystemFlags`.
      unit.ctx.snapshot.SystemFlags = 0x7C;
      // Every slot up to `kBlockSlotCount` must hold a decoder. Calling a null entry would crash
      // rather than fail.
      ASSERT_NE(chain->blocks[i], nullptr);
      EXPECT_EQ(chain->blocks[i](empty, 0, unit.ctx), 0u);
    }
  }
}

TEST(BlockChain, CounterTextReachesTheConfigurationWindowAndThePulseRateIsReset) {
  Unit unit;
  Board config{configCatalogue()};
  unit.ctx.windows.config = &config;
  unit.ctx.chain = &skipChain();
  // Label193 and the pulse rate are preset, and the payload has no 'L' block. The configuration
  // window's live counter must show Label193's text as it stood, and the pulse rate must end at 0.
  unit.board.edit("Label193").text = "1234 pomiar";
  unit.ctx.snapshot.pulseRate = 777;
  ASSERT_TRUE(unit.decode(withBlock({0x00, 0x00})));
  EXPECT_EQ(config.get(config_controls::kCounterLiveValue).text, "1234 pomiar");
  EXPECT_EQ(unit.ctx.snapshot.pulseRate, 0);  // reset before the counter block
}

// A whole status frame through the program's chain writes the configuration window's CAN line and
// offers its RPM calibration button while the counter block carries an engine speed.
TEST(BlockChain, StatusFrameWritesTheConfigurationWindowsCanLineAndRpmButton) {
  namespace cc = config_controls;
  Unit unit;
  Board config{configCatalogue()};
  unit.ctx.windows.config = &config;
  StatusPayloadBuilder withRate(' ');
  // 'L' with bit 6 carries the 2-byte engine speed 0xDC 0x05, which is 1500. `statusByte3` 0x08
  // versus 0x04 below selects between the two CAN lines the test expects.
  withRate.statusByte3(0x08).extension(0, 0, 0).systemBlock(0, 0).append({'L', 0x40, 0xDC, 0x05});
  ASSERT_TRUE(unit.decode(withRate));
  EXPECT_EQ(unit.text("Label193"), " 1500rpm");
  EXPECT_EQ(config.get(cc::kCanStateLabel).text, "Magistrala CAN aktywna");
  EXPECT_EQ(config.get(cc::kCanStateLabel).font, colours::kGreen);
  EXPECT_TRUE(config.get(cc::kRpmCalibrateButton).visible);

  StatusPayloadBuilder counterOnly(' ');
  // Bit 0 only: a 4-byte counter of 7 and no engine speed. The same unit and window are reused, so
  // the line and button must be rewritten, not left from the first frame.
  counterOnly.statusByte3(0x04).extension(0, 0, 0).systemBlock(0, 0).append({'L', 0x01, 7, 0, 0, 0});
  ASSERT_TRUE(unit.decode(counterOnly));
  EXPECT_EQ(unit.text("Label193"), "7");
  EXPECT_EQ(config.get(cc::kCanStateLabel).text, "Brak danych CAN");
  EXPECT_EQ(config.get(cc::kCanStateLabel).font, colours::kRed);
  EXPECT_FALSE(config.get(cc::kRpmCalibrateButton).visible);
}

// LAC/CID and operator texts appear only for modem state 6 on firmware 1.91. Modem state 5, and
// state 8 on older firmware, leave both texts empty.
TEST(GsmCellBlock, TextsFollowRegistrationAndFirmware) {
  struct Case {
    const char* scenario;
    uint32_t firmware;
    uint8_t modemState;
    const char* lacCid;
    const char* operatorCode;
  };
  const Case cases[] = {
      {"registered", kFirmware191, 6, "0A0B,0C0D", "260   "},
      {"not registered", kFirmware191, 5, "", ""},
      {"firmware before 1.91", 0x10900, 8, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Unit unit;
    unit.identity.firmwareNumber = c.firmware;
    StatusPayloadBuilder b(' ');
    b.modem(c.modemState).gsmCell({0x0A, 0x0B, 0x0C, 0x0D, 0x26, 0x0F, 0xFF}).systemBlock(0, 0);
    ASSERT_TRUE(unit.decode(b));
    EXPECT_EQ(unit.text("Label94"), c.lacCid);
    EXPECT_EQ(unit.text("Label177"), c.operatorCode);
    // The block is consumed whole either way: the system block after it is read.
    EXPECT_EQ(unit.text("Label187"), "2.00V");
  }
  EXPECT_EQ(operatorCodeText(0x12, 0xAB, 0xF9), "12?? 9");
}

TEST(TransferBlock, AbsentBlockEmptiesItsTexts) {
  Unit unit;
  // A 15-byte 'S' block: a count of 1 shows "1b", and 49 hours shows "2d/1h".
  ASSERT_TRUE(unit.decode(withBlock({'S', 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 49, 0})));
  EXPECT_EQ(unit.text("Label39"), "1b");
  EXPECT_EQ(unit.text("Label185"), "2d/1h");
  // Cut short by the payload end: absent.
  ASSERT_TRUE(unit.decode(withBlock({'S', 1, 0, 0, 0, 2, 0, 0, 0, 3})));
  // Texts filled by the first decode on this unit must be emptied, not kept.
  for (const char* label : {"Label39", "Label179", "Label182", "Label185"}) EXPECT_EQ(unit.text(label), "") << label;
}

TEST(SystemBlock, CpuSupplyAndSensorTexts) {
  struct Case {
    const char* scenario;
    std::vector<uint8_t> block;
    size_t used;
    const char* cpu;
    const char* sensor;
  };
  const Case cases[] = {
      {"no sensor", {0x00, 0x7F}, 2, "2.99V", "-  "},
      {"tilted, second value", {0x03, 0x80, 12, 0x1B, 3, 0x05}, 6, "3.00V", "! 12.6° (3.5°) P"},
      {"angle unknown, alarm", {0x01, 0xC0, 255, 0x01}, 4, "3.50V", "!!! "},
      {"angle unknown", {0x01, 0xC0, 255, 0x00}, 4, "3.50V", "??? "},
      {"second value unknown", {0x03, 0x80, 0, 0x70, 255, 0}, 6, "3.00V", "  0.0°  (?\?) PHC"},
      {"second value upwards", {0x03, 0x80, 5, 0x80, 2, 0x17}, 6, "3.00V", "  5.0° (2.7^) "},
      {"sensor bytes cut short", {0x03, 0x80, 12, 0x1B}, 0, "", ""},
      {"nothing left", {}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Fresh unit per case, so the empty texts of the cut-short cases come from the decoder
    // clearing them.
    Unit unit;
    EXPECT_EQ(SystemBlock(c.block, 0, unit.ctx), c.used);
    EXPECT_EQ(unit.text("Label187"), c.cpu);
    EXPECT_EQ(unit.text("Label180"), c.sensor);
  }
}

// The configuration window's board gets the angle (green when level, red when tilted) and a green
// activity square from every system block, whether the window is shown or not.
TEST(SystemBlock, ConfigurationWindowGetsTheAngleAndActivity) {
  namespace cc = config_controls;
  Unit unit;
  Board config{configCatalogue()};
  unit.ctx.windows.config = &config;
  // First byte 0x05: bit 0 brings the two sensor bytes, and bit 2 remains in `SystemFlags`.
  const std::vector<uint8_t> tilted = {0x05, 0x80, 12, 0x1B};
  SystemBlock(tilted, 0, unit.ctx);
  EXPECT_EQ(config.get(cc::kAccLabel).text, "! 12.6° ");
  EXPECT_EQ(config.get(cc::kAccLabel).font, colours::kRed);
  EXPECT_EQ(config.get(cc::kActivity).background, colours::kLime);
  // The activity square is turned red by hand, so the next block must paint it lime again.
  config.setBackground(config.handle(cc::kActivity), colours::kRed);
  const std::vector<uint8_t> level = {0x01, 0x80, 0, 0x00};
  SystemBlock(level, 0, unit.ctx);
  EXPECT_EQ(config.get(cc::kAccLabel).font, colours::kGreen);
  EXPECT_EQ(config.get(cc::kActivity).background, colours::kLime);
  // Bit 0 of the first byte doesn't reach `SystemFlags`: 0x01 gives 0 and 0x05 gives 0x04.
  EXPECT_EQ(unit.ctx.snapshot.SystemFlags, 0x00);
  SystemBlock(tilted, 0, unit.ctx);
  EXPECT_EQ(unit.ctx.snapshot.SystemFlags, 0x04);
  // A bare context without the window decodes the same.
  unit.ctx.windows.config = nullptr;
  SystemBlock(level, 0, unit.ctx);
  // With no window pointer the decode still runs, and the detached board keeps the text it had.
  EXPECT_EQ(config.get(cc::kAccLabel).text, "! 12.6° ");
}

}  // namespace
}  // namespace vistrel
