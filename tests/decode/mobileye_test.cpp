// MobileEye: the connection state display with the panel's tag, and the camera status word of the
// 'M' block with its texts and colours.
#include <gtest/gtest.h>

#include "decode/accessory_fixture.h"
#include "decode/mobileye.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// This colour is used for the waiting states and for every zone other than the day zone.
constexpr Colour kOlive = Colour::rgb(128, 128, 0);

void showState(AccessoryUnit& unit, unsigned s) {
  // The state occupies the top four bits of the accessory word.
  unit.ctx.snapshot.AccessoryWord = s << 28;
  ShowMobileEyeState(unit.ctx);
}

size_t decodeWord(AccessoryUnit& unit, uint16_t w) {
  // The word follows the letter, low byte first. The result is the number of bytes the block
  // consumed.
  return unit.run(DecodeMobileEyeBlock, {'M', static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)}, 7);
}

TEST(MobileEyeState, StatesTable) {
  struct Case {
    unsigned s;
    const char* label;
    Colour colour;
    bool clearsStatus;
  };
  // Across states 0 to 7, only 7 keeps the camera status texts; every other state clears them and
  // sets the status tag to 0xFFFF.
  const Case cases[] = {
      {0, "Off", colours::kBlack, true},
      {3, "oczekiwanie...", kOlive, true},
      {5, "oczekiwanie...", kOlive, true},
      {7, "OK - połączony", colours::kGreen, false},
      {1, "Błąd połączenia!", colours::kRed, true},
      {2, "Błąd połączenia!", colours::kRed, true},
      {4, "Błąd połączenia!", colours::kRed, true},
      {6, "Błąd połączenia!", colours::kRed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    AccessoryUnit unit('G');
    // The tag is preset to 9 so that writing the state into it can be seen.
    unit.board.setTag(unit.board.handle("MobileEyePanel"), 9);
    // A word is shown first so the status texts are non-empty and their clearing can be observed.
    decodeWord(unit, 0x0020);
    showState(unit, c.s);
    EXPECT_EQ(unit.control("MobileEyePanel").tag, c.s);
    EXPECT_EQ(unit.text("MobileEyeLabel"), c.label);
    EXPECT_EQ(unit.text("MobileEyeStatus"), c.label);
    EXPECT_EQ(unit.control("MobileEyeStatus").font, c.colour);
    EXPECT_EQ(unit.text("MobileEyeStatus2").empty(), c.clearsStatus);
    EXPECT_EQ(unit.text("MobileEyeStat2").empty(), c.clearsStatus);
    EXPECT_EQ(unit.control("MobileEyeStatus2").tag == 0xFFFF, c.clearsStatus);
  }
}

TEST(MobileEyeState, SameStateTwiceChangesNothing) {
  AccessoryUnit unit('G');
  showState(unit, 7);
  // Earlier changes are forgotten, so the second call's effect is measured on its own.
  unit.board.takeChanged();
  showState(unit, 7);
  EXPECT_FALSE(unit.board.hasChanges());
}

TEST(MobileEyeState, OnlyWhileThePanelIsShownWithFirmware191) {
  AccessoryUnit hidden('G');
  // A hidden panel and a firmware that is too old each leave the label as it started, empty.
  hidden.board.setVisible(hidden.board.handle("MobileEyePanel"), false);
  showState(hidden, 7);
  EXPECT_EQ(hidden.text("MobileEyeLabel"), "");
  AccessoryUnit old('G', '5', 0x10900);
  showState(old, 7);
  EXPECT_EQ(old.text("MobileEyeLabel"), "");
}

TEST(MobileEyeBlock, StatusWords) {
  struct Case {
    uint16_t word;
    const char* text;
    Colour colour;
  };
  // 0x4020 differs from 0x0020 only by 0x4000, which turns the zone to KURZ in olive. 0x2020
  // brings the not-visible text in red. In 0x0FC0, the bits shifted down by six give the shown
  // code 3F.
  const Case cases[] = {
      {0x0020, "widok: OK, strefa: DZIEŃ", colours::kGreen},
      {0x4020, "widok: OK, strefa: KURZ", kOlive},
      {0xC020, "widok: OK, strefa: ??", kOlive},
      {0x2020, "NIEWIDOCZNE!, strefa: DZIEŃ", colours::kRed},
      {0x0000, "Mob.Eye: ERROR CODE=00", colours::kRed},
      {0x0FC0, "Mob.Eye: ERROR CODE=3F", colours::kRed},
      {0x0030, "Mob.Eye: błąd wewnetrzny!", colours::kRed},
      {0xFFF8, "", colours::kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    AccessoryUnit unit('G');
    // The tag is preset to 0xFFFF, the value a state change leaves, so the word is not mistaken
    // for a repeat.
    unit.board.setTag(unit.board.handle("MobileEyeStatus2"), 0xFFFF);
    unit.board.setText(unit.board.handle("MobileEyeStat2"), "before");
    EXPECT_EQ(decodeWord(unit, c.word), 3u);
    EXPECT_EQ(unit.text("MobileEyeStatus2"), c.text);
    EXPECT_EQ(unit.control("MobileEyeStatus2").font, c.colour);
    EXPECT_EQ(unit.text("MobileEyeStat2"), c.text);
    // The tag keeps the last word shown, and the next word is compared against it.
    EXPECT_EQ(unit.control("MobileEyeStatus2").tag, c.word);
  }
}

TEST(MobileEyeBlock, RepeatedWordIsNotShownAgainUntilTheStateChanges) {
  AccessoryUnit unit('G');
  showState(unit, 3);
  decodeWord(unit, 0x4020);
  unit.board.setText(unit.board.handle("MobileEyeStatus2"), "kept");
  // The same word again matches the tag and is skipped, so the hand-set text stays.
  decodeWord(unit, 0x4020);
  EXPECT_EQ(unit.text("MobileEyeStatus2"), "kept");
  // State 5 is not 7, so it resets the status tag to 0xFFFF and the same word is shown once more.
  showState(unit, 5);
  decodeWord(unit, 0x4020);
  EXPECT_EQ(unit.text("MobileEyeStatus2"), "widok: OK, strefa: KURZ");
}

TEST(MobileEyeBlock, AbsentOrCutShort) {
  AccessoryUnit unit('G');
  // A foreign letter, a word cut to one byte, and no bytes at all each consume nothing.
  EXPECT_EQ(unit.run(DecodeMobileEyeBlock, {'N', 0x20, 0}), 0u);
  EXPECT_EQ(unit.run(DecodeMobileEyeBlock, {'M', 0x20}), 0u);
  EXPECT_EQ(unit.run(DecodeMobileEyeBlock, {}), 0u);
}

}  // namespace
}  // namespace vistrel
