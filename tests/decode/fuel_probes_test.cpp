// Fuel probes ('R'): the probe texts, the good/present count, the readings handed on to the
// calibration window, and the block's length.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/fuel_probes.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// Each case gives a block, the bytes it should consume, and the texts and readings it should
// leave. The lengths 2, 4 and 6 show two bytes for each reading carried, after the letter and the
// flag byte.
TEST(FuelProbeBlock, Probes) {
  struct Case {
    const char* scenario;
    std::vector<uint8_t> block;
    size_t consumed;
    const char* probe1;
    const char* probe2;
    const char* count;
    int16_t reading1;
    int16_t reading2;
  };
  const int16_t none = kNoProbeReading;
  // In the first case the reading 0x8123 is handed on whole. Its text is "!" followed by 291,
  // which is that value with its top bit dropped.
  const Case cases[] = {
      {"probe 1 reports an error", {'R', 0x11, 0x23, 0x81}, 4, "!291", "-", "0/1", static_cast<int16_t>(0x8123), none},
      {"probe 1 silent, probe 2 reads", {'R', 0x12, 0x00, 0x01}, 4, "!?", " 256", "1/2", none, 256},
      {"both read", {'R', 0x03, 0x10, 0x00, 0xFF, 0x7F}, 6, " 16", " 32767", "2/2", 16, 32767},
      {"none configured", {'R', 0x00}, 2, "-", "-", "0/0", none, none},
      {"both silent", {'R', 0x30}, 2, "!?", "!?", "0/2", none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit;
    // The readings start non-zero so that each one is seen being replaced, including by
    // kNoProbeReading.
    unit.ctx.snapshot.probeReading = {1, 2};
    EXPECT_EQ(unit.run(DecodeFuelProbeBlock, c.block, 9), c.consumed);
    EXPECT_EQ(unit.text("Label194"), c.probe1);
    EXPECT_EQ(unit.text("Label196"), c.probe2);
    EXPECT_EQ(unit.text("Label181"), c.count);
    EXPECT_EQ(unit.ctx.snapshot.probeReading[0], c.reading1);
    EXPECT_EQ(unit.ctx.snapshot.probeReading[1], c.reading2);
  }
}

TEST(FuelProbeBlock, AbsentBlockBlanksTheLabelsAndTheReadings) {
  // Four inputs count as no block: a foreign letter, a block one byte short of what flags 0x03
  // require, the letter alone, and no bytes at all.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'P', 1, 0}, std::vector<uint8_t>{'R', 0x03, 1, 0, 2},
                                            std::vector<uint8_t>{'R'}, std::vector<uint8_t>{}}) {
    AccessoryUnit unit;
    unit.ctx.snapshot.probeReading = {1, 2};
    // The label is preset so that its blanking to " " can be observed.
    unit.board.setText(unit.board.handle("Label194"), "x");
    EXPECT_EQ(unit.run(DecodeFuelProbeBlock, bytes), 0u);
    EXPECT_EQ(unit.text("Label194"), " ");
    EXPECT_EQ(unit.text("Label196"), " ");
    EXPECT_EQ(unit.text("Label181"), " ");
    EXPECT_EQ(unit.ctx.snapshot.probeReading[0], kNoProbeReading);
    EXPECT_EQ(unit.ctx.snapshot.probeReading[1], kNoProbeReading);
  }
}

}  // namespace
}  // namespace vistrel
