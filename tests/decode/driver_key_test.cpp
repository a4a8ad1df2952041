// Driver identification ('W'): authorization texts, the key text and its type, the key counter
// (from -1 after a new unit, skipping 0), the driver key list, the key reader's temperature and
// the caption style of the 200 ms timer.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/driver_key.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// Builds a 9-byte 'W' block: byte 1 is the authorization byte, byte 2 holds the key type shifted
// left by one with bit 0 set, and the six key bytes fill bytes 3 to 8. For example, type 2 gives
// byte 2 = 0x05 and type 5 gives 0x0B.
std::vector<uint8_t> keyBlock(uint8_t auth, uint8_t type, std::array<uint8_t, 6> key) {
  std::vector<uint8_t> b(9);
  b[0] = 'W';
  b[1] = auth;
  b[2] = static_cast<uint8_t>(type << 1 | 1);
  for (size_t i = 0; i < key.size(); ++i) b[3 + i] = key[i];
  return b;
}

TEST(DriverIdBlock, AuthorizationAndKeyTexts) {
  struct Case {
    const char* scenario;
    std::vector<uint8_t> block;
    size_t consumed;
    const char* auth;
    const char* key;
    uint8_t authorization;
    const char* external;
  };
  // The expected authorization is 0x80 plus the top two bits of byte 1. For example, 0xC5 gives
  // 0x83, 0x40 gives 0x81 and 0x80 gives 0x82. The key text shows the key bytes in reverse order
  // as hex, and its suffix depends on the type. With byte 2 clear of bit 0, no key is read, so
  // only 3 or 7 bytes are consumed.
  const Case cases[] = {
      {"key of type 1, authorized", keyBlock(0xC5, 1, {1, 2, 3, 4, 5, 6}), 9, "OK (5)", "060504030201 TEMP", 0x83, ""},
      {"key of type 0", keyBlock(0x40, 0, {0xAA, 0, 0, 0, 0, 0xBB}), 9, "CZAS", "BB00000000AA  ", 0x81, ""},
      {"key of type 2", keyBlock(0x80, 2, {1, 2, 3, 4, 5, 6}), 9, "ALARM", "060504030201 (C)", 0x82, ""},
      {"key of type 5", keyBlock(0x00, 5, {1, 2, 3, 4, 5, 6}), 9, "-", "060504030201 ", 0x80, ""},
      {"two temperature values",
       {'W', 0x00, 0x20, 0x00, 0xF6, 0x00, 0x10},
       7,
       "-",
       "Temp : -10°C (2)",
       0x80,
       "/ EXT-Temp : -10°C (2)"},
      {"neither key nor temperature", {'W', 0xC0, 0x00}, 3, "OK (0)", " ", 0x83, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    // Preset so each case shows the decoder overwrites it, with an empty string unless a second
    // temperature value is present.
    unit.acc.externalTemperature = "old";
    EXPECT_EQ(unit.run(DecodeDriverIdBlock, c.block, 20), c.consumed);
    EXPECT_EQ(unit.text("Label189"), c.auth);
    EXPECT_EQ(unit.text("Label188"), c.key);
    EXPECT_EQ(unit.acc.authorization, c.authorization);
    EXPECT_EQ(unit.acc.externalTemperature, c.external);
  }
}

// The counter starts at -1 after a new unit. It goes to 1 on the first key, stays put while the
// same key repeats, and steps on each change of key, so first, second, first gives 3. Every
// counted key is appended to the list, which is why the first key appears twice.
TEST(DriverIdBlock, KeyCounterAndKeyList) {
  AccessoryUnit unit;
  ResetAccessoriesForNewUnit(unit.ctx);
  ASSERT_EQ(unit.acc.keyCounter, -1);

  const auto first = keyBlock(0xC0, 1, {1, 2, 3, 4, 5, 6});
  const auto second = keyBlock(0xC0, 1, {9, 9, 9, 9, 9, 9});
  unit.run(DecodeDriverIdBlock, first);
  EXPECT_EQ(unit.acc.keyCounter, 1) << "the first key after identification skips 0";
  unit.run(DecodeDriverIdBlock, first);
  EXPECT_EQ(unit.acc.keyCounter, 1) << "the same key is counted once";
  unit.run(DecodeDriverIdBlock, second);
  unit.run(DecodeDriverIdBlock, first);
  EXPECT_EQ(unit.acc.keyCounter, 3);
  const std::vector<std::string> listed = {"060504030201", "090909090909", "060504030201"};
  EXPECT_EQ(unit.keys, listed);
  EXPECT_EQ(unit.acc.keyText, "060504030201 TEMP");
}

// The cases are: not a 'W' block, a key announced but only five key bytes sent, a key announced
// with bits 0x30 and cut short, and a bare two-byte header. Each must consume nothing and reset
// the texts, the flags and the external temperature.
TEST(DriverIdBlock, WithoutBlockOrCutShort) {
  for (const std::vector<uint8_t>& bytes :
       {std::vector<uint8_t>{'R', 0, 0}, std::vector<uint8_t>{'W', 0xC0, 0x01, 1, 2, 3, 4, 5},
        std::vector<uint8_t>{'W', 0xC0, 0x30, 1, 2, 3, 4, 5}, std::vector<uint8_t>{'W', 0xC0}}) {
    AccessoryUnit unit;
    // The state is preset away from the reset values so each expectation proves a write.
    unit.acc.keyCounter = -1;
    unit.acc.authorization = 0x83;
    unit.acc.externalTemperature = "/ EXT-x";
    EXPECT_EQ(unit.run(DecodeDriverIdBlock, bytes), 0u);
    EXPECT_EQ(unit.text("Label188"), " ");
    EXPECT_EQ(unit.text("Label189"), " ");
    EXPECT_EQ(unit.acc.authorization, 0);
    EXPECT_EQ(unit.acc.keyCounter, 0) << "a negative counter becomes 0";
    EXPECT_EQ(unit.acc.externalTemperature, "");
  }
}

// A tick sets bold only when the counter has changed since the last tick and is above zero. A
// change to -1 clears bold even after it was forced back on by hand.
TEST(DriverKeyCaption, BoldWhenTheCounterChangesAboveZero) {
  AccessoryUnit unit;
  unit.acc.keyCounter = 2;
  DriverKeyCaptionTick(unit.ctx);
  EXPECT_TRUE(unit.control("Label42").bold);
  // Unchanged counter: the style is not touched again.
  unit.board.setBold(unit.board.handle("Label42"), false);
  DriverKeyCaptionTick(unit.ctx);
  EXPECT_FALSE(unit.control("Label42").bold);
  unit.acc.keyCounter = -1;
  unit.board.setBold(unit.board.handle("Label42"), true);
  DriverKeyCaptionTick(unit.ctx);
  EXPECT_FALSE(unit.control("Label42").bold);
}

}  // namespace
}  // namespace vistrel
