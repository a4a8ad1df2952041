// The configuration summary text, built from the configuration window's board: the worked example
// for a model 'C' unit byte for byte, and the variants of each piece.
#include "config/config_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "config/config_controls.h"

namespace vistrel {
namespace {

namespace cc = config_controls;

// The board of a model 'C' unit as the example describes it: every input inactive with zero
// filters except IN-1 ("24H", polarity ticked, alarm filter 8), arming off, ignition from the
// input, standard analog filters, no lock, identification off, no expander; no accelerometer,
// RS485 or CAN groups.
class Summary : public ::testing::Test {
 protected:
  Summary() : board(configCatalogue()) {
    FillConfigLists(board);
    for (const char* list : {cc::kIn1Mode, cc::kIn2Mode, cc::kIn3Mode, cc::kIn4Mode, cc::kUzbrMode, cc::kUzbrSource,
                             cc::kIgnSource, cc::kAnalog1Filter, cc::kAnalog2Filter, cc::kAnalog1Multiplier,
                             cc::kAnalog2Multiplier, cc::kAuthMode, cc::kIbLed, cc::kProbeType}) {
      select(list, 0);
    }
    for (const char* spin : {cc::kIn1AlarmFilter, cc::kIn1ReturnFilter, cc::kIn2AlarmFilter, cc::kIn2ReturnFilter,
                             cc::kIn3AlarmFilter, cc::kIn3ReturnFilter, cc::kIn4AlarmFilter, cc::kIn4ReturnFilter,
                             cc::kUzbrAlarmFilter, cc::kUzbrReturnFilter, cc::kIgnAlarmFilter, cc::kIgnReturnFilter}) {
      value(spin, 0);
    }
    for (const char* box :
         {cc::kIn1Polarity, cc::kIn2Polarity, cc::kIn3Polarity, cc::kIn4Polarity, cc::kUzbrPolarity, cc::kIgnPolarity,
          cc::kAnalog1Fire, cc::kAnalog2Fire, cc::kOutLock, cc::kAuthIn1, cc::kLedInvert, cc::kExpanderBox}) {
      board.setChecked(board.handle(box), false);
    }
    for (const char* hidden : {cc::kCounterPanel, cc::kAccPanel, cc::kProbeType, cc::kCanPanel}) show(hidden, false);
    show(cc::kAuthMode, true);
    select(cc::kIn1Mode, 2);
    board.setChecked(board.handle(cc::kIn1Polarity), true);
    value(cc::kIn1AlarmFilter, 8);
  }

  // Positions index the lists FillConfigLists filled in the constructor, which is why that call
  // comes before any select.
  void select(const char* list, int position) { SelectListPosition(board, board.handle(list), position); }
  // Writes the spin value straight into the control through board.edit, with no setter in between.
  void value(const char* spin, double v) { board.edit(spin).value = v; }
  void show(const char* name, bool visible) { board.setVisible(board.handle(name), visible); }
  void check(const char* name, bool on = true) { board.setChecked(board.handle(name), on); }
  // Builds the text from the board alone, so each test only changes controls and then reads the
  // result.
  std::string summary() { return BuildConfigSummary(board); }

