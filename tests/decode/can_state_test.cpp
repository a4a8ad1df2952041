// The CAN lamp: its colour and hint by firmware, CAN state, interface type and ignition, the
// caption and state text that follow its hint, and the configuration window's CAN line.
#include <gtest/gtest.h>

#include "config/config_controls.h"
#include "decode/accessory_fixture.h"
#include "decode/can_state.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;
namespace cc = config_controls;

// The config line starts as purple "earlier", so a case whose line is null proves nothing was
// written. Bus index 3 shows as "1idx", and the bottom byte 0x19 of `AccessoryWord` shows as
// 25fps.
TEST(CanState, LampHintsAndConfigurationLine) {
  struct Case {
    const char* scenario;
    uint32_t firmware;
    char canType;
    uint8_t canState;  // bits 3-2 of the status byte, shifted down
    bool ignition;
    uint16_t detailsMark;
    Colour lamp;
    const char* hint;
    const char* configLine;  // nullptr: not written (the line keeps what it showed)
    Colour configColour;
  };
  const Case cases[] = {
      {"firmware below 1.91", 0x10900, '5', 2, false, 0, Colour::window(), "Niedostepny", nullptr, colours::kBlack},
      {"CAN off", test::kFirmware300, '5', 0, false, 0, colours::kWhite, "CAN wylaczony", "  ", colours::kBlack},
      {"data received, module QUASAR", test::kFirmware300, '2', 2, false, 0, colours::kNavy, "dane odbierane",
       "Magistrala CAN aktywna", colours::kGreen},
      {"data received, built-in", test::kFirmware300, '5', 3, false, 0x0123, colours::kGreen, "dane odbierane",
       "dane odbierane (1idx, 25fps)", colours::kGreen},
      {"no data, ignition off", test::kFirmware300, '5', 1, false, 0, colours::kYellow, "Oczekiwanie na dane CAN",
       "Brak danych CAN", colours::kRed},
      {"no data, ignition on", test::kFirmware300, '5', 1, true, 0, colours::kRed, "Brak danych CAN", "Brak danych CAN",
       colours::kRed},
      {"no data, interface type 1", test::kFirmware300, '1', 1, false, 0, colours::kRed, "Brak danych CAN",
       "Brak danych CAN", colours::kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit('H', c.canType, c.firmware);
    const Board::Handle line = unit.config.handle(cc::kCanStateLabel);
    unit.config.setText(line, "earlier");
    unit.config.setFont(line, colours::kPurple);
    StatusSnapshot& s = unit.ctx.snapshot;
    s.canState = c.canState;
    // Ignition is bit 0x10 of `StateFlags`, and it turns the no-data lamp from yellow to red.
    s.StateFlags = c.ignition ? 0x10 : 0;
    s.canDetailsMark = c.detailsMark;
    s.canBusIndex = 3;
    s.AccessoryWord = 0x30000019;
    ShowCanState(unit.ctx);
    EXPECT_EQ(unit.control("CanLed").background, c.lamp);
    EXPECT_EQ(unit.hint("CanLed"), c.hint);
    EXPECT_EQ(unit.hint("Label36"), c.hint);
    EXPECT_EQ(unit.text("StaticText1"), c.hint);
    const Control& configLine = unit.configControl(cc::kCanStateLabel);
    EXPECT_EQ(configLine.text, c.configLine ? c.configLine : "earlier");
    EXPECT_EQ(configLine.font, c.configLine ? c.configColour : colours::kPurple);
  }
}

TEST(CanState, BusIndexBelowTwoIsShownAsSent) {
  AccessoryUnit unit;
  unit.ctx.snapshot.canState = 2;
  unit.ctx.snapshot.canDetailsMark = 0x0123;
  unit.ctx.snapshot.canBusIndex = 1;
  unit.ctx.snapshot.AccessoryWord = 0xFF;
  ShowCanState(unit.ctx);
  // Bus index 1 stays 1 and 0xFF shows as 255fps.
  EXPECT_EQ(unit.configControl(cc::kCanStateLabel).text, "dane odbierane (1idx, 255fps)");
}

// With the lamp already white, CAN off leaves its hint alone. After state 2 repaints it, CAN off
// again writes the white lamp and its hint.
TEST(CanState, CanOffRepaintsOnlyALampOfAnotherColour) {
  AccessoryUnit unit;
  const Board::Handle led = unit.board.handle("CanLed");
  unit.board.setBackground(led, colours::kWhite);
  unit.board.setHint(led, "kept");
  ShowCanState(unit.ctx);
  EXPECT_EQ(unit.hint("CanLed"), "kept");
  unit.ctx.snapshot.canState = 2;
  ShowCanState(unit.ctx);
  unit.ctx.snapshot.canState = 0;
  ShowCanState(unit.ctx);
  EXPECT_EQ(unit.hint("CanLed"), "CAN wylaczony");
  EXPECT_EQ(unit.control("CanLed").background, colours::kWhite);
}

}  // namespace
}  // namespace vistrel
