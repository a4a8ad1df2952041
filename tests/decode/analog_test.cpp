// Analog inputs: voltage and temperature texts, the server-value mode and temperature box with the
// captions and the status poll's flag bits they drive.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/analog.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

TEST(Analog, Texts) {
  struct Case {
    uint16_t raw;
    const char* voltage;
    const char* temperature;
  };
  const Case cases[] = {
      {700, "21.87V", "0.0stC"},   {800, "25.00V", "39.0stC"}, {1023, "31.96V", "ERR stC"}, {0, "0.00V", "ERR stC"},
      {598, "18.68V", "-39.7stC"}, {597, "18.65V", "ERR stC"}, {956, "29.87V", "99.8stC"},  {699, "21.84V", "-0.3stC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(analogVoltageText(c.raw), c.voltage);
    EXPECT_EQ(analogTemperatureText(c.raw), c.temperature);
  }
}

TEST(Analog, ShownAsTheBoxSays) {
  AccessoryUnit unit;
  unit.ctx.snapshot.analog1 = 800;
  unit.ctx.snapshot.analog2 = 800;
  unit.board.setChecked(unit.board.handle("ShowAsTempIn2"), true);
  ShowAnalogInputs(unit.ctx);
  EXPECT_EQ(unit.text("Label103"), "25.00V");
  EXPECT_EQ(unit.text("Label104"), "39.0stC");
  EXPECT_EQ(unit.control("Label104").font, colours::kRed);
}

TEST(Analog, ServerValueModeAndPollFlags) {
  AccessoryUnit unit;
  EXPECT_EQ(AnalogPollFlags(unit.board), 0);

  SetAnalogMode(unit.ctx, 1, true);
  EXPECT_EQ(unit.text("Label101"), "ain1:");
  EXPECT_EQ(unit.control("Label101").font, Colour::rgb(255, 0, 255));
  EXPECT_EQ(unit.text("Label103"), "--.-V");
  EXPECT_EQ(unit.text("Label208"), "WEJŚCIE ANALOGOWE-1: ");
  EXPECT_EQ(AnalogPollFlags(unit.board), 0x10);
  EXPECT_EQ(unit.polls, 1);

  // The simple view's caption flips the temperature box of AIN2.
  ToggleAnalogTemperature(unit.ctx, 2);
  EXPECT_TRUE(unit.control("ShowAsTempIn2").checked);
  EXPECT_EQ(unit.text("Label102"), "ain2:");
  EXPECT_EQ(unit.text("Label209"), "TEMPERATURA  NA AIN-2:");
  EXPECT_EQ(AnalogPollFlags(unit.board), 0x30);
  EXPECT_EQ(unit.polls, 2);

  // Server mode off for AIN1 again; the box of AIN2 unticked and its change applied.
  SetAnalogMode(unit.ctx, 1, true);
  EXPECT_EQ(unit.text("Label101"), "AIN1:");
  EXPECT_EQ(unit.control("Label101").font, colours::kBlack);
  unit.board.setChecked(unit.board.handle("ShowAsTempIn2"), false);
  SetAnalogMode(unit.ctx, 2, false);
  EXPECT_EQ(unit.text("Label102"), "AIN2:");
  EXPECT_EQ(unit.text("Label209"), "WEJŚCIE ANALOGOWE-2: ");
  EXPECT_EQ(AnalogPollFlags(unit.board), 0);
  EXPECT_EQ(unit.polls, 4);
}

}  // namespace
}  // namespace vistrel
