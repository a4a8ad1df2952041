// The simple view's verdicts, driven tick by tick over a bare main board, with a fake clock.
#include "session/simple_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/format.h"
#include "session/main_controls.h"

namespace vistrel {
namespace {

using namespace colours;

// Runs the simple view over a main board holding only the catalogue controls, with a fake clock
// and a counter for status polls.
class SimpleViewTest : public ::testing::Test {
 protected:
  SimpleViewTest() : view(board, clock) {
    InstallMainControls(board);
    view.sendStatusPoll = [this] { ++polls; };
    // Clock and record time agree, so the unit clock is 0 s off and judged current.
    clock.unix = kUnitEpochUnix + 500000000;  // 2015-11-05
    snapshot.recordTime = 500000000;
    // Baseline: fix 3, 9 satellites and HDOP 1 give the green "(dokl.~10m)" GPS line; supply 1250
    // lies in the 1201–1499 band and 25 degrees in 11–69.
    snapshot.FixState = 3;
    snapshot.satellitesNow = 9;
    snapshot.hdopNow = 1;
    snapshot.modemState = 8;
    snapshot.signalPercent = 80;
    snapshot.supplyCode = 1250;
    snapshot.temperature = 25;
    // Detailed texts the view copies or judges; a single blank in Label44 means no protection
    // text.
    board.edit("Label50").text = "2015-11-05";
    board.edit("Label12").text = "12.5V";
    board.edit("Label13").text = "4.1V";
    board.edit("Label44").text = " ";
  }

  // One refresh tick with a new record time (so the verdicts are rebuilt).
  void freshTick() {
    // A changing Label51 is what marks a new record. Example: seconds 61 writes "1:01.01".
    board.edit("Label51").text = strPrintf("1:%02d.%02d", seconds / 60 % 60, seconds % 60);
    ++seconds;
    quietTick();
  }
  // Label51 is left as it was, so the view sees no new data.
  void quietTick() { view.RefreshSimpleView(SimpleViewInputs{snapshot, events, modelLetter, driver}); }

  const Control& c(const char* name) { return board.get(name); }

