// The tachograph: its state in the tachograph panels, the vehicle data frame (registration labels
// and the service-mode console dump), the test commands, and the reset on a new unit.
#include <gtest/gtest.h>

#include <cstring>

#include "common/unit_time.h"
#include "decode/accessory_fixture.h"
#include "decode/mobileye.h"
#include "decode/tachograph.h"

namespace vistrel {
namespace {

using test::AccessoryUnit;

// Checks how the tachograph decoders fill the tachograph and camera panels and the console.
// tachographFrame builds a 180-byte vehicle data payload with a record time, 20-byte registration
// and VIN fields, a time block and two driver blocks; ShowTachographData turns it into the two
// registration labels and, in service mode only, a console dump. Further tests cut the frame
// short, reset the unit for a new device, send the test commands, and feed ShowTachographState and
// ShowMobileEyeState only the top byte of AccessoryWord, checking which of the two decoders draws
// what.
std::vector<uint8_t> tachographFrame(const char* registration, const char* vin) {
  std::vector<uint8_t> p(180, 0);
  test::put(p, 0, civilToUnitTime({2016, 3, 5, 14, 7, 9}), 4);
  // Texts longer than 20 bytes are cut at 20 and shorter ones stay zero-padded, so a full field
  // has no terminator.
  std::memcpy(p.data() + 4, registration, std::min<size_t>(std::strlen(registration), 20));
  std::memcpy(p.data() + 24, vin, std::min<size_t>(std::strlen(vin), 20));
  const uint8_t time[6] = {0x14, 0x1E, 0x0C, 0x03, 0x10, 0x1F};
  std::memcpy(p.data() + 44, time, 6);
  // Driver 1: card, driving, "4.5h reached", valid. Driver 2: not valid.
  p[52] = 1;
  p[53] = 0xFB;
  test::put(p, 54, 0xFFF2, 2);
  p[56] = 1;
  p[116] = 1;
  p[117] = 2;
  return p;
}

// In service mode the dump starts with the date of the record time, then the vehicle block and one
// block per driver; Driver 2, marked not valid, gets only its header line.
TEST(TachographData, ServiceModeConsoleDump) {
  AccessoryUnit unit;
  unit.ctx.ServiceMode = true;
  const auto frame = tachographFrame("WX 12345", "WVWZZZ1JZXW000001");
  ShowTachographData(unit.ctx, std::span<const uint8_t>(frame));
  const std::vector<std::string> expected = {
      "",
      "Dane z: 2016-03-05",
      "",
      "-----   Tachograf   ------",
      "Nr rejestracyjny=WX 12345",
      "VIN             =WVWZZZ1JZXW000001",
      "UTC             =2016:03:05   12:30:05",
      "",
      "-----   Driver 1   -------",
      "Karta             =TAK",
      "Stan pracy        =driving",
      "Aktywnosc         =4.5h reached",
      "",
      "-----   Driver 2   -------",
  };
  EXPECT_EQ(unit.consoleLines, expected);
  EXPECT_EQ(unit.text("TachoNrRej"), "Nr rej: WX 12345");
  EXPECT_EQ(unit.text("TachoNrRej2"), "Nr rej: WX 12345");
}

// takeChanged() before decoding drops the changes made while setting up, so the second call sees
// only the decoder's own writes: the two registration labels.
TEST(TachographData, OutsideServiceModeOnlyTheRegistrationLabels) {
  AccessoryUnit unit;
  const auto frame = tachographFrame("KR 9ABC", "");
  unit.board.takeChanged();
  ShowTachographData(unit.ctx, std::span<const uint8_t>(frame));
  EXPECT_TRUE(unit.consoleLines.empty());
  const auto changed = unit.board.takeChanged();
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(unit.text("TachoNrRej"), "Nr rej: KR 9ABC");
}

TEST(TachographData, TextsWithoutTerminatorAndShortFrames) {
  AccessoryUnit unit;
  unit.ctx.ServiceMode = true;
  // A 26-character registration is stored as its first 20 bytes, and the label shows exactly those
  // 20 although the field has no terminator.
  auto frame = tachographFrame("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "");
  ShowTachographData(unit.ctx, std::span<const uint8_t>(frame));
  EXPECT_EQ(unit.text("TachoNrRej"), "Nr rej: ABCDEFGHIJKLMNOPQRST");

  // A frame cut after the registration: the rest counts as zero, nothing is read beyond it.
  frame.resize(10);
  unit.consoleLines.clear();
  ShowTachographData(unit.ctx, std::span<const uint8_t>(frame));
  // Of the 10 bytes left, 4 hold the record time and 6 the registration, so the label shows
  // 'ABCDEF'; the missing time block reads as zero and prints as '1985:00:01   00:00:00'.
  EXPECT_EQ(unit.text("TachoNrRej"), "Nr rej: ABCDEF");
  ASSERT_GE(unit.consoleLines.size(), 7u);
  EXPECT_EQ(unit.consoleLines[6], "UTC             =1985:00:01   00:00:00");
}

// A new unit empties the registration, puts 'Tachograf' back on TachoNrRej2 and sets keyCounter to
// -1; TachographDataTest restores the same text, and each test command sends one GPS:TCO command.
TEST(TachographData, NewUnitAndDataTestResetTheRegistration) {
  AccessoryUnit unit;
  const auto frame = tachographFrame("WX 12345", "");
  ShowTachographData(unit.ctx, std::span<const uint8_t>(frame));
  unit.acc.keyCounter = 3;
  ResetAccessoriesForNewUnit(unit.ctx);
  EXPECT_EQ(unit.text("TachoNrRej"), "Nr rej: ");
  EXPECT_EQ(unit.text("TachoNrRej2"), "Tachograf");
  EXPECT_EQ(unit.acc.keyCounter, -1);

  ShowTachographData(unit.ctx, std::span<const uint8_t>(frame));
  TachographDataTest(unit.ctx);
  EXPECT_EQ(unit.text("TachoNrRej2"), "Tachograf");
  TachographConnectionTest(unit.ctx);
  const std::vector<std::pair<std::string, int>> expected = {{"GPS:TCO=I", 5}, {"GPS:TCO=T", 5}};
  EXPECT_EQ(unit.commands, expected);
}

// Each case sets only the top byte of AccessoryWord and runs both state decoders; a null tacho2
// means the tachograph decoder must leave TachoLabel2 empty, while the camera labels always get a
// text.
TEST(TachographState, AccessoryWordStates) {
  struct Case {
    const char* scenario;
    uint8_t topByte;
    const char* tacho;
    const char* tacho2;  // nullptr: not written
    Colour tacho2Colour;
    const char* mobileEye;
  };
  const Case cases[] = {
      {"connected: the camera shows Off", 0x30, "Polączony", "Polączony", colours::kGreen, "Off"},
      {"no tachograph state: the camera decodes state 3", 0x38, "-", nullptr, colours::kBlack, "oczekiwanie..."},
      {"no accessory state", 0x00, "-", nullptr, colours::kBlack, "Off"},
      {"sleep", 0x50, "Sleep", "Sleep", colours::kYellow, "Off"},
      {"no data", 0x20, "Brak danych!", "Brak danych!", colours::kRed, "Off"},
      {"transmission", 0x10, "Transmisja", "Transmisja", colours::kGreen, "Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    AccessoryUnit unit('H');
    // Starting values of tag 5 and text 'before' show whether the camera decoder overwrote them in
    // each case.
    unit.board.setTag(unit.board.handle("MobileEyePanel"), 5);
    unit.board.setText(unit.board.handle("MobileEyeLabel"), "before");
    unit.ctx.snapshot.AccessoryWord = static_cast<uint32_t>(c.topByte) << 24;
    ShowTachographState(unit.ctx);
    ShowMobileEyeState(unit.ctx);
    EXPECT_EQ(unit.text("TachoLabel"), c.tacho);
    if (c.tacho2) {
      EXPECT_EQ(unit.text("TachoLabel2"), c.tacho2);
      EXPECT_EQ(unit.control("TachoLabel2").font, c.tacho2Colour);
      // The panel tag keeps the top byte's high nibble, e.g. 0x50 for sleep.
      EXPECT_EQ(unit.control("TachoPanel").tag, c.topByte & 0xF0);
      EXPECT_EQ(unit.control("MobileEyePanel").tag, 0) << "the camera shows state 0, not the word's state";
    } else {
      EXPECT_EQ(unit.text("TachoLabel2"), "");
    }
    EXPECT_EQ(unit.text("MobileEyeLabel"), c.mobileEye);
    EXPECT_EQ(unit.text("MobileEyeStatus"), c.mobileEye);
  }
}

// The third word repeats the first, yet the camera must be drawn as connected again because the
// middle word carried the tachograph's state.
TEST(TachographState, CameraStateIsDrawnAgainWhenTheWordCarriesItOnceMore) {
  AccessoryUnit unit('H');
  // Camera connected, then the word carries the tachograph's state, then the camera's again.
  for (uint32_t word : {0x78000000u, 0x30000000u, 0x78000000u}) {
    unit.ctx.snapshot.AccessoryWord = word;
    ShowTachographState(unit.ctx);
    ShowMobileEyeState(unit.ctx);
  }
  EXPECT_EQ(unit.text("MobileEyeLabel"), "OK - połączony");
  EXPECT_EQ(unit.text("MobileEyeStatus"), "OK - połączony");
  EXPECT_EQ(unit.control("MobileEyeStatus").font, colours::kGreen);
}

TEST(TachographState, HiddenPanelOrOldFirmwareLeavesTheWordToTheCamera) {
  // For firmware below 0x10901 the tachograph decoder leaves the word alone and the camera label
  // also stays empty; for newer firmware only a hidden tachograph panel makes it leave the word to
  // the camera, which then shows connected.
  for (uint32_t firmware : {test::kFirmware300, 0x10900u}) {
    AccessoryUnit unit('H', '5', firmware);
    const bool old = firmware < 0x10901;
    if (!old) unit.board.setVisible(unit.board.handle("TachoPanel"), false);
    unit.ctx.snapshot.AccessoryWord = 0x70000000;
    ShowTachographState(unit.ctx);
    ShowMobileEyeState(unit.ctx);
    EXPECT_EQ(unit.text("TachoLabel"), "");
    EXPECT_EQ(unit.text("MobileEyeLabel"), old ? "" : "OK - połączony");
  }
}

}  // namespace
}  // namespace vistrel