  Board board;
};

// Each line ends in CRLF. IN1 shows only the alarm value x8 because its return filter is 0; the
// IN3 case below shows that two nonzero filters print the "(A/P)" pair instead.
const std::string kExampleHead =
    " *  IN1: Type=24H, inv=TAK,  Filtr 125ms= x8\r\n"
    " *  IN2: Type=NIEAKTYWNE, inv=NIE,  Filtr 125ms= x0\r\n"
    " *  IN3: Type=NIEAKTYWNE, inv=NIE,  Filtr 125ms= x0\r\n"
    " *  IN4: Type=NIEAKTYWNE, inv=NIE,  Filtr 125ms= x0\r\n"
    " *  UZBR: Type=NIEAKTYWNE, inv=NIE,  Filtr 125ms= x0, src=UZBRAJANIE WYŁĄCZONE\r\n"
    " *  ZAPLON: Type=POBIERANY Z WEJŚCIA , inv=NIE,  Filtr 125ms= x0\r\n"
    " *  AIN1:    Filtr=FiItr standardowy\r\n"
    " *  AIN2:    Filtr=FiItr standardowy\r\n";
// The leading CRLF makes a blank line after AIN2 when no lock or accelerometer line comes between.
// In LockAccelerometerAndIdentificationPieces those lines take its place and the identification
// line follows them with no blank line.
const std::string kExampleIdent =
    "\r\n"
    " *  Identyfikacja=----- wyłączone  -----------, IN1=NIE\r\n"
    " *  IBLED=----- wyłączone sterowanie -----/ INV=NIE";

TEST_F(Summary, WorkedExampleForModelC) {
  // The text ends with the expander line and has no trailing CRLF.
  EXPECT_EQ(summary(), kExampleHead + kExampleIdent + "\r\n *  Expander wylaczony");
}

TEST_F(Summary, InputFiltersAndAnalogVariants) {
  value(cc::kIn3AlarmFilter, 5);
  value(cc::kIn3ReturnFilter, 3);
  check(cc::kAnalog1Fire);
  value(cc::kAnalog1Delay, 10);
  select(cc::kAnalog1Multiplier, 1);
  const std::string s = summary();
  // Alarm 5 and return 3 switch the IN3 line to the "(A/P)= x5/ x3" form.
  EXPECT_NE(s.find(" *  IN3: Type=NIEAKTYWNE, inv=NIE,  Filtr 125ms(A/P)= x5/ x3\r\n"), std::string::npos) << s;
  // The ticked fire box adds "tylko w zaplonie", delay 10 adds "z opoznieniem 10s", and multiplier
  // position 1 prints "x 2".
  EXPECT_NE(s.find(" *  AIN1:    Filtr=FiItr standardowy, tylko w zaplonie, z opoznieniem 10s, mnoznik= x 2\r\n"),
            std::string::npos)
      << s;
}

TEST_F(Summary, CounterLineOnlyWithTheCounterPanel) {
  // With the counter panel hidden in the constructor, no counter line appears at all.
  EXPECT_EQ(summary().find("Licznik"), std::string::npos);
  show(cc::kCounterPanel, true);
  select(cc::kIn2Mode, kCounterModePosition);
  value(cc::kCounterDivider, 4);
  select(cc::kCounterFilter, 1);
  value(cc::kRpmDivider, 512);
  // The ratio text is copied as it stands after "Divider=512 /".
  board.setText(board.handle(cc::kRpmRatioText), "= 0.500");
  const std::string s = summary();
  const std::string line =
      " *  IN2: Type=LICZNIK, inv=NIE,  Filtr 125ms= x0\r\n"
      "\t\tLicznik: Dzielnik=4, Filtr=eliminacja impulsow <~1us, Divider=512 /= 0.500\r\n"
      " *  IN3: ";
  // The counter line is tab-indented and sits directly under IN2, before IN3, once IN2 is in
  // counter mode.
  EXPECT_NE(s.find(line), std::string::npos) << s;
}

TEST_F(Summary, LockAccelerometerAndIdentificationPieces) {
  check(cc::kOutLock);
  show(cc::kAccPanel, true);
  board.setText(board.handle(cc::kAccLabel), "??");
  check(cc::kAccidentBox);
  select(cc::kHitBox, 7);
  select(cc::kMotionSensitivity, 6);
  select(cc::kAuthMode, 3);
  check(cc::kAuthIn1);
  select(cc::kIbLed, 2);
  check(cc::kLedInvert);
  const std::string s = summary();
  const std::string expected =
      kExampleHead + " *  Blokada wyjsc aktywna\r\n" +
      " *  A3D: ??Detekcja wypadku: TAK, Detekcja podniesienia: NIE, Detekcja uderzenia=7 (typowo)\r\n"
      " *  Ruch=czułość 6 (typowo)\r\n"
      " *  Identyfikacja=Autoryzacja i zwarcie wyjścia, IN1=TAK\r\n"
      " *  IBLED=" +
      board.get(cc::kIbLed).text + "/ INV=TAK\r\n *  Expander wylaczony";
  EXPECT_EQ(s, expected);
}

TEST_F(Summary, Rs485AndExpanderVariants) {
  show(cc::kProbeType, true);
  // Showing the type list with position 0 selected gives the "wylaczony" line.
  EXPECT_NE(summary().find("\r\n *  RS485=wylaczony"), std::string::npos);
  select(cc::kProbeType, 3);
  value(cc::kProbe1Address, 1);
  value(cc::kProbe2Address, 2);
  check(cc::kExpanderBox);
  value(cc::kExpander1Address, 1);
  select(cc::kExpander1Kind, 0);
  value(cc::kExpander2Address, 0);
  select(cc::kExpander2Kind, 2);
  const std::string s = summary();
  // Type position 3 prints the two probe addresses, each on its own indented line.
  EXPECT_NE(s.find("\r\n *  RS485=Technoton 19200bps\r\n *      [1]=1\r\n *      [2]=2"), std::string::npos) << s;
  // Expander kind position 2 prints "---------", while position 0 prints "TEMP".
  EXPECT_NE(s.find("\r\n *  Expander: \r\n *      [1]=1 : TEMP\r\n *      [2]=0 : ---------"), std::string::npos) << s;
  // A ticked expander box counts even while the RS485 group is hidden.
  show(cc::kProbeType, false);
  EXPECT_NE(summary().find(" *  Expander: "), std::string::npos);
  // Hiding the type list removes every RS485 line.
  EXPECT_EQ(summary().find("RS485"), std::string::npos);
}

TEST_F(Summary, CanVariants) {
  show(cc::kCanPanel, true);
  show(cc::kVehicle, true);
  Control& vehicle = board.edit(cc::kVehicle);
  // Items are set directly, so positions 0 and 2 map to known names.
  vehicle.items = {"-- brak --", "-- inny --", "Iveco Daily"};
  SelectListPosition(board, board.handle(cc::kVehicle), 0);
  // Vehicle position 0 puts "ICAN=wylaczony" at the very end of the text.
  EXPECT_TRUE(summary().ends_with("\r\n *  ICAN=wylaczony")) << summary();
  SelectListPosition(board, board.handle(cc::kVehicle), 2);
  value(cc::kFuelMax, 90);
  select(cc::kFuelFilter, 1);
  // The description's own lines are appended after the ICAN line, and the text then ends with a
  // CRLF.
  board.setText(board.handle(cc::kVehicleDescription), "Linia pierwsza\r\nLinia druga");
  EXPECT_TRUE(
      summary().ends_with("\r\n *  Expander wylaczony\r\n *  ICAN=Iveco Daily  Pojemnosc baku=90  f.Filtr 16sek (*)\r\n"
                          "Linia pierwsza\r\nLinia druga\r\n"))
      << summary();
  // The Zezedo CAN variant: the panel without the vehicle list.
  show(cc::kVehicle, false);
  check(cc::kZezedoCan);
  // With the vehicle list hidden and the Zezedo box ticked, the text ends with the Zezedo line
  // instead of the ICAN one.
  EXPECT_TRUE(summary().ends_with("\r\n *  CAN Zezedo: TAK")) << summary();
}

}  // namespace
}  // namespace vistrel
