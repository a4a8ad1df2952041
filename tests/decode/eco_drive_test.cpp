// Eco-driving: the axis bars (start, length, colour, value text), the state texts, the eco panel
// and the configuration window's eco controls shown and hidden with the group.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/eco_drive.h"
#include "decode/pulse_counter.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// This is the colour the eco state text uses while analysis is running (state 0x0B).
constexpr Colour kOlive = Colour::rgb(128, 128, 0);

// For negative values the bar ends at 32 and grows leftward, two pixels per unit, up to a length
// of 28. For example, -9 gives length 18 starting at 14, while -20 and -128 both cap at 28
// starting at 4. Positive values start at 33, so 10 gives length 20. The colour turns red once the
// value passes the axis limit, as 7 (green) and 8 (red) show on the side axis.
TEST(EcoDrive, Bars) {
  struct Case {
    int8_t value;
    int limit;
    int start;
    int length;
    Colour colour;
    const char* text;
  };
  const Case cases[] = {
      {-20, kFrontBackLimit, 4, 28, colours::kRed, "1.2"}, {-9, kFrontBackLimit, 14, 18, colours::kGreen, "0.5"},
      {10, kFrontBackLimit, 33, 20, colours::kRed, "0.6"}, {8, kSideLimit, 33, 16, colours::kRed, "0.5"},
      {7, kSideLimit, 33, 14, colours::kGreen, "0.4"},     {0, kSideLimit, 33, 0, colours::kGreen, "0.0"},
      {-128, kSideLimit, 4, 28, colours::kRed, "8.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.value));
    const EcoBar bar = ecoBar(c.value, c.limit);
    EXPECT_EQ(bar.start, c.start);
    EXPECT_EQ(bar.length, c.length);
    EXPECT_EQ(bar.colour, c.colour);
    EXPECT_EQ(bar.text, c.text);
  }
}

// 0xF7 reads the same as 0x07, so the high bits do not change the text. The second argument feeds
// the degree figure: 370 gives "10st" here, and the panel test's 385 gives "25st".
TEST(EcoDrive, StateTexts) {
  struct Case {
    uint8_t state;
    const char* text;
    Colour colour;
  };
  const Case cases[] = {
      {0x00, "--", colours::kGrey},
      {0x01, "Wypoziomuj!", colours::kRed},
      {0x03, "Ustal kierunek!", colours::kRed},
      {0x07, "OK (10st)", colours::kGreen},
      {0x0B, "Analiza..", kOlive},
      {0x09, "error!", colours::kRed},
      {0xF7, "OK (10st)", colours::kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.state));
    const EcoStateText t = ecoStateText(c.state, 370);
    EXPECT_EQ(t.text, c.text);
    EXPECT_EQ(t.colour, c.colour);
  }
}

// Builds a 6-byte 'L' block whose byte 1 is 0x04, which the tests contrast with 0x01, a frame
// without the eco group. It is followed by the state and three signed axis values stored as raw
// bytes.
std::vector<uint8_t> ecoCounterBlock(uint8_t state, int8_t fb, int8_t lr, int8_t v) {
  return {'L', 0x04, state, static_cast<uint8_t>(fb), static_cast<uint8_t>(lr), static_cast<uint8_t>(v)};
}

