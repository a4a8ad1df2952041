// Counter block ('L'): its length by flags, the counter text and the measured pulse rate, and the
// configuration window's RPM calibration button.
#include <gtest/gtest.h>

#include "config/config_controls.h"
#include "decode/accessory_fixture.h"
#include "decode/pulse_counter.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;
using test::put;
namespace cc = config_controls;

TEST(CounterBlock, LengthByFlags) {
  struct Case {
    uint8_t flags;
    size_t length;
  };
  // The flag byte decides which fields follow: 0x01 adds a four-byte counter and 0x40 a two-byte
  // rate, so 0x41 gives 2 + 4 + 2 = 8. Bits 0xA0 add nothing, so 0xFF gives 21, two more than
  // 0x1F.
  for (const Case& c : {Case{0x00, 2}, Case{0x01, 6}, Case{0x1F, 19}, Case{0x41, 8}, Case{0xA0, 2}, Case{0xFF, 21}}) {
    EXPECT_EQ(counterBlockLength(c.flags), c.length) << int(c.flags);
    AccessoryUnit unit;
    std::vector<uint8_t> b(c.length, 0);
    b[0] = 'L';
    b[1] = c.flags;
    EXPECT_EQ(unit.run(DecodeCounterBlock, b, 3), c.length);
    // A block one byte short must be refused. A two-byte block cannot lose a byte and still keep
    // its flags, so it is not cut.
    b.pop_back();
    if (c.length > 2) {
      EXPECT_EQ(unit.run(DecodeCounterBlock, b, 3), 0u) << "cut short";
    }
  }
}

TEST(CounterBlock, CounterAndPulseRate) {
  struct Case {
    const char* scenario;
    uint8_t flags;
    uint32_t counter;
    uint16_t rate;
    const char* text;
    uint16_t pulseRate;
    bool calibrateShown;  // the configuration window's RPM calibration button
  };
  // A rate of 0xFFFF shows the measuring text instead of a speed. Without a counter, the text
  // starts with a space before the rate.
  const Case cases[] = {
      {"counter only", 0x01, 1234, 0, "1234", 0, false},
      {"counter while measuring", 0x41, 1234, 0xFFFF, "1234 pomiar RPM...", 0xFFFF, true},
      {"counter and engine speed", 0x41, 7, 1500, "7 1500rpm", 1500, true},
      {"engine speed only", 0x40, 0, 800, " 800rpm", 800, true},
      {"counter among other fields", 0x5B, 4000000000u, 60, "4000000000 60rpm", 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    const Board::Handle calibrate = unit.config.handle(cc::kRpmCalibrateButton);
    // The button starts in the opposite state, so each decode's setting can be seen.
    unit.config.setVisible(calibrate, !c.calibrateShown);
    // The 0xEE filler occupies every field the case does not set, and none of it may reach the
    // text.
    std::vector<uint8_t> b(counterBlockLength(c.flags), 0xEE);
    b[0] = 'L';
    b[1] = c.flags;
    if (c.flags & 1) put(b, 2, c.counter, 4);
    // The rate is always the block's last two bytes, whatever fields come before it.
    if (c.flags & 0x40) put(b, b.size() - 2, c.rate, 2);
    EXPECT_EQ(unit.run(DecodeCounterBlock, b), b.size());
    EXPECT_EQ(unit.text("Label193"), c.text);
    EXPECT_EQ(unit.ctx.snapshot.pulseRate, c.pulseRate);
    EXPECT_EQ(unit.configControl(cc::kRpmCalibrateButton).visible, c.calibrateShown);
  }
}

TEST(CounterBlock, AbsentBlockEmptiesTheCounterAndHidesEco) {
  AccessoryUnit unit;
  unit.board.setText(unit.board.handle("Label193"), "55");
  unit.config.setVisible(unit.config.handle(cc::kRpmCalibrateButton), true);
  // A block with another letter consumes nothing, empties the counter text and hides EcoPanel, but
  // leaves the calibration button as it was.
  EXPECT_EQ(unit.run(DecodeCounterBlock, {'M', 1, 2}), 0u);
  EXPECT_EQ(unit.text("Label193"), "");
  EXPECT_FALSE(unit.control("EcoPanel").visible);
  EXPECT_TRUE(unit.configControl(cc::kRpmCalibrateButton).visible) << "left as the last block had it";
}

}  // namespace
}  // namespace vistrel
