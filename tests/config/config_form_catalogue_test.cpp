// The configuration window's catalogue and the per-key rules: list contents, populate of single
// keys and what the write makes of them.
#include <algorithm>

#include "common/board.h"
#include "config/config_controls.h"
#include "config_form_fixture.h"

namespace vistrel::testing {
namespace {

namespace cc = config_controls;

// A Board built from the catalogue must hold exactly one entry per control spec.
TEST(ConfigCatalogue, StrictBoardKnowsEveryControlOnceAndNothingElse) {
  Board board(configCatalogue());  // throws when a name is listed twice
  EXPECT_EQ(board.size(), configControlSpecs().size());
  EXPECT_TRUE(board.contains(cc::kRpmRatioText));
  // A name outside the catalogue throws UnknownControl; it does not add a control.
  EXPECT_THROW(board.handle("ComboBox16"), UnknownControl);
  EXPECT_EQ(board.get(cc::kWindow).text, "Zmiana konfiguracji");
  // The spin limits and the panel's visibility come straight from the catalogue entries.
  EXPECT_EQ(board.get(cc::kFuelMax).maximum, 1999);
  EXPECT_EQ(board.get(cc::kCounterDivider).minimum, 1);
  EXPECT_EQ(board.get(cc::kRpmDivider).maximum, 65535);
  EXPECT_FALSE(board.get(cc::kCounterPanel).visible);
  EXPECT_EQ(board.get(cc::kExpanderBox).hint, "UWAGA! Extender pracuje na predkosci 57600bps");
}

TEST(ConfigCatalogue, OutputListHasTheActionTextsAndCodes) {
  const std::vector<std::string> items = outputListItems();
  // The list holds positions 0 to 138. Positions 0 to 10 carry codes equal to their position. From
  // position 11 the code is 128 plus the distance from 11, so position 138 is 128 + 127 = 255.
  ASSERT_EQ(items.size(), 139u);
  struct Case {
    int position;
    const char* text;
    int code;
  };
  for (const Case& c :
       {Case{0, "brak sterowania", 0}, Case{8, "zwarcie na czas w konifguracji", 8}, Case{10, "zwarcie na stałe", 10},
        Case{11, "zwarcie na 2 sek", 128}, Case{18, "zwarcie na 9 sek", 135}, Case{19, "zwarcie na 10sek", 136},
        Case{138, "zwarcie na 129sek", 255}}) {
    EXPECT_EQ(items[static_cast<size_t>(c.position)], c.text);
    EXPECT_EQ(outputCodeOfPosition(c.position), c.code);
    EXPECT_EQ(outputPositionOfCode(c.code), c.position);
  }
  // Codes 11 to 127 fall in the gap between the two runs, and 256 and -1 are outside both, so none
  // has a position.
  for (int code : {11, 50, 127, 256, -1}) EXPECT_EQ(outputPositionOfCode(code), -1) << code;
  // Position 139 is one past the last item.
  EXPECT_EQ(outputCodeOfPosition(139), -1);
}

TEST_F(ConfigFormTest, ListsAreFilledInOrder) {
  EXPECT_EQ(ctl(cc::kIn1Mode).items.size(), 10u);
  ASSERT_EQ(ctl(cc::kIn2Mode).items.size(), 11u);
  EXPECT_EQ(ctl(cc::kIn2Mode).items[10], "LICZNIK");
  EXPECT_EQ(ctl(cc::kIn2Mode).items[3], "W ZAPŁONIE");
  EXPECT_EQ(ctl(cc::kUzbrSource).items.size(), 8u);
  EXPECT_EQ(ctl(cc::kAnalog1Filter).items[0], "FiItr standardowy");
  EXPECT_EQ(ctl(cc::kAnalog1Multiplier).items[7], " x 8");
  EXPECT_EQ(ctl(cc::kHitBox).items[7], "7 (typowo)");
  EXPECT_EQ(ctl(cc::kMotionSensitivity).items.size(), 11u);
  EXPECT_EQ(ctl(cc::kExpander1Kind).items[1], "--?\?\?--");
  EXPECT_EQ(ctl(cc::kIbLed).items.size(), 11u);
  // The vehicle list is sorted: "no vehicle" first, "another vehicle" second.
  ASSERT_GE(ctl(cc::kVehicle).items.size(), 5u);
  EXPECT_EQ(ctl(cc::kVehicle).items[0], kNoVehicle.name);
  EXPECT_EQ(ctl(cc::kVehicle).items[1], kOtherVehicle.name);
  // Every list starts on its first position.
  EXPECT_EQ(pos(cc::kIn1Mode), 0);
  // An untouched output list shows position 0, whose code is 0.
  EXPECT_EQ(text(cc::kIgnAlarmOutput), "brak sterowania");
}

TEST_F(ConfigFormTest, OutputCodesSelectTheirPositionAndACodeWithoutOneIsCounted) {
  show('A');
  ConfigRecord r;
  r.setValue("OAW1", 128);
  r.setValue("OPW1", 255);
  r.setValue("OAW2", 50);
  // Codes 128 and 255 find positions 11 and 138, but 50 has none, so the group reports one
  // unmatched value.
  EXPECT_EQ(form->PopulateGroup(2, r, unit), 1);
  EXPECT_EQ(text(cc::kIn1AlarmOutput), "zwarcie na 2 sek");
  EXPECT_EQ(pos(cc::kIn1AlarmOutput), 11);
  EXPECT_EQ(text(cc::kIn1ReturnOutput), "zwarcie na 129sek");
  // The unmatched list is left with no selection and empty text, while its tag still holds the
  // code read.
  EXPECT_EQ(pos(cc::kIn2AlarmOutput), -1);
  EXPECT_EQ(text(cc::kIn2AlarmOutput), "");
  EXPECT_EQ(ctl(cc::kIn2AlarmOutput).tag, 50);
  // The empty list stops the write instead of writing something the unit did not have.
  ConfigRecord current = r;
  const ConfigWriteItems w = write(current);
  // The write counts the empty list as an error and leaves its key out, but still writes the
  // matched codes in decimal.
  EXPECT_GT(w.errorCount, 0);
  EXPECT_EQ(itemMap(w.items).count("OAW2"), 0u);
  EXPECT_EQ(itemMap(w.items).at("OAW1"), "128");
  EXPECT_EQ(itemMap(w.items).at("OPW1"), "255");
}

TEST_F(ConfigFormTest, ModeValuesWithoutAPositionAreCounted) {
  show('A');
  ConfigRecord r;
  r.setValue("TSW1", 10);  // IN-1 has no tenth position
  r.setValue("TSW2", 12);
  r.setValue("TSW3", 9);
  // IN-1 has positions 0 to 9 and IN-2 has 0 to 10, so 10 on IN-1 and 12 on IN-2 are unmatched,
  // while 9 on IN-3 matches: two in all.
  EXPECT_EQ(form->PopulateGroup(1, r, unit), 2);
  EXPECT_EQ(pos(cc::kIn1Mode), -1);
  EXPECT_EQ(pos(cc::kIn2Mode), -1);
  EXPECT_EQ(text(cc::kIn3Mode), "WYŁĄCZONY SILNIK");
  EXPECT_EQ(ctl(cc::kIn2Mode).tag, 12);
  // Mode 10 on IN-2 is "LICZNIK", which needs the counter key of the third group.
  r.setValue("TSW2", 10);
  // TSW1 is still unmatched. TSW2 = 10 is refused without LICF, so the count stays at two and the
  // counter panel stays hidden.
  EXPECT_EQ(populate(r), 2);
  EXPECT_EQ(pos(cc::kIn2Mode), -1);
  EXPECT_FALSE(shown(cc::kCounterPanel));
}

TEST_F(ConfigFormTest, CounterOnIn2WritesAnInactiveInputAndTheCounterKey) {
  // The second argument to show is the firmware code the unit reports, as changed in a later test.
  show('A', 0x355);
  ConfigRecord r;
  // A single LICF value gives both the counter divider (20) and the filter list position (2), as
  // the checks below show.
  r.setValue("LICF", 0xA400 | 20);
  r.setValue("LIRP", 512);
  ASSERT_EQ(populate(r), 0);
  EXPECT_EQ(text(cc::kIn2Mode), "LICZNIK");
  EXPECT_TRUE(shown(cc::kCounterPanel));
  // While IN-2 counts, the controls of its input mode are hidden.
  EXPECT_FALSE(shown(cc::kIn2AlarmOutput));
  EXPECT_FALSE(shown(cc::kIn2Polarity));
  EXPECT_EQ(num(cc::kCounterDivider), 20);
  EXPECT_EQ(pos(cc::kCounterFilter), 2);
  EXPECT_EQ(num(cc::kRpmDivider), 512);
  // The ratio text is 256 divided by the RPM divider, to three decimals: 256 / 512 = 0.500.
  EXPECT_EQ(text(cc::kRpmRatioText), "= 0.500");
  EXPECT_TRUE(shown(cc::kRpmDivider));

  ConfigRecord current = r;
  const ConfigWriteItems w = write(current);
  EXPECT_EQ(w.errorCount, 0);
  const auto items = itemMap(w.items);
  // IN-2 is written as mode 0, inactive, and the counter itself goes through LICF.
  EXPECT_EQ(items.at("TSW2"), "0");
  EXPECT_EQ(items.at("LICF"), std::to_string(0xA400 | 20));
  EXPECT_EQ(items.at("LIRP"), "512");
  EXPECT_EQ(w.rpmDividerSent, 512);
  // With RPM conversion, byte 1 of GAFR has bit 7 set and bit 0 clear. On older firmware the bits
  // are reversed, as the next test checks.
  EXPECT_EQ(current.field("GAFR")[1] & 0x81, 0x80);  // counter with RPM conversion
  // An inactive IN-2 gets no event-flag pair although its list is not at 0.
  EXPECT_EQ(items.count("DSW2"), 0u);
}

TEST_F(ConfigFormTest, CounterOnOldFirmwareHasNoRpmConversion) {
  show('A', 0x331);
  ConfigRecord r;
  r.setValue("LICF", 1);
  ASSERT_EQ(populate(r), 0);
  EXPECT_TRUE(shown(cc::kCounterPanel));
  EXPECT_FALSE(shown(cc::kRpmDivider));
  EXPECT_FALSE(shown(cc::kRatio11Button));
  // On this firmware the ratio is not computed and the divider reads 0.
  EXPECT_EQ(text(cc::kRpmRatioText), "x");
  EXPECT_EQ(num(cc::kRpmDivider), 0);
  ConfigRecord current = r;
  const ConfigWriteItems w = write(current);
  const auto items = itemMap(w.items);
  EXPECT_EQ(items.at("LICF"), "1");
  // Firmware 0x331 gets no LIRP key, and rpmDividerSent stays at -1.
  EXPECT_EQ(items.count("LIRP"), 0u);
  EXPECT_EQ(w.rpmDividerSent, -1);
  for (const char* mask : {"GAFR", "GTFR", "RCSM"}) EXPECT_EQ(current.field(mask)[1] & 0x81, 0x01) << mask;
}

TEST_F(ConfigFormTest, ChoosingTheCounterOnOldFirmwareShowsXInsteadOfTheRatio) {
  show('A', 0x331);
  // Choosing the counter by hand must set up the same panel as reading LICF does.
  choose(cc::kIn2Mode, kCounterModePosition);
  EXPECT_TRUE(shown(cc::kCounterPanel));
  EXPECT_FALSE(shown(cc::kRpmDivider));
  EXPECT_EQ(text(cc::kRpmRatioText), "x");
  EXPECT_EQ(ctl(cc::kIn2Mode).tag, kCounterModePosition);
  // Leaving the counter position brings back the controls of an ordinary input.
  choose(cc::kIn2Mode, 2);
  EXPECT_FALSE(shown(cc::kCounterPanel));
  EXPECT_TRUE(shown(cc::kIn2AlarmOutput));
  EXPECT_TRUE(shown(cc::kIn2FilterCaption));
}

TEST_F(ConfigFormTest, RatioTextFollowsTheRpmDivider) {
  show('A', 0x355);
  choose(cc::kIn2Mode, kCounterModePosition);
  struct Case {
    const char* button;
    int divider;
    const char* text;
  };
  // Each ratio button sets a preset divider: 256/256 = 1, 256/128 = 2, 256/512 = 0.5 and 256/1024
  // = 0.25.
  for (const Case& c : {Case{cc::kRatio11Button, 256, "= 1.000"}, Case{cc::kRatio12Button, 128, "= 2.000"},
                        Case{cc::kRatio21Button, 512, "= 0.500"}, Case{cc::kRatio41Button, 1024, "= 0.250"}}) {
    form->ControlChanged(b().handle(c.button));
    EXPECT_EQ(num(cc::kRpmDivider), c.divider);
    EXPECT_EQ(text(cc::kRpmRatioText), c.text);
    EXPECT_EQ(ctl(cc::kRpmDivider).background, colours::kWhite);
  }
  // A typed divider recomputes the text: 256 / 3 = 85.333.
  setNumber(cc::kRpmDivider, 3);
  EXPECT_EQ(text(cc::kRpmRatioText), "= 85.333");
  setNumber(cc::kRpmDivider, 1);
  EXPECT_EQ(text(cc::kRpmRatioText), "= 256.000");
  // Status decoding shows the calibration button while the unit measures RPM; a divider of 0
  // hides it.
  b().setVisible(b().handle(cc::kRpmCalibrateButton), true);
  // A divider of 0 shows the off text and greys the spin.
  setNumber(cc::kRpmDivider, 0);
  EXPECT_EQ(text(cc::kRpmRatioText), "-- wylączony!! --");
  EXPECT_FALSE(shown(cc::kRpmCalibrateButton));
  EXPECT_EQ(ctl(cc::kRpmDivider).background, Colour::buttonFace());
  // SetRpmDivider updates both spin and text: 256 / 300 = 0.8533, shown as 0.853.
  form->SetRpmDivider(300);
  EXPECT_EQ(num(cc::kRpmDivider), 300);
  EXPECT_EQ(text(cc::kRpmRatioText), "= 0.853");
}

TEST_F(ConfigFormTest, AnalogByteRoundTrips) {
  show('A');
  ConfigRecord r;
  r.setValue("A1CF", 0x2B);
  // The rest of 0x7E still reads back, and the written value below matches it bit for bit.
  r.setValue("A2CF", 0x7E);  // filter code 14 has no position: kept
  r.setValue("A2DL", 30);
  ASSERT_EQ(populate(r), 0);
  EXPECT_EQ(text(cc::kAnalog1Filter), "Fiitr 32 sekundy");
  EXPECT_EQ(text(cc::kAnalog1Multiplier), " x 3");
  // The fire box follows the delay: A1 has no delay, so it is clear, while A2DL = 30 ticks it and
  // shows the delay.
  EXPECT_FALSE(ticked(cc::kAnalog1Fire));
  EXPECT_EQ(text(cc::kAnalog2Filter), "- niestandardowy -");
  EXPECT_TRUE(ticked(cc::kAnalog2Fire));
  EXPECT_TRUE(shown(cc::kAnalog2Delay));
  ConfigRecord current = r;
  const auto items = itemMap(write(current).items);
  // These configuration keys are written as binary digits: 0x2B is 101011 and 0x7E is 1111110.
  EXPECT_EQ(items.at("A1CF"), "101011");
  EXPECT_EQ(items.at("A1DL"), "0");
  EXPECT_EQ(items.at("A2CF"), "1111110");
  EXPECT_EQ(items.at("A2DL"), "30");
}

TEST_F(ConfigFormTest, AnalogProfilesSetFilterMultiplierAndDelay) {
  show('A');
  struct Case {
    int entry;
    const char* filter;
    const char* multiplier;
    double delay;
    bool fire;
  };
  for (const Case& c :
       {Case{1, "Fiitr 64 sekundy", "brak ", 0, false}, Case{2, "Filtr >90 sekund ", "brak ", 10, true},
        Case{3, "Fiitr 64 sekundy", "brak ", 10, true}, Case{4, "Fiitr 64 sekundy", " x 8", 0, false}}) {
    // A profile entry sets filter, multiplier, delay and fire together, and the fire box is ticked
    // exactly when the delay is not zero.
    form->ApplyAnalogProfile(2, c.entry);
    EXPECT_EQ(text(cc::kAnalog2Filter), c.filter) << c.entry;
    EXPECT_EQ(text(cc::kAnalog2Multiplier), c.multiplier) << c.entry;
    EXPECT_EQ(num(cc::kAnalog2Delay), c.delay) << c.entry;
    EXPECT_EQ(ticked(cc::kAnalog2Fire), c.fire) << c.entry;
    EXPECT_EQ(shown(cc::kAnalog2Delay), c.fire) << c.entry;
    EXPECT_EQ(shown(cc::kAnalog2DelayCaption), c.fire) << c.entry;
  }
  form->ApplyAnalogProfile(2, 2);
  // Entry 0 changes nothing, so entry 2's filter and delay remain.
  form->ApplyAnalogProfile(2, 0);  // "-- nie zmieniaj --"
  EXPECT_EQ(text(cc::kAnalog2Filter), "Filtr >90 sekund ");
  EXPECT_EQ(num(cc::kAnalog2Delay), 10);
}

TEST_F(ConfigFormTest, IgnitionOnlyBoxRemembersTheDelay) {
  show('A');
  // Entering a delay ticks the fire box by itself.
  setNumber(cc::kAnalog1Delay, 25);
  EXPECT_TRUE(ticked(cc::kAnalog1Fire));
  // Unticking zeroes and hides the delay; ticking again brings back the last value entered.
  tick(cc::kAnalog1Fire, false);
  EXPECT_EQ(num(cc::kAnalog1Delay), 0);
  EXPECT_FALSE(shown(cc::kAnalog1Delay));
  tick(cc::kAnalog1Fire, true);
  EXPECT_EQ(num(cc::kAnalog1Delay), 25);
  EXPECT_TRUE(shown(cc::kAnalog1Delay));
  // Nothing remembered yet on the second input: 10 s.
  tick(cc::kAnalog2Fire, true);
  // The second input keeps its own memory, which starts at 10 s.
  EXPECT_EQ(num(cc::kAnalog2Delay), 10);
}

TEST_F(ConfigFormTest, OutputLockClearsTheEventControlBitAndDisablesTheOutputLists) {
  show('A');
  ConfigRecord r;
  r.setValue("BTGP", 0x09);  // events allowed, bit 3 kept
  ASSERT_EQ(populate(r), 0);
  EXPECT_FALSE(ticked(cc::kOutLock));
  EXPECT_TRUE(ctl(cc::kIn3AlarmOutput).enabled);
  // The lock disables every output list and greys its background.
  tick(cc::kOutLock, true);
  EXPECT_TRUE(ticked(cc::kOutLock));
  for (const char* list : {cc::kIn1AlarmOutput, cc::kIgnReturnOutput, cc::kUzbrAlarmOutput}) {
    EXPECT_FALSE(ctl(list).enabled) << list;
    EXPECT_EQ(ctl(list).background, Colour::buttonFace()) << list;
  }
  ConfigRecord current = r;
  // The lock clears bit 0 of 0x09, written in binary as 1000. Unlocking sets it again, giving
  // 1001.
  EXPECT_EQ(itemMap(write(current).items).at("BTGP"), "1000");
  tick(cc::kOutLock, false);
  EXPECT_TRUE(ctl(cc::kIn1AlarmOutput).enabled);
  EXPECT_EQ(itemMap(write(current).items).at("BTGP"), "1001");
}

TEST_F(ConfigFormTest, IbLedPatternAndInversionRoundTrip) {
  show('A');
  ConfigRecord r;
  r.setValue("AULD", 0x83);
  ASSERT_EQ(populate(r), 0);
  // 0x83 selects position 2 and ticks the inversion box, and it is written back in binary as
  // 10000011.
  EXPECT_EQ(pos(cc::kIbLed), 2);
  EXPECT_TRUE(ticked(cc::kLedInvert));
  ConfigRecord current = r;
  EXPECT_EQ(itemMap(write(current).items).at("AULD"), "10000011");
  r.setValue("AULD", 0x05);  // no position: kept
  ASSERT_EQ(populate(r), 0);
  // An unmatched pattern lands on position 10, the last of the eleven, and is written back
  // unchanged, 5 as 101.
  EXPECT_EQ(pos(cc::kIbLed), 10);
  current = r;
  EXPECT_EQ(itemMap(write(current).items).at("AULD"), "101");
}

TEST_F(ConfigFormTest, AuthorizationModesWriteTheirOutputActions) {
  show('A');
  ConfigRecord current;
  // Mode 3 ticks the output lock by itself, so the event output lists are disabled too.
  choose(cc::kAuthMode, 3);
  // Authorization with output control locks the outputs against events.
  EXPECT_TRUE(ticked(cc::kOutLock));
  EXPECT_FALSE(ctl(cc::kIn1AlarmOutput).enabled);
  auto items = itemMap(write(current).items);
  // Mode 3 writes 10 and 9 for the two authorization outputs, and mode 4 below swaps them.
  EXPECT_EQ(items.at("OAAU"), "10");
  EXPECT_EQ(items.at("OPAU"), "9");
  EXPECT_EQ(items.at("AUCF"), "11");
  EXPECT_EQ(items.at("TSAU"), "2");
  EXPECT_EQ(items.at("DPAU"), "1");
  EXPECT_EQ(items.at("TSDI"), "2");
  // BTGP 10 in binary is 2.
  EXPECT_EQ(items.at("BTGP"), "10");  // bit 1 set by the authorization, bit 0 clear by the lock
  // Byte 0 of GAFR gets bit 2 while authorization is on.
  EXPECT_EQ(current.field("GAFR")[0] & 4, 4);

  choose(cc::kAuthMode, 4);
  items = itemMap(write(current).items);
  EXPECT_EQ(items.at("OAAU"), "9");
  EXPECT_EQ(items.at("OPAU"), "10");

  choose(cc::kAuthMode, 2);
  tick(cc::kOutLock, false);
  items = itemMap(write(current).items);
  EXPECT_EQ(items.at("OAAU"), "0");
  EXPECT_EQ(items.at("OPAU"), "0");
  // Mode 2 with the lock off writes binary 1: bit 1 cleared and bit 0 back.
  EXPECT_EQ(items.at("BTGP"), "1");  // bit 1 cleared

  choose(cc::kAuthMode, 0);
  items = itemMap(write(current).items);
  EXPECT_EQ(items.at("AUCF"), "0");
  EXPECT_EQ(items.at("TSDI"), "0");
  // Mode 0 clears AUCF and TSDI and leaves bit 2 of RCSM byte 0 clear.
  EXPECT_EQ(current.field("RCSM")[0] & 4, 0);
}

TEST_F(ConfigFormTest, AuthorizationReadBack) {
  show('A');
  struct Case {
    uint8_t aucf, btgp, tsau, dsau, dpau, oaau, opau;
    int position;
  };
  // Each row is a set of seven key values and the list position it must read back as. AUCF bits 2,
  // 6 and 7 tick their three boxes whatever the position.
  for (const Case& c :
       {Case{0x44, 3, 2, 1, 1, 10, 9, 0}, Case{0x21, 1, 0, 0, 0, 0, 0, 1}, Case{0x23, 0, 2, 1, 1, 10, 9, 2},
        Case{0x23, 1, 2, 1, 0, 10, 9, 2}, Case{0x03, 3, 2, 1, 1, 10, 9, 3}, Case{0x87, 2, 2, 1, 1, 9, 10, 4},
        Case{0x03, 3, 2, 1, 1, 10, 10, 5}}) {
    ConfigRecord r;
    r.setValue("AUCF", c.aucf);
    r.setValue("BTGP", c.btgp);
    r.setValue("TSAU", c.tsau);
    r.setValue("DSAU", c.dsau);
    r.setValue("DPAU", c.dpau);
    r.setValue("OAAU", c.oaau);
    r.setValue("OPAU", c.opau);
    ASSERT_EQ(populate(r), 0);
    EXPECT_EQ(pos(cc::kAuthMode), c.position) << int{c.aucf};
    EXPECT_EQ(ticked(cc::kAuthIn1), (c.aucf & 4) != 0);
    EXPECT_EQ(ticked(cc::kIdentOnFire), (c.aucf & 0x40) != 0);
    EXPECT_EQ(ticked(cc::kBiMode), (c.aucf & 0x80) != 0);
  }
}

TEST_F(ConfigFormTest, TypedVehicleCodes) {
  show('A');
  ConfigRecord r;
  r.setValue("CNCF", 1);
  std::copy(kVanto.code.begin(), kVanto.code.end(), r.field("CARI").begin());
  ASSERT_EQ(populate(r), 0);
  ASSERT_EQ(text(cc::kVehicle), kVanto.name);
  struct Case {
    const char* typed;
    const char* cari;
    bool on;
  };
  // A typed "=" with eight hex digits is written with its byte order reversed, and lower case is
  // accepted. A different leading pair, seven digits, or a non-hex digit each write zeros and
  // clear the interface bit.
  for (const Case& c : {Case{"=01A2B3C4", "'C4B3A201'", true}, Case{"=01a2b3c4", "'C4B3A201'", true},
                        Case{"=02A2B3C4", "'00000000'", false}, Case{"=01A2B3C", "'00000000'", false},
                        Case{"=01A2B3CX", "'00000000'", false}}) {
    ConfigRecord current = r;
    type(cc::kVehicle, c.typed);
    const auto items = itemMap(write(current).items);
    EXPECT_EQ(items.at("CARI"), c.cari) << c.typed;
    // Bit 0 of CNCF and bit 1 of GTFR byte 0 follow whether the typed code was accepted.
    EXPECT_EQ((current.value("CNCF") & 1) != 0, c.on) << c.typed;
    EXPECT_EQ((current.field("GTFR")[0] & 2) != 0, c.on) << c.typed;
  }
}

TEST_F(ConfigFormTest, VehicleChoiceWritesItsCodeOrLeavesTheSegmentOut) {
  show('A');
  ConfigRecord current;
  SelectListText(b(), b().handle(cc::kVehicle), kPlain.name);
  auto items = itemMap(write(current).items);
  // A database vehicle writes its code and sets bit 0 of CNCF.
  EXPECT_EQ(items.at("CARI"), "'10000200'");
  EXPECT_EQ(current.value("CNCF") & 1, 1u);

  // "another vehicle" keeps the code and the interface bit.
  SelectListText(b(), b().handle(cc::kVehicle), kOtherVehicle.name);
  items = itemMap(write(current).items);
  EXPECT_EQ(items.at("CARI"), "'10000200'");

  SelectListText(b(), b().handle(cc::kVehicle), kNoVehicle.name);
  items = itemMap(write(current).items);
  // "No vehicle" writes zeros and clears the bit.
  EXPECT_EQ(items.at("CARI"), "'00000000'");
  EXPECT_EQ(current.value("CNCF") & 1, 0u);

  // A name that is not in the database: the list moves to "another vehicle", no segment.
  type(cc::kVehicle, "Nieznany pojazd");
  items = itemMap(write(current).items);
  EXPECT_EQ(items.count("CARI"), 0u);
  // Besides CARI, the unmatched name also leaves out CNFF.
  EXPECT_EQ(items.count("CNFF"), 0u);
  EXPECT_EQ(pos(cc::kVehicle), 1);
  // A one-letter name is unmatched as well.
  type(cc::kVehicle, "X");
  EXPECT_EQ(itemMap(write(current).items).count("CARI"), 0u);
}

TEST_F(ConfigFormTest, FuelFilterPositionsWriteTheirBits) {
  show('A');
  SelectListText(b(), b().handle(cc::kVehicle), kPlain.name);
  for (const auto& [position, bits] :
       {std::pair{0, 0x30}, std::pair{1, 0x00}, std::pair{2, 0x10}, std::pair{3, 0x20}}) {
    ConfigRecord current;
    current.setValue("CNCF", 0x42);  // bits 1 and 6 are kept
    choose(cc::kFuelFilter, position);
    write(current);
    EXPECT_EQ(current.value("CNCF") & 0x30, static_cast<uint32_t>(bits)) << position;
    EXPECT_EQ(current.value("CNCF") & 0x42, 0x42u);
  }
}

TEST_F(ConfigFormTest, MobileEyeAndTachographExcludeEachOther) {
  show('H', 0x355);
  tick(cc::kMobileEye, true);
  // Ticking one of the pair unticks the other.
  tick(cc::kTachograph, true);
  EXPECT_FALSE(ticked(cc::kMobileEye));
  tick(cc::kMobileEye, true);
  EXPECT_FALSE(ticked(cc::kTachograph));

  SelectListText(b(), b().handle(cc::kVehicle), kVanto.name);
  ConfigRecord current;
  auto items = itemMap(write(current).items);
  // MobileEye writes TSYE 2 and DSYE 1, sets bit 3 of CNCF, and sets bit 2 but not bit 4 of GAFR
  // byte 2.
  EXPECT_EQ(items.at("TSYE"), "2");
  EXPECT_EQ(items.at("DSYE"), "1");
  EXPECT_EQ(current.value("CNCF") & 0x0C, 0x08u);
  EXPECT_EQ(current.field("GAFR")[2] & 0x14, 0x04);
  EXPECT_EQ(current.field("RCSM")[2], 0);  // the camera and tachograph bits are not in RCSM
  tick(cc::kTachograph, true);
  items = itemMap(write(current).items);
  // The tachograph writes TSYE 0 with no DSYE, and bit 2 of CNCF in place of bit 3.
  EXPECT_EQ(items.at("TSYE"), "0");
  EXPECT_EQ(items.count("DSYE"), 0u);
  EXPECT_EQ(current.value("CNCF") & 0x0C, 0x04u);
  // Firmware below 3.55 has no MobileEye item.
  unit.firmwareCode = 0x354;
  EXPECT_EQ(itemMap(write(current).items).count("TSYE"), 0u);
}

TEST_F(ConfigFormTest, ShockLevelRoundTripsInServiceMode) {
  // The third argument turns on service mode, which shows the shock controls.
  show('A', 0x355, true);
  choose(cc::kHitBox, 7);
  ConfigRecord current;
  auto items = itemMap(write(current).items);
  // Position 7 gives level 5, time 1 and motion level 18, and turns on the shock event pair.
  EXPECT_EQ(items.at("ACLV"), "'0005'");
  EXPECT_EQ(items.at("ACTM"), "'0001'");
  EXPECT_EQ(items.at("ACMO"), "18");
  EXPECT_EQ(items.at("TSSH"), "2");
  EXPECT_EQ(items.at("DSSH"), "1");
  choose(cc::kHitBox, 0);
  // Reading the written record back must select position 7 again.
  ASSERT_EQ(populate(current), 0);
  EXPECT_EQ(pos(cc::kHitBox), 7);
  // Levels beyond the list's ends read as its ends.
  current.field("ACLV")[1] = 2;
  populate(current);
  // The list runs opposite to the level, since level 5 is position 7. Level 2 clamps to the last
  // position, 9, and level 12 to position 1.
  EXPECT_EQ(pos(cc::kHitBox), 9);
  current.field("ACLV")[1] = 12;
  populate(current);
  EXPECT_EQ(pos(cc::kHitBox), 1);
}

TEST_F(ConfigFormTest, AccidentDetectionWithSensitivityOffStillWritesMotionLevel18) {
  show('A', 0x355, true);
  choose(cc::kMotionSensitivity, 0);
  tick(cc::kAccidentBox, true);
  ConfigRecord current;
  auto items = itemMap(write(current).items);
  EXPECT_EQ(items.at("ACMO"), "18");
  // Accident detection writes its own level and time in place of the shock ones.
  EXPECT_EQ(items.at("ACLV"), "'2B00'");
  EXPECT_EQ(items.at("ACTM"), "'0300'");
  tick(cc::kAccidentBox, false);
  tick(cc::kTiltBox, true);
  items = itemMap(write(current).items);
  // Tilt detection writes its pair and its settings, zeroes ACLV and turns the shock event off.
  EXPECT_EQ(items.at("TSPL"), "2");
  EXPECT_EQ(items.at("ACPL"), "10");
  EXPECT_EQ(items.at("ACDL"), "5");
  EXPECT_EQ(items.at("ACLV"), "'0000'");
  EXPECT_EQ(items.at("TSSH"), "0");
  choose(cc::kMotionSensitivity, 9);
  // Sensitivity position 9 gives motion level 15.
  EXPECT_EQ(itemMap(write(current).items).at("ACMO"), "15");
}

TEST_F(ConfigFormTest, IgnitionAndArmingSources) {
  show('A', 0x355, true);
  struct Case {
    int ign, arm;
    const char* cnrm;
    const char* accf;
    const char* uzbr;
  };
  // Each row pairs an ignition source and an arming source with the CNRM, ACCF and UZBR they
  // write. Reading that record back must select both positions again.
  for (const Case& c : {Case{0, 0, "0", "'00'", "0"}, Case{2, 2, "11000", "'00'", "1"}, Case{1, 6, "0", "'58'", "1"},
                        Case{0, 3, "0", "'00'", "8"}, Case{0, 5, "0", "'00'", "17"}, Case{0, 7, "0", "'00'", "33"}}) {
    ConfigRecord current;
    choose(cc::kIgnSource, c.ign);
    choose(cc::kUzbrSource, c.arm);
    const auto items = itemMap(write(current).items);
    EXPECT_EQ(items.at("CNRM"), c.cnrm) << c.ign << "/" << c.arm;
    EXPECT_EQ(items.at("ACCF"), c.accf) << c.ign << "/" << c.arm;
    EXPECT_EQ(items.at("UZBR"), c.uzbr) << c.ign << "/" << c.arm;
    ASSERT_EQ(populate(current), 0);
    EXPECT_EQ(pos(cc::kIgnSource), c.ign);
    EXPECT_EQ(pos(cc::kUzbrSource), c.arm);
  }
}

TEST_F(ConfigFormTest, OutsideServiceModeTheArmingListLosesItsLastTwoSources) {
  show('A', 0x355, false);
  // Outside service mode the arming list has 6 items and the shock, motion and mode controls are
  // hidden.
  ASSERT_EQ(ctl(cc::kUzbrSource).items.size(), 6u);
  EXPECT_FALSE(shown(cc::kHitBox));
  EXPECT_FALSE(shown(cc::kMotionSensitivity));
  EXPECT_FALSE(shown(cc::kBiMode));
  ConfigRecord r;
  r.setValue("UZBR", 1);
  r.setValue("ACCF", 0x50);  // armed by the motion detector
  ASSERT_EQ(populate(r), 0);
  // UZBR 1 with ACCF 0x50 matches none of the six shown sources.
  EXPECT_EQ(text(cc::kUzbrSource), "niestandardowo....");
  // Left at "niestandardowo....", the write keeps the unit's arming source.
  ConfigRecord current = r;
  const auto items = itemMap(write(current).items);
  EXPECT_EQ(items.at("UZBR"), "1");
  EXPECT_EQ(items.at("ACCF"), "'50'");

  // Showing again in service mode restores the two sources and the hidden controls.
  show('A', 0x355, true);
  EXPECT_EQ(ctl(cc::kUzbrSource).items.size(), 8u);
  EXPECT_TRUE(shown(cc::kHitBox));
  EXPECT_TRUE(shown(cc::kBiMode));
}

TEST_F(ConfigFormTest, RS485ProbesAndExpanders) {
  show('A');
  ConfigRecord r;
  r.setValue("R4CF", 0x04);
  r.field("XS01")[0] = 3;
  r.field("XS01")[1] = 128;
  r.field("XS02")[0] = 4;
  r.field("XS02")[1] = 128;
  ASSERT_EQ(populate(r), 0);
  // R4CF 4 selects the Technoton probe at 19200 bps and shows the first address taken from XS01.
  EXPECT_EQ(text(cc::kProbeType), "Technoton 19200bps");
  EXPECT_EQ(num(cc::kProbe1Address), 3);
  EXPECT_TRUE(shown(cc::kProbe1Address));
  EXPECT_FALSE(ticked(cc::kExpanderBox));
  EXPECT_FALSE(shown(cc::kExpander1Address));
  ConfigRecord current = r;
  auto items = itemMap(write(current).items);
  EXPECT_EQ(items.at("R4CF"), "100");
  // Each XS key is written as its two bytes in hex: address 3 and 128 give '0380'.
  EXPECT_EQ(items.at("XS01"), "'0380'");
  EXPECT_EQ(items.at("XS02"), "'0480'");
  // The probe sets bit 3 of GAFR byte 0.
  EXPECT_EQ(current.field("GAFR")[0] & 8, 8);

  choose(cc::kProbeType, 4);  // UL202: fixed address 1, no address entries
  EXPECT_FALSE(shown(cc::kProbe1Address));
  EXPECT_FALSE(shown(cc::kProbeIdsCaption));
  items = itemMap(write(current).items);
  // For UL202, R4CF is written in binary as 10 (2) and XS01 as '0183'.
  EXPECT_EQ(items.at("R4CF"), "10");
  EXPECT_EQ(items.at("XS01"), "'0183'");

  choose(cc::kProbeType, 0);
  tick(cc::kExpanderBox, true);
  EXPECT_TRUE(shown(cc::kExpander1Address));
  setNumber(cc::kExpander1Address, 1);
  choose(cc::kExpander1Kind, 1);
  items = itemMap(write(current).items);
  // With the expander, R4CF is binary 11 (3), the probe key is zeroed, and XS03 carries address 1
  // and kind 1 as '0182'.
  EXPECT_EQ(items.at("R4CF"), "11");
  EXPECT_EQ(items.at("XS01"), "'0000'");
  EXPECT_EQ(items.at("XS03"), "'0182'");
  EXPECT_EQ(items.at("XS04"), "'0000'");
  // The expander sets bit 6 of RCSM byte 1 and leaves the probe bit in byte 0 clear.
  EXPECT_EQ(current.field("RCSM")[1] & 0x40, 0x40);
  EXPECT_EQ(current.field("RCSM")[0] & 8, 0);

  // Unticking the box clears the addresses in the window and the expander keys.
  tick(cc::kExpanderBox, false);
  items = itemMap(write(current).items);
  EXPECT_EQ(num(cc::kExpander1Address), 0);
  EXPECT_EQ(items.at("XS03"), "'0000'");
  EXPECT_EQ(current.field("RCSM")[1] & 0x40, 0);
}

TEST_F(ConfigFormTest, VehicleDescriptionAndFuelResetReminder) {
  show('A', 0x355, false);
  SelectListText(b(), b().handle(cc::kVehicle), kVanto.name);
  form->CaniComboChange();
  // The description lines end in CRLF, and a database vehicle with a description gets a silver
  // background.
  EXPECT_EQ(text(cc::kVehicleDescription), "Licznik z CAN\r\nPoziom paliwa w %\r\n");
  EXPECT_EQ(ctl(cc::kVehicleDescription).background, colours::kSilver);
  EXPECT_FALSE(form->fuelResetReminder());

  SelectListText(b(), b().handle(cc::kVehicle), kFuelReset.name);
  form->CaniComboChange();
  // Choosing this vehicle raises the fuel-reset reminder until it is cleared.
  EXPECT_TRUE(form->fuelResetReminder());
  form->clearFuelResetReminder();

  SelectListText(b(), b().handle(cc::kVehicle), kPlain.name);
  form->CaniComboChange();
  // A vehicle with no description gets empty text on a light grey background.
  EXPECT_EQ(text(cc::kVehicleDescription), "");
  EXPECT_EQ(ctl(cc::kVehicleDescription).background, Colour::rgb(201, 201, 201));

  // Service mode adds the bus speed and the code.
  show('A', 0x355, true);
  SelectListText(b(), b().handle(cc::kVehicle), kVanto.name);
  form->CaniComboChange();
  // Service mode appends the bus speed name and the code in parentheses.
  EXPECT_EQ(text(cc::kVehicleDescription),
            "Licznik z CAN\r\nPoziom paliwa w %\r\nSpeed=" + std::string(busSpeedName(7)) + " (2A000300)\r\n");
  SelectListText(b(), b().handle(cc::kVehicle), kPlain.name);
  form->CaniComboChange();
  EXPECT_EQ(text(cc::kVehicleDescription), "Speed=" + std::string(busSpeedName(5)) + " (10000200)\r\n");
  // The showing clears the reminder.
  SelectListText(b(), b().handle(cc::kVehicle), kFuelReset.name);
  form->CaniComboChange();
  // The reminder raised just above is cleared by show.
  show('A');
  EXPECT_FALSE(form->fuelResetReminder());
}

TEST_F(ConfigFormTest, FuelTankWarningWantsACapacityForAChosenVehicle) {
  show('A');
  SelectListText(b(), b().handle(cc::kVehicle), kVanto.name);
  setNumber(cc::kFuelMax, 4);
  // With a vehicle chosen, a capacity of 4 needs the warning and 5 does not.
  EXPECT_TRUE(form->FuelTankWarningNeeded());
  setNumber(cc::kFuelMax, 5);
  EXPECT_FALSE(form->FuelTankWarningNeeded());
  setNumber(cc::kFuelMax, 0);
  SelectListText(b(), b().handle(cc::kVehicle), kNoVehicle.name);
  EXPECT_FALSE(form->FuelTankWarningNeeded());
  type(cc::kVehicle, "=01A2B3C4");
  // A typed code counts as a chosen vehicle even with the list on "no vehicle".
  EXPECT_TRUE(form->FuelTankWarningNeeded());
  show('B');  // the Zezedo variant has no capacity field
  EXPECT_FALSE(form->FuelTankWarningNeeded());
}

TEST_F(ConfigFormTest, CapacityBeyondTheSpinIsCountedAndWrittenBackAsRead) {
  show('A');
  ConfigRecord r;
  r.setValue("CNCF", 1);
  std::copy(kVanto.code.begin(), kVanto.code.end(), r.field("CARI").begin());
  r.setValue("CNFF", 2500);
  // 2500 is above the spin's maximum of 1999, so populate counts it and the spin clamps.
  EXPECT_EQ(populate(r), 1);
  EXPECT_EQ(num(cc::kFuelMax), 1999);
  ConfigRecord current = r;
  // The write still gives back the 2500 that was read, until the user changes the spin.
  EXPECT_EQ(itemMap(write(current).items).at("CNFF"), "2500");
  setNumber(cc::kFuelMax, 300);
  EXPECT_EQ(itemMap(write(current).items).at("CNFF"), "300");
}

TEST_F(ConfigFormTest, PolarityTextsAndReturnFilterGreying) {
  show('A');
  tick(cc::kIn1Polarity, true);
  // Ticking switches the text to the supply variant, and unticking to the ground one.
  EXPECT_EQ(text(cc::kIn1PolarityText), "alarm zasilaniem");
  tick(cc::kIn1Polarity, false);
  EXPECT_EQ(text(cc::kIn1PolarityText), " alarm masą");
  tick(cc::kUzbrPolarity, true);
  EXPECT_EQ(text(cc::kUzbrPolarityText), "uzbrojenie zasilaniem");
  tick(cc::kUzbrPolarity, false);
  EXPECT_EQ(text(cc::kUzbrPolarityText), "uzbrojenie masą");
  // A non-zero return filter uses the normal colours, and 0 greys it.
  setNumber(cc::kIn3ReturnFilter, 4);
  EXPECT_EQ(ctl(cc::kIn3ReturnFilter).font, colours::kNavy);
  EXPECT_EQ(ctl(cc::kIn3ReturnFilter).background, Colour::window());
  setNumber(cc::kIn3ReturnFilter, 0);
  EXPECT_EQ(ctl(cc::kIn3ReturnFilter).font, colours::kGrey);
  EXPECT_EQ(ctl(cc::kIn3ReturnFilter).background, Colour::buttonFace());
}

TEST_F(ConfigFormTest, ShowingRestoresListsFromTheirTags) {
  show('A');
  choose(cc::kIn1AlarmOutput, 20);  // "zwarcie na 11sek", code 137
  // Position 20 is 9 past position 11, so its code is 128 + 9 = 137.
  EXPECT_EQ(ctl(cc::kIn1AlarmOutput).tag, 137);
  choose(cc::kIn3Mode, 4);
  SelectListPosition(b(), b().handle(cc::kIn1AlarmOutput), 0);
  SelectListPosition(b(), b().handle(cc::kIn3Mode), 0);
  // Show rebuilds each selection from its tag, which undoes the direct position changes above.
  show('A');
  EXPECT_EQ(pos(cc::kIn1AlarmOutput), 20);
  EXPECT_EQ(text(cc::kIn3Mode), "BEZ ZAPŁONU");
}

}  // namespace
}  // namespace vistrel::testing