TEST(EcoDrive, PanelStateAndConfigurationBars) {
  AccessoryUnit unit;
  // This value is what makes the state text read "OK (25st)".
  unit.ctx.snapshot.AccessoryWord = 385;
  // The panel and label are hidden first so the decode must be the thing that shows them.
  unit.board.setVisible(unit.board.handle("EcoPanel"), false);
  unit.config.setVisible(unit.config.handle("A3dDirLabel"), false);

  // The whole 6-byte block is consumed.
  EXPECT_EQ(unit.run(DecodeCounterBlock, ecoCounterBlock(0x07, -20, 5, -3)), 6u);
  EXPECT_TRUE(unit.control("EcoPanel").visible);
  EXPECT_TRUE(unit.control("Simply_EcoDrive").visible);
  EXPECT_TRUE(unit.config.get("A3dDirLabel").visible);
  EXPECT_EQ(unit.text("EcoStatus"), "OK (25st)");
  EXPECT_EQ(unit.hint("EcoStatus"), "OK (25st)");
  // For state 7 the main status text is red, while the compact label and the configuration label
  // are green.
  EXPECT_EQ(unit.control("EcoStatus").font, colours::kRed);
  EXPECT_EQ(unit.text("Simply_EcoDrive"), "OK (25st)");
  EXPECT_EQ(unit.control("Simply_EcoDrive").font, colours::kGreen);
  EXPECT_EQ(unit.config.get("A3dDirLabel").font, colours::kGreen);
  EXPECT_TRUE(unit.control("SpeedButton3").enabled);

  // The front/back value -20 gives the same start, length and colour as the matching ecoBar case.
  const Control& fb = unit.config.get("FrontBackLine");
  EXPECT_EQ(fb.position, 4);
  EXPECT_EQ(fb.value, 28);
  EXPECT_EQ(fb.background, colours::kRed);
  EXPECT_EQ(unit.config.get("FrontAccValue").text, "1.2");
  // Side value 5 starts at 33 with length 10 (two pixels per unit).
  EXPECT_EQ(unit.config.get("LeftRightLine").position, 33);
  EXPECT_EQ(unit.config.get("LeftRightLine").value, 10);
  EXPECT_EQ(unit.config.get("LeftAccValue").text, "0.3");
  // State 7 has bit 2 set: the vertical axis and the direction panel.
  EXPECT_TRUE(unit.config.get("CarDirectionPanel").visible);
  // Vertical value -3 gives length 6 ending at 32, so the bar starts at 26.
  EXPECT_EQ(unit.config.get("TopBottomLine").position, 26);
  EXPECT_EQ(unit.config.get("DownAccValue").text, "0.1");

  // Bit 2 clear: no vertical axis, no direction panel.
  unit.run(DecodeCounterBlock, ecoCounterBlock(0x01, 0, 0, 20));
  // State 0x01 has bit 2 clear, so the vertical value 20 is ignored.
  EXPECT_EQ(unit.text("Simply_EcoDrive"), "Wypoziomuj!");
  EXPECT_FALSE(unit.control("SpeedButton3").enabled);
  EXPECT_FALSE(unit.config.get("CarDirectionPanel").visible);
  // The vertical text keeps the "0.1" from the previous frame because the vertical axis is not
  // redrawn.
  EXPECT_EQ(unit.config.get("DownAccValue").text, "0.1");
  EXPECT_EQ(unit.config.get("FrontAccValue").text, "0.0");

  unit.run(DecodeCounterBlock, ecoCounterBlock(0x0C, 0, 0, -3));
  EXPECT_TRUE(unit.config.get("CarDirectionPanel").visible);
  EXPECT_EQ(unit.text("EcoStatus"), "error!");
  EXPECT_FALSE(unit.control("SpeedButton3").enabled) << "other states leave the map button";

  // A frame without the group hides it all again.
  unit.run(DecodeCounterBlock, {'L', 0x01, 1, 0, 0, 0});
  // The group's controls on both windows are hidden, and the compact text is emptied.
  EXPECT_FALSE(unit.control("EcoPanel").visible);
  EXPECT_FALSE(unit.control("Simply_EcoDriveLabel").visible);
  EXPECT_EQ(unit.text("Simply_EcoDrive"), "");
  EXPECT_FALSE(unit.config.get("A3dDirLabel").visible);
  EXPECT_FALSE(unit.config.get("EcoDrivingLabel").visible);
}

// Without a configuration window (a bare context) the main window still gets the eco state.
TEST(EcoDrive, MainWindowAloneWithoutAConfigurationBoard) {
  // With no configuration window, decoding must touch only the main window.
  AccessoryUnit unit;
  unit.ctx.windows.config = nullptr;
  unit.board.setVisible(unit.board.handle("EcoPanel"), false);
  unit.run(DecodeCounterBlock, ecoCounterBlock(0x07, -20, 5, -3));
  EXPECT_TRUE(unit.control("EcoPanel").visible);
  // AccessoryWord is left at the fixture's value here, which yields a figure of 0.
  EXPECT_EQ(unit.text("EcoStatus"), "OK (0st)");
  unit.run(DecodeCounterBlock, {'L', 0x01, 1, 0, 0, 0});
  EXPECT_FALSE(unit.control("EcoPanel").visible);
}

}  // namespace
}  // namespace vistrel
