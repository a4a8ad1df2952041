// One status frame carrying every accessory block at once, decoded the way the dispatcher runs it
// (event decoding, then status decoding): every block's labels are set and the chain ends exactly
// at the payload's end. Also the legacy CAN block inside the chain and the CAN data panel.
#include <gtest/gtest.h>

#include "common/unit_time.h"
#include "decode/accessory_fixture.h"
#include "decode/block_chain.h"
#include "decode/event_record.h"
#include "decode/status_decoder.h"
#include "support/status_payload_builder.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;
using test::StatusPayloadBuilder;

constexpr uint8_t kCanDataReceived = 0x08;  // status byte 3 bit 3

StatusPayloadBuilder baseFrame() {
  StatusPayloadBuilder b(' ');
  b.recordTime(civilToUnitTime({2016, 3, 5, 14, 7, 9}))
      .modem(8)
      .statusByte3(kCanDataReceived)
      .accessoryWord(0x3D000000 | 25)  // no tachograph state, camera state 3, J1708 state 5, 25 fps;
                                       // modulo 360 it is 41, the direction the eco state shows
      .analog(800, 700)
      .extension(0, 1234, 0);
  return b;
}

StatusPayloadBuilder& appendCanBlock(StatusPayloadBuilder& b) {
  auto can = test::canBlock('C');
  test::put(can, 2, 87, 1);
  test::put(can, 14, 0x14, 4);
  test::put(can, 18, 25, 4);
  can[3] = 0x01;
  can[23] = 0x2B;
  for (uint8_t v : can) b.append({v});
  return b;
}

std::vector<uint8_t> everyBlock() {
  StatusPayloadBuilder b = baseFrame();
  appendCanBlock(b);
  b.gsmCell({0x12, 0x34, 0x56, 0x78, 0x26, 0x0F, 0xFF});
  b.transferStats(1002003, 999, 7, 50);
  // System block: 3D sensor with its second value, a vehicle code and two uninterpreted bytes.
  b.systemBlock(0x1F, 0x80 | 64, {12, 0x1B, 3, 0x05});
  b.append({'W', 0xC3, 0x03, 1, 2, 3, 4, 5, 6});
  b.append({'R', 0x03, 0x23, 0x01, 0x56, 0x04});
  // Two expanders: temperatures on the first, humidity on the second.
  b.append({'P', 12, 0x0C, 0x00, 0x01, 0x10, 0x03, 0x19, 0x40, 0x01, 0x20, 0x0E, 0x16, 91});
  b.append({'L', 0x45, 0xD2, 0x04, 0x00, 0x00, 0x07, 0xEC, 0x05, 0xFD, 0xDC, 0x05});
  b.append({0x01, 0xFF});  // vehicle code: the built-in "[ Test   83]"
  b.append({'M', 'M'});    // the two uninterpreted bytes
  b.append({'M', 0x20, 0x00});
  return b.build();
}

bool decode(AccessoryUnit& unit, const std::vector<uint8_t>& payload) {
  DecodeEvent(' ', payload, unit.ctx);
  return DecodeStatus(payload, unit.ctx);
}