  Board board{mainCatalogue()};  // strict: the view resolving another name fails the test
  FakeClock clock;
  SimpleView view;
  StatusSnapshot snapshot;
  EventState events;
  char modelLetter = 'A';
  DriverFacts driver;
  int polls = 0;
  int seconds = 0;
};

TEST_F(SimpleViewTest, SilentUnitIsPolledOnTheSeventhQuietTickAndJudgedSilentOnTheFifteenth) {
  freshTick();
  EXPECT_EQ(c("Simple_Link").text, "OK");
  EXPECT_EQ(c("Simple_Link").font, kGreen);
  ASSERT_FALSE(c("Simple_Gps").text.empty());
  // Set so the silence can be seen to clear it.
  events.AckFlags = 0x11;

  for (int tick = 1; tick <= 14; ++tick) {
    quietTick();
    // Polls stay 0 through quiet tick 6 and become 1 at tick 7; the later quiet ticks do not poll
    // again.
    EXPECT_EQ(polls, tick >= 7 ? 1 : 0) << "after quiet tick " << tick;
    EXPECT_EQ(c("Simple_Link").text, "OK") << "after quiet tick " << tick;
  }
  quietTick();
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(c("Simple_Link").text, "BRAK");
  EXPECT_EQ(c("Simple_Link").font, kRed);
  // Silence blanks each of these verdicts and turns its font black; the link line alone reads
  // BRAK.
  for (const char* name : {"Simple_Gps", "Simple_Time", "Simple_Power", "Simple_Modem", "Simple_Output", "Label219"}) {
    EXPECT_EQ(c(name).text, "") << name;
    EXPECT_EQ(c(name).font, kBlack) << name;
  }
  EXPECT_EQ(events.AckFlags, 0);
  EXPECT_FALSE(c("SpeedButton12").enabled);

  // Stays silent without polling again; a new record brings it back.
  quietTick();
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(c("Simple_Link").text, "BRAK");
  freshTick();
  EXPECT_EQ(c("Simple_Link").text, "OK");
}

TEST_F(SimpleViewTest, SilenceGreysTheVerdictsOutsideTheResetListAndTheNextFrameGivesThemBack) {
  // Verdicts the accessory decoders keep green while the unit talks.
  const char* others[] = {"Simply_EcoDrive",  "Simple_CanCar", "Simple_J1708", "MobileEyeStatus",
                          "MobileEyeStatus2", "TachoLabel2",   "TachoNrRej2"};
  for (const char* name : others) ShowSimple(board, board.handle(name), "OK", kGreen);
  ShowSimple(board, board.handle("Simply_EcoDrive"), "OK (90st)", kGreen);
  ShowSimple(board, board.handle("TachoLabel2"), "Połączony", kGreen);
  freshTick();
  for (int tick = 0; tick < 15; ++tick) quietTick();
  ASSERT_EQ(c("Simple_Link").text, "BRAK");
  for (const char* name : others) {
    EXPECT_EQ(c(name).font, kGrey) << name << " still tells that things work";
    EXPECT_FALSE(c(name).text.empty()) << name;
  }
  // Further quiet ticks keep them grey; the next frame restores their colours, and a verdict the
  // decoder recoloured meanwhile keeps its new colour.
  quietTick();
  EXPECT_EQ(c("TachoLabel2").font, kGrey);
  // Recoloured while silent: the next fresh tick returns the other verdicts to green, but this one
  // keeps yellow.
  ShowSimple(board, board.handle("Simple_CanCar"), "(nieznany)", kYellow);
  freshTick();
  EXPECT_EQ(c("Simple_Link").text, "OK");
  EXPECT_EQ(c("TachoLabel2").font, kGreen);
  EXPECT_EQ(c("Simply_EcoDrive").font, kGreen);
  EXPECT_EQ(c("Simple_CanCar").font, kYellow);
  // Another silence greys them again.
  for (int tick = 0; tick < 15; ++tick) quietTick();
  EXPECT_EQ(c("TachoLabel2").font, kGrey);
  EXPECT_EQ(c("Simple_CanCar").font, kGrey);
}

TEST_F(SimpleViewTest, UnknownRecordTimeCountsAsNoNewData) {
  freshTick();
  // An unknown record time is a change of text but must not count as new data, so 15 quiet ticks
  // still end in BRAK.
  board.edit("Label51").text = "??:??:??";
  for (int i = 0; i < 15; ++i) quietTick();
  EXPECT_EQ(c("Simple_Link").text, "BRAK");
}

TEST_F(SimpleViewTest, UnitClockIsJudgedAgainstUtcWithin4200Seconds) {
  struct Case {
    int64_t unitBehind;  // computer clock minus unit clock
    const char* prefix;
    Colour colour;
  };
  for (const Case& k :
       {Case{4200, "OK     ", kGreen}, Case{4201, "NIEAKTUALNY    ", kRed}, Case{-4200, "OK     ", kGreen},
        Case{-4201, "NIEAKTUALNY    ", kRed}, Case{0, "OK     ", kGreen}}) {
    // Example: 4201 s behind makes the line red "NIEAKTUALNY"; ±4200 is still green.
    clock.unix = kUnitEpochUnix + snapshot.recordTime + k.unitBehind;
    freshTick();
    // The line is the verdict prefix, the record time text, three blanks and the date label.
    const std::string expected = std::string(k.prefix) + c("Label51").text + "   2015-11-05";
    EXPECT_EQ(c("Simple_Time").text, expected) << k.unitBehind;
    EXPECT_EQ(c("Simple_Time").font, k.colour) << k.unitBehind;
  }
}

TEST_F(SimpleViewTest, GpsLineFollowsFixStateSatellitesAndHdopClass) {
  struct Case {
    uint8_t fix, sats, hdop;
    const char* text;
    Colour colour;
  };
  // With fix 3 the line is green only with at least 5 satellites and HDOP at most 2. HDOP shows as
  // about ten metres per unit, 0 as "precyzyjny", 8 or more as ">80m".
  const Case cases[] = {
      {3, 5, 2, "OK Fix : satelit=5, (dokl.~20m)", kGreen},
      {3, 5, 3, "Fix - slaby sygnał : satelit=5, (dokl.~30m)", kYellow},
      {3, 5, 0, "OK Fix : satelit=5, precyzyjny.", kGreen},
      {3, 4, 0, "Fix - slaby sygnał : satelit=4, precyzyjny.", kYellow},
      {3, 9, 7, "Fix - slaby sygnał : satelit=9, (dokl.~70m)", kYellow},
      {3, 9, 8, "Fix - slaby sygnał : satelit=9, (dokl.>80m)", kYellow},
      {2, 3, 9, "Brak pozycji : satelit=3", kYellow},
      {1, 15, 15, "Brak danych!", kRed},
      {0, 15, 15, "Wyłączony", kYellow},
  };
  for (const Case& k : cases) {
    snapshot.FixState = k.fix;
    snapshot.satellitesNow = k.sats;
    snapshot.hdopNow = k.hdop;
    freshTick();
    EXPECT_EQ(c("Simple_Gps").text, k.text);
    EXPECT_EQ(c("Simple_Gps").font, k.colour) << k.text;
  }
}

TEST_F(SimpleViewTest, GsmLineFollowsModemStateSignalAndServerAcknowledgements) {
  struct Case {
    uint8_t state;
    int percent;
    uint8_t ack;
    uint8_t context;
    bool gprs;
    const char* text;
    Colour colour;
  };
  const Case cases[] = {
      {8, 50, 0, 1, true, "GPRS  Słaby sygnał 50%", kYellow},  // CSQ 16: weak
      {8, 53, 0, 1, true, "OK   GPRS  sygnał 53%", kGreen},    // CSQ 17: not weak
      {8, 53, 1, 1, true, "OK   GPRS SERWER  sygnał 53%", kGreen},
      {8, 53, 0, 3, true, "OK   GPRS SERVICE   sygnał 53%", kGreen},
      {7, 53, 0, 0, true, "GSM   sygnał 53% :gprs dostepny", kYellow},
      {6, 40, 0, 0, false, "GSM   Słaby sygnał 40% :brak dostepnego gprs", kYellow},
      {5, 40, 0, 0, false, "Pin OK - Szukanie sieci GSM  ", kPurple},
      {4, 40, 0, 0, false, "Pin OK - Inicjalizacja i szukanie sieci GSM  ", kPurple},
      {2, 0, 0, 0, false, "Proba PIN...", kRed},
      {1, 0, 0, 0, false, "Odpytywanie modemu ...", kRed},
      {12, 0, 0, 0, false, "Odpytywanie modemu ...", kRed},  // 9-15 leave the line unchanged
  };
  for (const Case& k : cases) {
    snapshot.modemState = k.state;
    snapshot.signalPercent = k.percent;
    snapshot.gprsContext = k.context;
    snapshot.gprsAvailable = k.gprs;
    events.AckFlags = k.ack;
    freshTick();
    EXPECT_EQ(c("Simple_Modem").text, k.text);
    EXPECT_EQ(c("Simple_Modem").font, k.colour) << k.text;
  }
  snapshot.modemState = 0;
  // 23 masked with 15 gives 7, whose text is the one expected below.
  events.ModemResetReason = 16 + 7;  // AND 15
  freshTick();
  EXPECT_EQ(c("Simple_Modem").text, "Reset - brak karty SIM");
  EXPECT_EQ(c("Simple_Modem").font, kRed);
}

TEST_F(SimpleViewTest, SupplyIsGoodOnlyInsideTheTwoBandsWithoutProtection) {
  struct Case {
    int code;
    bool green;
  };
  // Boundaries: 1200 and 1500 are red, 1201 and 1499 green; likewise 2300/3100 red, 2301/3099
  // green.
  for (const Case& k : {Case{1200, false}, Case{1201, true}, Case{1499, true}, Case{1500, false}, Case{2300, false},
                        Case{2301, true}, Case{3099, true}, Case{3100, false}}) {
    snapshot.supplyCode = k.code;
    // Example: 1201 gives "12.1V".
    board.edit("Label12").text = strPrintf("%d.%dV", k.code / 100, k.code % 100);
    freshTick();
    EXPECT_EQ(c("Simple_Power").font, k.green ? kGreen : kRed) << k.code;
    // Green puts "OK  : " before the voltage; red puts " :  " after it.
    EXPECT_EQ(c("Simple_Power").text, k.green ? "OK  : " + c("Label12").text : c("Label12").text + " :  ") << k.code;
  }
  snapshot.supplyCode = 1250;
  board.edit("Label12").text = "12.5V";
  // A protection text turns the line red even inside a good band.
  board.edit("Label44").text = "Ochrona";
  freshTick();
  EXPECT_EQ(c("Simple_Power").text, "12.5V : Ochrona");
  EXPECT_EQ(c("Simple_Power").font, kRed);
  // An empty protection text is first set to one blank.
  board.edit("Label44").text = "";
  freshTick();
  EXPECT_EQ(c("Label44").text, " ");
  EXPECT_EQ(c("Simple_Power").text, "OK  : 12.5V");
}

TEST_F(SimpleViewTest, BatteryColourComesFromTheVoltageText) {
  struct Case {
    const char* text;
    Colour colour;
  };
  board.edit("Label14").text = "Ładowanie";
  // 3.6 V and above is green, 3.1–3.5 V yellow, 3.0 V and below red.
  for (const Case& k : {Case{"3.6V", kGreen}, Case{"4.0V", kGreen}, Case{"3.1V", kYellow}, Case{"3.0V", kRed},
                        Case{"2.9V", kRed}, Case{"3.5V", kYellow}}) {
    board.edit("Label13").text = k.text;
    freshTick();
    EXPECT_EQ(c("Simple_Bat").text, std::string(k.text) + " : Ładowanie");
    EXPECT_EQ(c("Simple_Bat").font, k.colour) << k.text;
  }
  // An empty voltage gives four blanks and red.
  board.edit("Label13").text = "";
  freshTick();
  EXPECT_EQ(c("Simple_Bat").text, "    : Ładowanie");
  EXPECT_EQ(c("Simple_Bat").font, kRed);
}

TEST_F(SimpleViewTest, TemperatureIsGoodFrom11To69Degrees) {
  struct Case {
    int degrees;
    bool green;
  };
  // 11 to 69 inclusive are green; 10, 70 and -5 are red.
  for (const Case& k : {Case{10, false}, Case{11, true}, Case{69, true}, Case{70, false}, Case{-5, false}}) {
    snapshot.temperature = k.degrees;
    freshTick();
    EXPECT_EQ(c("Simple_Temp").text, strPrintf("%dstC ", k.degrees));
    EXPECT_EQ(c("Simple_Temp").font, k.green ? kGreen : kRed) << k.degrees;
  }
  // The external temperature text follows the unit's own reading.
  driver.externalTemperature = "/ EXT-Temp : 5°C (1)";
  snapshot.temperature = 30;
  freshTick();
  EXPECT_EQ(c("Simple_Temp").text, "30stC / EXT-Temp : 5°C (1)");
}

TEST_F(SimpleViewTest, InputsShowPlusSignsAndLampsAndModelSHasNoInputs2To4) {
  // 0x00F3 fills all six input slots and lights all six lamps white.
  snapshot.inputMask = 0x00F3;
  freshTick();
  EXPECT_EQ(c("Simple_Input").text, " +   +   +   +   +   + ");
  for (const char* lamp : {"AccShape", "UzbShape", "We1Shape", "We2Shape", "We3Shape", "We4Shape"})
    EXPECT_EQ(c(lamp).background, kWhite) << lamp;

  // Model S blanks the slots for inputs 2 to 4.
  modelLetter = 'S';
  freshTick();
  EXPECT_EQ(c("Simple_Input").text, " +   +   +             ");

  // 0x0011 marks the first and third slots; bit 2 is clear, so sabotage reads OK.
  snapshot.inputMask = 0x0011;
  modelLetter = 'A';
  freshTick();
  EXPECT_EQ(c("Simple_Input").text, " +       +             ");
  EXPECT_EQ(c("UzbShape").background, kBlack);
  EXPECT_EQ(c("We1Shape").background, kWhite);
  EXPECT_EQ(c("Simple_Sabot").text, "OK");
  // Bit 2 set raises the sabotage alarm.
  snapshot.inputMask = 0x0004;
  freshTick();
  EXPECT_EQ(c("Simple_Sabot").text, "ALARM");
  EXPECT_EQ(c("Simple_Sabot").font, kRed);
}

TEST_F(SimpleViewTest, ProbeAndExpanderLinesFollowTheDetailedTexts) {
  struct Case {
    const char* detail;
    const char* probe;
    Colour probeColour;
    bool probeGreyed;
    const char* expander;
    Colour expanderColour;
    bool expanderGreyed;
  };
  // Each detail text is put in both the probe and the expander label; tag 1 marks a greyed
  // caption.
  const Case cases[] = {
      {" ", " ", kGreen, true, " ", kRed, true},
      {" 291", " 291", kGreen, false, "OK  291", kGreen, false},
      {"", "", kGreen, false, "OK ", kGreen, false},
      {"!291", "Brak !", kRed, false, "TEMP: Brak odpowiedzi!", kRed, false},
      {"-", "x", kGrey, true, "x", kGrey, true},
      {".wait", "x", kGrey, true, ".wait", kYellow, false},
  };
  for (const Case& k : cases) {
    board.edit("Label194").text = k.detail;
    board.edit("Label236").text = k.detail;
    board.edit("Label236").hint = "EXPANDER 1 detail";
    freshTick();
    EXPECT_EQ(c("Simple_R4851").text, k.probe) << k.detail;
    EXPECT_EQ(c("Simple_R4851").font, k.probeColour) << k.detail;
    EXPECT_EQ(c("SCapR4851").tag, k.probeGreyed ? 1 : 0) << k.detail;
    EXPECT_EQ(c("Simple_ExtR4851").text, k.expander) << k.detail;
    EXPECT_EQ(c("Simple_ExtR4851").font, k.expanderColour) << k.detail;
    EXPECT_EQ(c("SCapExtR4851").tag, k.expanderGreyed ? 1 : 0) << k.detail;
    EXPECT_EQ(c("SCapExtR4851").font, k.expanderGreyed ? kGrey : kBlack) << k.detail;
    // The expander line takes its hint from Label236.
    EXPECT_EQ(c("Simple_ExtR4851").hint, "EXPANDER 1 detail");
  }
}

TEST_F(SimpleViewTest, CanLineFollowsTheCanLampColour) {
  board.edit("Label135").text = "50km/h";
  board.edit("Label138").text = "40%";
  board.edit("Label141").text = "1200km/0m";
  board.edit("Label139").text = "1800rpm";
  board.edit("Label137").text = "5.00 L";
  board.edit("Label125").hint = "Octavia";

  // The CAN lamp's colour picks the CAN verdict; white also hides the CAN image and the total
  // fuel.
  board.edit("CanLed").background = kGreen;
  freshTick();
  EXPECT_EQ(c("Simple_Can").text, "OK");
  EXPECT_EQ(c("Simple_Speed").text, "50km/h");
  EXPECT_EQ(c("Simple_TotalFuel").text, "5.00 L");
  EXPECT_TRUE(c("Simple_TotalFuel").visible);
  EXPECT_EQ(c("Simple_Can").hint, "Octavia");
  EXPECT_EQ(c("Label210").tag, 0);

  board.edit("CanLed").background = kWhite;
  freshTick();
  EXPECT_EQ(c("Simple_Can").text, "wyłączony");
  EXPECT_EQ(c("Simple_Can").font, kGrey);
  EXPECT_EQ(c("Simple_Speed").text, " ");
  EXPECT_FALSE(c("Simple_TotalFuel").visible);
  EXPECT_FALSE(c("ImageCan").visible);
  EXPECT_EQ(c("Label210").tag, 1);
  EXPECT_EQ(c("Label223").font, kGrey);

  board.edit("CanLed").background = kYellow;
  freshTick();
  EXPECT_EQ(c("Simple_Can").text, "Oczekiwanie na dane");
  EXPECT_EQ(c("Simple_Rpm").text, "1800rpm");
  EXPECT_TRUE(c("ImageCan").visible);
  EXPECT_EQ(c("Label223").tag, 0);

  board.edit("CanLed").background = kRed;
  freshTick();
  EXPECT_EQ(c("Simple_Can").text, "Brak danych!");
  EXPECT_EQ(c("Simple_Fuel").text, " ");
  EXPECT_TRUE(c("Simple_TotalFuel").visible);

  // The plain window colour empties the verdict yet keeps the image shown.
  board.edit("CanLed").background = Colour::window();
  freshTick();
  EXPECT_EQ(c("Simple_Can").text, "");
  EXPECT_EQ(c("Label210").tag, 1);
  EXPECT_TRUE(c("ImageCan").visible);
}

TEST_F(SimpleViewTest, PositionSensorOutputArmedAndOperatorLines) {
  struct Case {
    const char* detail;
    const char* text;
    Colour colour;
    bool greyed;
  };
  // Label180's detail text chooses the tilt line, its colour and whether the caption is greyed.
  const Case cases[] = {
      {"-  ", "", kGreen, true},
      {"  0.0° ", "OK   0.0°  ", kGreen, false},
      {"! 12.6° P", "przechylenie   12.6° P : RUCH", kYellow, false},
      {"!!! ", "przeciazenie!", kYellow, false},
      {"??? ", "brak danych!", kRed, false},
  };
  for (const Case& k : cases) {
    board.edit("Label180").text = k.detail;
    freshTick();
    EXPECT_EQ(c("Simple_Acc").text, k.text) << k.detail;
    EXPECT_EQ(c("Simple_Acc").font, k.colour) << k.detail;
    EXPECT_EQ(c("SCapAcc").tag, k.greyed ? 1 : 0) << k.detail;
  }

  // Shape9 white means open output (tag 2), black means shorted (tag 1, navy).
  board.edit("Shape9").background = kWhite;
  freshTick();
  EXPECT_EQ(c("Simple_Output").text, "Otwarte");
  EXPECT_EQ(c("Simple_Output").tag, 2);
  board.edit("Shape9").background = kBlack;
  freshTick();
  EXPECT_EQ(c("Simple_Output").text, "Zwarte");
  EXPECT_EQ(c("Simple_Output").font, kNavy);
  EXPECT_EQ(c("Simple_Output").tag, 1);

  board.edit("Label100").text = "ON";
  board.edit("Label176").text = "HOME";
  board.edit("Label177").text = "260 01";
  freshTick();
  EXPECT_EQ(c("Simple_Arm").font, kGreen);
  EXPECT_EQ(c("Simple_Oper").text, "HOME 260 01");
  EXPECT_EQ(c("Simple_Oper").font, kGreen);
  // With no operator name the line turns red.
  board.edit("Label176").text = "";
  freshTick();
  EXPECT_EQ(c("Simple_Oper").text, "    260 01");
  EXPECT_EQ(c("Simple_Oper").font, kRed);
}

TEST_F(SimpleViewTest, DriverKeyAndAuthorizationNeedAnIdentifiedUnit) {
  // Model letter 0 stands for an unidentified unit: key and authorisation captions are greyed and
  // SpeedButton12 is disabled.
  modelLetter = 0;
  freshTick();
  EXPECT_EQ(c("Simple_IButton").text, " ");
  EXPECT_EQ(c("SCapIButton").tag, 1);
  EXPECT_EQ(c("SCapAuth").tag, 1);
  EXPECT_FALSE(c("SpeedButton12").enabled);
  EXPECT_FALSE(c("Simple_TotalFuel").framed);

  modelLetter = 'A';
  // A negative key counter means no key used, shown in yellow.
  driver.keyCounter = -1;
  freshTick();
  EXPECT_EQ(c("Simple_IButton").text, "Nie użyto ");
  EXPECT_EQ(c("Simple_IButton").font, kYellow);
  EXPECT_TRUE(c("SpeedButton12").enabled);
  EXPECT_TRUE(c("Simple_TotalFuel").framed);
  EXPECT_TRUE(c("Label137").framed);

  driver.keyCounter = 1;
  driver.keyText = "060504030201 TEMP";
  // 0x83 gives green authorisation and 0x82 yellow; the text is copied from Label189.
  driver.authorizationState = 0x83;
  board.edit("Label189").text = "OK (5)";
  freshTick();
  EXPECT_EQ(c("Simple_IButton").text, "OK : 060504030201 TEMP");
  EXPECT_EQ(c("Simple_IButton").font, kGreen);
  EXPECT_EQ(c("Simple_Auth").text, "OK (5)");
  EXPECT_EQ(c("Simple_Auth").font, kGreen);
  driver.authorizationState = 0x82;
  freshTick();
  EXPECT_EQ(c("Simple_Auth").font, kYellow);
}

TEST_F(SimpleViewTest, ResetEmptiesVerdictsButKeepsTheLinkLine) {
  freshTick();
  board.edit("Shape9").background = kWhite;
  freshTick();
  ASSERT_EQ(c("Simple_Output").tag, 2);
  // Reset clears the output verdict and its tag and blackens AccShape, but leaves the link line.
  view.ResetSimpleView(events);
  EXPECT_EQ(c("Simple_Link").text, "OK");
  EXPECT_EQ(c("Simple_Output").text, "");
  EXPECT_EQ(c("Simple_Output").tag, 0);
  EXPECT_EQ(c("AccShape").background, kBlack);
  // The present record time counts as seen: the next tick without a new record is quiet.
  quietTick();
  // The GPS text is the baseline snapshot's: fix 3, 9 satellites, HDOP 1.
  EXPECT_EQ(c("Simple_Gps").text, "OK Fix : satelit=9, (dokl.~10m)");
}

}  // namespace
}  // namespace vistrel
