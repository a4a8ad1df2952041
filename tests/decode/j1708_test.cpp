// The J1708 lamp: its colour, hint and simple-view line per state, shown only for the models with a
// J1708 bus and firmware 1.91 or later, and only when the state changes.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/j1708.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// The state goes into bits 24 and up, and every other bit is the same on each call, so consecutive
// calls differ only in the state.
void showState(AccessoryUnit& unit, unsigned state) {
  unit.ctx.snapshot.AccessoryWord = 0x30000000 | state << 24 | 0x19;
  ShowJ1708State(unit.ctx);
}

// Each state from 1 to 6 has its own lamp colour, a hint shared by the lamp and its label, and its
// own simple-view text and colour.
TEST(J1708State, LampTable) {
  struct Case {
    unsigned state;
    Colour lamp;
    const char* hint;
    const char* simple;
    Colour simpleColour;
  };
  const Case cases[] = {
      {1, colours::kWhite, "Wylaczony", "J1708-wyłączony", colours::kGrey},
      {2, colours::kRed, "Brak danych", "J1708-brak danych", colours::kRed},
      {3, colours::kRed, "Bledne dane", "J1708-błędne dane", colours::kRed},
      {4, colours::kYellow, "Oczekiwanie", "J1708-oczekiwanie..", colours::kYellow},
      {5, colours::kGreen, "Ok", "J1708-Ok", colours::kGreen},
      {6, colours::kLime, "Dane Ok", "J1708-Dane Ok", colours::kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    AccessoryUnit unit('G');
    showState(unit, c.state);
    EXPECT_EQ(unit.control("J1708_Led").background, c.lamp);
    // The tag keeps the last state seen, and the display is rewritten only when a new state
    // differs from it.
    EXPECT_EQ(unit.control("J1708_Led").tag, c.state);
    EXPECT_EQ(unit.hint("J1708_Led"), c.hint);
    EXPECT_EQ(unit.hint("J1708_Label"), c.hint);
    EXPECT_EQ(unit.text("Simple_J1708"), c.simple);
    EXPECT_EQ(unit.control("Simple_J1708").font, c.simpleColour);
  }
}

TEST(J1708State, UnchangedStatesAndStatesZeroAndSevenLeaveTheDisplay) {
  AccessoryUnit unit('R');
  showState(unit, 6);
  // The change record is cleared, so hasChanges reports only what the repeated call did.
  unit.board.takeChanged();
  showState(unit, 6);
  EXPECT_FALSE(unit.board.hasChanges()) << "state 6 twice";
  // States 0 and 7 still store their tag, but they leave the lamp and the text as state 6 left
  // them.
  for (unsigned state : {0u, 7u}) {
    showState(unit, state);
    EXPECT_EQ(unit.control("J1708_Led").background, colours::kLime) << state;
    EXPECT_EQ(unit.text("Simple_J1708"), "J1708-Dane Ok") << state;
    EXPECT_EQ(unit.control("J1708_Led").tag, state);
  }
  // The tag now holds 7, so state 6 counts as a change again.
  showState(unit, 6);
  EXPECT_EQ(unit.control("J1708_Led").tag, 6);
}

TEST(J1708State, OnlyModelsWithJ1708AndFirmware191) {
  struct Case {
    char model;
    uint32_t firmware;
    bool shown;
  };
  // Models G, P and Q show the state; A and H do not. Firmware 0x10900 is refused on G, while
  // 0x10901 is accepted on Q.
  const Case cases[] = {{'G', test::kFirmware300, true},  {'P', test::kFirmware300, true},  {'Q', 0x10901, true},
                        {'A', test::kFirmware300, false}, {'H', test::kFirmware300, false}, {'G', 0x10900, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    AccessoryUnit unit(c.model, '5', c.firmware);
    showState(unit, 2);
    // State 2's text cannot be present by default, so matching it tells whether anything was
    // shown.
    EXPECT_EQ(unit.text("Simple_J1708") == "J1708-brak danych", c.shown);
  }
}

}  // namespace
}  // namespace vistrel