TEST(AllBlocks, EveryBlockOfOneFrameIsShown) {
  AccessoryUnit unit('R', '5');
  const std::vector<uint8_t> payload = everyBlock();
  ASSERT_TRUE(decode(unit, payload));

  struct Expect {
    const char* label;
    const char* text;
  };
  const Expect expected[] = {
      // 'C'
      {"Label135", "87km/h"},
      {"Label137", "10 L"},
      {"Label140", "1h/15m"},
      {"Label149", "+Drive/4.5h"},
      {"Label154", "+ Drv.door"},
      {"Label155", "- Oth.door"},
      // 'O' and 'S'
      {"Label94", "1234,5678"},
      {"Label177", "260   "},
      {"Label39", "1M002k003b"},
      {"Label179", "999b"},
      {"Label182", "7"},
      {"Label185", "2d/2h"},
      // system block
      {"Label187", "3.50V"},
      {"Label180", "! 12.6° (3.5°) P"},
      // 'W', 'R', 'P'
      {"Label189", "OK (3)"},
      {"Label188", "060504030201 TEMP"},
      {"Label194", " 291"},
      {"Label196", " 1110"},
      {"Label181", "2/2"},
      {"Label236", " TEMP: 1/1 "},
      {"Label237", " TEMP: 1/1 "},
      {"Label233", "2/0"},
      // 'L' with the eco group
      {"Label193", "1234 1500rpm"},
      {"EcoStatus", "OK (41st)"},
      // vehicle code and 'M'
      {"Label125", "[ Test   83]"},
      {"Simple_CanCar", "([ Test   83])"},
      {"MobileEyeStatus2", "widok: OK, strefa: DZIEŃ"},
      {"MobileEyeStat2", "widok: OK, strefa: DZIEŃ"},
      // state displays
      {"StaticText1", "dane odbierane"},
      {"Simple_J1708", "J1708-Ok"},
      {"TachoLabel", "-"},
      {"MobileEyeLabel", "oczekiwanie..."},
      {"Label103", "25.00V"},
      {"Label104", "21.87V"},
  };
  for (const Expect& e : expected) EXPECT_EQ(unit.text(e.label), e.text) << e.label;
  EXPECT_EQ(unit.hint("Label237").substr(0, 12), "EXPANDER 2\r\n");
  EXPECT_EQ(unit.control("CanLed").background, colours::kGreen);
  EXPECT_TRUE(unit.control("Panel10").visible);
  EXPECT_TRUE(unit.control("EcoPanel").visible);
  EXPECT_EQ(unit.ctx.snapshot.pulseRate, 1500);
  EXPECT_EQ(unit.ctx.snapshot.probeReading[1], 0x0456);
  EXPECT_EQ(unit.ctx.snapshot.canVehicleCode, 1);
  EXPECT_EQ(unit.keys, std::vector<std::string>{"060504030201"});

  // The chain consumes every byte after the extension, no more and no less.
  EXPECT_EQ(RunBlockChain(defaultBlockChain(), payload, kStatusRecordSize + kExtensionSize, unit.ctx), payload.size());
}

TEST(AllBlocks, CanPanelShownExactlyWhileCanDataArrives) {
  AccessoryUnit unit('R', '5');
  ASSERT_TRUE(decode(unit, everyBlock()));
  EXPECT_TRUE(unit.control("Panel10").visible);

  StatusPayloadBuilder without = baseFrame();
  without.append({'-', '-'}).systemBlock(0, 0);
  ASSERT_TRUE(decode(unit, without.build()));
  EXPECT_FALSE(unit.control("Panel10").visible);
  EXPECT_EQ(unit.text("Label125"), "") << "no vehicle code";
  EXPECT_EQ(unit.text("Label193"), "");
  EXPECT_FALSE(unit.control("EcoPanel").visible);
  EXPECT_EQ(unit.text("Label188"), " ");

  ASSERT_TRUE(decode(unit, everyBlock()));
  EXPECT_TRUE(unit.control("Panel10").visible);
}

// The legacy block's data bytes may look like block letters: the chain continues after its whole
// extent, so the system block behind it is read where it lies and nothing else is misread.
TEST(AllBlocks, LegacyCanBlockDataIsNotReadAsBlocks) {
  AccessoryUnit unit('R', '2');
  StatusPayloadBuilder b = baseFrame();
  auto n = test::legacyCanBlock();
  n[1] = 'C';  // D0: looks like a CAN block
  n[2] = 'W';  // D1: looks like a driver key block
  n[7] = 90;   // D6 speed
  n[10] = 'R';
  n[11] = 'P';
  for (uint8_t v : n) b.append({v});
  b.append({'-'});                 // no 'C' block
  b.systemBlock(0x00, 0x80 | 64);  // CPU 3.50 V
  b.append({'W', 0x40, 0x00});
  const std::vector<uint8_t> payload = b.build();
  ASSERT_TRUE(decode(unit, payload));
  EXPECT_EQ(unit.text("Label125"), "CAN-F: V.43 P.57");
  EXPECT_EQ(unit.text("Label135"), "90km/h");
  EXPECT_EQ(unit.text("Label187"), "3.50V");
  EXPECT_EQ(unit.text("Label189"), "CZAS");
  EXPECT_EQ(unit.text("Label194"), " ");
  EXPECT_TRUE(unit.control("Panel10").visible);
  EXPECT_EQ(RunBlockChain(defaultBlockChain(), payload, kStatusRecordSize + kExtensionSize, unit.ctx), payload.size());
}

}  // namespace
}  // namespace vistrel
