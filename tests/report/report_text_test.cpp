// The report text: the entries in their order from the main window's displays, the lines they form
// in the file, the entries that depend on the unit and its panels, and the multi-line sources.
#include <gtest/gtest.h>

#include "report/report_fixture.h"
#include "report/report_text.h"

namespace vistrel {
namespace {

// The entries are concatenated with no separator, as the report file does, because each entry
// carries its own line feeds.
std::string joined(const ReportEntries& entries) {
  std::string out;
  for (const std::string& e : entries) out += e;
  return out;
}

TEST(ReportText, FullReportOfAUnitWithEveryPanelGivesTheseLines) {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  const ReportEntries entries = BuildReportEntries(board, test::sampleContext());
  // The separator is a semicolon followed by 84 dashes and a line feed.
  const std::string sep = ";" + std::string(84, '-') + "\n";
  const std::string expected =
      ";Plik: /praca/GPS_123456/GPS123456_20261212_200703.raport.txt\n"
      ";Plik: /praca/GPS_123456/GPS123456_20261212_200703.raport.jpg\n\n"
      ";GPS Vistrel v 5.46   (b.012  Baza testowa)\n\n"
      "; ; OPER=warsztat-3\n" +
      sep +
      ";Raport z instalacji dla urzadzenia:\n"
      "QT-600:3.55:486001002003:123456:Ciężarówka 7:HW01234567C5000000G:A0000035\n"
      "; Data: 2026-12-12   20:07:03\n"
      "; SN=123456\n" +
      sep +
      "ZAPLON:ON, UZBROJENIE:OFF\n"
      "WEJSCIA:IN1=0V IN2=+V IN3=0V IN4=+V\n"
      "LICZNIK=1234\n"
      "WYJSCIE:Otwarte\n"
      "AIN1=12.03V, AIN2=0.00V\n"
      "SONDY R485=OK, 1:512,2:\n"
      "EXPANDER=--, 1:21C,2:\n"
      "MODEM:   GPRS3, Csq=23, Gprs=dostepny\n"
      "AKUMULATOR: 12.6V, Podtrzymanie wewnetrzne:4.1V\n"
      "UTC=19:07.03  2026-12-12,     (lokalny=2026-12-12   20:07:03)\n"
      "GPS: stan=FIX, power=ON, sat=9, hdop=1, UTC diff=+0d00h00m02s\n"
      "\n"
      "\nCAN=dane odbierane, type= Transit 2.2 (0201FF00)CAN: przebieg=123456km, calkowite zuzycie paliwa=4567L, "
      "poziom paliwa=55%\n"
      "\n"
      "J1708: J1708 aktywne\n"
      "Tachograf: OK\n"
      "MobileEye: On,  Kalibracja OK\n"
      "IBUTTON: 000012345678 (C)\n"
      "TEMP=31C\n"
      "CPU Vcc=3.30V\n"
      "CZAS od resetu=2d04h11m09s\n"
      "LOGER: Kolejka zdarzen:=0\n"
      "INDEKSY: 00001234-00001200\n" +
      sep +
      " *  IN1: Type=24H, inv=TAK,  Filtr 125ms= x8\n"
      " *  AIN2:    Filtr=FiItr standardowy\n"
      "\n"
      " *  Expander wylaczony\n";
  EXPECT_EQ(joined(entries), expected);
}

TEST(ReportText, EntriesFourAndFiveAndTwentyFourAndTwentyFiveFormOneLineEach) {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  const ReportEntries e = BuildReportEntries(board, test::sampleContext());
  // Entry 3 has no line feed, so it and entry 4 make the single line "; ; OPER=...".
  EXPECT_EQ(e[3], "; ");
  EXPECT_EQ(e[4], "; OPER=warsztat-3\n");
  // Entries 24 and 25 follow the empty entry 23 (the counter line is three entries: 14, +2).
  EXPECT_EQ(e[24], "\n");
  EXPECT_EQ(e[25], "\nCAN=dane odbierane, type= Transit 2.2 (0201FF00)");
  EXPECT_EQ(e[26].rfind("CAN: przebieg=123456km", 0), 0u);
  // The counter line is split into label, value and line feed.
  EXPECT_EQ(e[13], "LICZNIK=");
  EXPECT_EQ(e[14], "1234");
  EXPECT_EQ(e[15], "\n");
}

TEST(ReportText, AccessoryLinesFollowTheVariantAndThePanels) {
  struct Case {
    char letter;
    bool tacho, mobileEye;
    bool j1708Line;
  };
  for (const Case& c : {Case{'G', false, false, true}, Case{'P', true, false, true}, Case{'Q', false, true, true},
                        Case{'R', true, true, true}, Case{'A', false, true, false}, Case{'H', true, false, false},
                        Case{0, false, false, false}}) {
    // A board with no catalogue still takes the fill, so the accessory rules are tested apart from
    // the main window's controls.
    Board board;
    test::fillMainBoard(board);
    board.edit("TachoPanel").visible = c.tacho;
    board.edit("MobileEyePanel").visible = c.mobileEye;
    ReportContext ctx = test::sampleContext();
    ctx.modelLetter = c.letter;
    const std::string text = joined(BuildReportEntries(board, ctx));
    // A zero letter is shown as '0' so that no NUL ends up in the trace text.
    SCOPED_TRACE(std::string("variant ") + (c.letter ? c.letter : '0'));
    // Among these cases the J1708 line appears only for G, P, Q and R, while the Tachograf and
    // MobileEye lines follow their panels whatever the letter.
    EXPECT_EQ(text.find("\nJ1708: J1708 aktywne\n") != std::string::npos, c.j1708Line);
    EXPECT_EQ(text.find("\nTachograf: OK\n") != std::string::npos, c.tacho);
    EXPECT_EQ(text.find("\nMobileEye: On,  Kalibracja OK\n") != std::string::npos, c.mobileEye);
  }
}

TEST(ReportText, DriverKeyLineSaysNieUntilAKeyWasReadAndOutputBlackIsShorted) {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  board.edit("Shape9").background = colours::kBlack;
  ReportContext ctx = test::sampleContext();
  ctx.driverKeyRead = false;
  const std::string text = joined(BuildReportEntries(board, ctx));
  // Without a read key the line says NIE even though Label188 holds a key number.
  EXPECT_NE(text.find("\nIBUTTON: NIE\n"), std::string::npos);
  EXPECT_NE(text.find("\nWYJSCIE:Zwarte\n"), std::string::npos);
}

TEST(ReportText, ShortVehicleNameGivesAnEmptyTypeAndNoSummaryGivesNoEntry) {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  // Dropping four characters from "  --" leaves nothing, and tag 0 prints as eight zeros.
  board.edit("Label125").text = "  --";
  board.edit("Label125").tag = 0;
  ReportContext ctx = test::sampleContext();
  ctx.configSummary.clear();
  const ReportEntries e = BuildReportEntries(board, ctx);
  EXPECT_EQ(e[25], "\nCAN=dane odbierane, type= (00000000)");
  // With no summary the separator is the last entry, and no empty summary entry follows it.
  EXPECT_EQ(e.back(), ";" + std::string(84, '-') + "\n");
}

TEST(ReportText, ValuesMeantForOneLineKeepTheFileShape) {
  Board board{mainCatalogue()};
  test::fillMainBoard(board);
  ReportContext ctx = test::sampleContext();
  ctx.identityText = "QT-600:3.55\r\n; Data: fake";
  const ReportEntries e = BuildReportEntries(board, ctx);
  // CR and LF each become a space, so a value cannot start a line of its own that would look like
  // a report field.
  EXPECT_EQ(e[7], "QT-600:3.55  ; Data: fake\n");
}

TEST(ReportText, MultiLineSourcesEndEachLineWithALineFeed) {
  struct Case {
    const char* summary;
    ReportEntries expected;
  };
  // An empty summary gives no entries, and a final CR LF adds no extra entry, while a blank line
  // inside or at the end gives "\n".
  for (const Case& c : {Case{"", {}}, Case{"a", {"a\n"}}, Case{"a\r\nb\r\n", {"a\n", "b\n"}},
                        Case{"a\r\n\r\nb", {"a\n", "\n", "b\n"}}, Case{"a\r\nb\r\n\r\n", {"a\n", "b\n", "\n"}}}) {
    EXPECT_EQ(summaryEntries(c.summary), c.expected) << c.summary;
  }
  // The prefix goes on the first line and the suffix on the last; CR LF, LF and a lone CR all end
  // a line, so "\r\r" gives a blank line.
  EXPECT_EQ(splitMultiLine("; Miejsce CAN: ", "OBD\r\nzielony\nbialy\r\rpin 6", "\n\n"),
            (ReportEntries{"; Miejsce CAN: OBD\n", "zielony\n", "bialy\n", "\n", "pin 6\n\n"}));
}

TEST(ReportText, VehicleEntriesInTheirOrderWithTheCanPlaceOnlyWhenShown) {
  VehicleDetails v = test::sampleVehicle();
  v.extra = "raz\ndwa";
  // The make entry opens with a blank line and the fuel level closes one; the line feed inside the
  // extra description becomes a space.
  EXPECT_EQ(
      BuildVehicleEntries(v),
      (ReportEntries{"\n; Marka: Škoda\n", "; Model: Octavia\n", "; VIN: TMBJJ7NE0F0123456\n", "; Rocznik: 2015\n",
                     "; Silnik: wysokoprężny\n", "; Pojemnosc baku: 50\n", "; Przebieg: 187000\n",
                     "; Poziom paliwa: 40\n\n", "; Miejsce CAN: Złącze OBD\n", "CAN-H zielony, CAN-L biały\n", "\n",
                     "piny 6 i 14\n\n", "; Informacje dodatkowe: raz dwa\n\n"}));
  v.canPlaceShown = false;
  const ReportEntries e = BuildVehicleEntries(v);
  // Without the CAN place, the eight fields plus the extra description make 9 entries.
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(e.back(), "; Informacje dodatkowe: raz dwa\n\n");
}

TEST(ReportText, FromCharacterCountsCharactersNotBytes) {
  // "Żółw" is four characters but more bytes, so cutting by characters leaves the space and the
  // rest.
  EXPECT_EQ(fromCharacter("Żółw Transit", 4), " Transit");
  // A text shorter than the count gives an empty result rather than failing.
  EXPECT_EQ(fromCharacter("abc", 4), "");
  EXPECT_EQ(fromCharacter("", 4), "");
}

}  // namespace
}  // namespace vistrel
