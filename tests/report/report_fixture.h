// A main window board showing a unit's state as the report reads it, the matching report context,
// filled vehicle details, and an independent CRC-16/MODBUS (bit by bit) to check the writers with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/board.h"
#include "link/console.h"
#include "report/report_generator.h"
#include "report/report_text.h"
#include "session/main_controls.h"

namespace vistrel::test {

// A model 'G' unit (J1708) with CAN data, the tachograph and MobileEye panels shown.
inline void fillMainBoard(Board& b) {
  // The helper copies each view into an owned std::string, so the literals passed below need not
  // outlive the board.
  auto text = [&b](const char* name, std::string_view t) { b.edit(name).text = std::string(t); };
  text("Form1", "GPS Vistrel v 5.46   (b.012  Baza testowa)");
  text("Label99", "ON");
  text("Label100", "OFF");
  // These four input shapes make the report's WEJSCIA line: black reads as 0V and white as +V, and
  // here Shape8's blue also reads as +V, giving IN1=0V IN2=+V IN3=0V IN4=+V.
  b.edit("Shape5").background = colours::kBlack;
  b.edit("Shape6").background = colours::kWhite;
  b.edit("Shape7").background = colours::kBlack;
  b.edit("Shape8").background = Colour::rgb(0, 0, 210);
  text("Label193", "1234");
  // White gives WYJSCIE:Otwarte; the text test turns this black to get Zwarte.
  b.edit("Shape9").background = colours::kWhite;
  text("Label103", "12.03V");
  text("Label104", "0.00V");
  text("Label181", "OK");
  text("Label194", "512");
  // An empty label still yields its slot, so the SONDY line ends in "2:" with nothing after it.
  text("Label196", "");
  text("Label233", "--");
  text("Label236", "21C");
  text("Label237", "");
  text("Label19", "   GPRS3");
  text("Label21", "23");
  text("Label107", "dostepny");
  text("Label12", "12.6V");
  text("Label13", "4.1V");
  text("Label50", "2026-12-12");
  text("Label51", "19:07.03");
  text("Label26", "FIX");
  text("Label24", "ON");
  text("Label96", "9");
  text("Label98", "1");
  text("Label117", "+0d00h00m02s");
  b.edit("CanLed").hint = "dane odbierane";
  // The report drops the first four characters of this name, so "Ford Transit 2.2" shows as "type=
  // Transit 2.2", with the space kept from the text.
  text("Label125", "Ford Transit 2.2");
  // The tag is printed as eight hex digits in brackets after the type, here (0201FF00).
  b.edit("Label125").tag = 0x0201FF00;
  text("Label141", "123456km");
  text("Label137", "4567L");
  text("Label138", "55%");
  b.edit("J1708_Led").hint = "J1708 aktywne";
  // Visibility of this panel, and of MobileEyePanel, decides whether the Tachograf and MobileEye
  // lines appear at all.
  b.edit("TachoPanel").visible = true;
  text("TachoLabel", "OK");
  b.edit("MobileEyePanel").visible = true;
  text("MobileEyeLabel", "On");
  text("MobileEyeStat2", "Kalibracja OK");
  // The IBUTTON line shows this text only while the context's driverKeyRead is set; otherwise it
  // says NIE.
  text("Label188", "000012345678 (C)");
  text("Label60", "31C");
  text("Label187", "3.30V");
  text("Label64", "2d04h11m09s");
  text("CapQueue", "LOGER: Kolejka zdarzen:");
  text("Label49", "0");
  text("Label115", "00001234");
  text("Label116", "00001200");
}

inline ReportContext sampleContext() {
  ReportContext c;
  c.reportPath = "/praca/GPS_123456/GPS123456_20261212_200703.raport.txt";
  c.screenshotPath = "/praca/GPS_123456/GPS123456_20261212_200703.raport.jpg";
  c.hostName = "warsztat-3";
  // The mail subject in the generator test keeps only the part up to the serial, so the later
  // fields reach the report but not the subject.
  c.identityText = "QT-600:3.55:486001002003:123456:Ciężarówka 7:HW01234567C5000000G:A0000035";
  c.serial = "123456";
  c.modelLetter = 'G';
  // The local time is one hour ahead of the board's UTC label, and the report's UTC line prints
  // both.
  c.localTime = CivilTime{2026, 12, 12, 20, 7, 3};
  c.driverKeyRead = true;
  // CR LF line ends are used so the text test can check that each becomes a single LF entry, with
  // the empty line kept as its own "\n" entry.
  c.configSummary =
      " *  IN1: Type=24H, inv=TAK,  Filtr 125ms= x8\r\n *  AIN2:    Filtr=FiItr standardowy\r\n\r\n"
      " *  Expander wylaczony";
  return c;
}

inline VehicleDetails sampleVehicle() {
  VehicleDetails v;
  v.make = "Škoda";
  v.model = "Octavia";
  v.vin = "TMBJJ7NE0F0123456";
  v.year = "2015";
  // This is item 1 of the form's engine list, so the carry-over test's position 1 reads back as
  // this same text.
  v.engine = "wysokoprężny";
  v.tankCapacity = "50";
  v.mileage = "187000";
  v.fuelLevel = "40";
  // With this flag set the vehicle entries include the CAN place lines; clearing it leaves 9
  // entries.
  v.canPlaceShown = true;
  // The CAN place mixes CR LF and a blank line to exercise the multi-line split.
  v.canPlace = "Złącze OBD\r\nCAN-H zielony, CAN-L biały\r\n\r\npiny 6 i 14";
  v.extra = "Montaż pod deską";
  return v;
}

// CRC-16/MODBUS computed bit by bit, independently of the program's table.
inline uint16_t bitwiseCrc16(std::string_view bytes) {
  // No final XOR or byte swap is applied after the loop, so the register starts at 0xFFFF and is
  // returned as is; for the standard check input "123456789" the result is 0x4B37.
  uint16_t crc = 0xFFFF;
  // Bytes are read as unsigned char so that values of 0x80 and above are not sign-extended into
  // the high byte by the XOR.
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i)
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

// The unit, link and consoles as the report generator reads them.
struct FakeSources : ReportSources {
  // The identity is copied from the sample context, so its serial field matches the GPS_123456
  // directory the generator test expects.
  std::string identity = sampleContext().identityText;
  // Variant 'A' is the only one that enables the mail button, and CAN type '5' shows the CAN place
  // panel.
  char letter = 'A';
  char can = '5';
  bool alive = true;
  // Zero means no demo code; the generator test sets 'A' to let an unidentified, dead link
  // through.
  char demo = 0;
  std::string dir;
  Consoles consoles;
  const std::string& identityText() const override { return identity; }
  char modelLetter() const override { return letter; }
  char canType() const override { return can; }
  bool linkAlive() const override { return alive; }
  char demoCode() const override { return demo; }
  bool driverKeyRead() const override { return false; }
  std::string workDir() const override { return dir; }
  std::string hostName() const override { return "warsztat-3"; }
  // Forwarding to the real Consoles means the log files hold exactly what the test wrote with
  // ConsoleOut.
  int saveConsoles(const std::string& s, const std::string& t) override { return consoles.SaveConsoles(s, t); }
};

struct FakeConfig : ReportConfigSource {
  std::string text;
  // The count of startRead calls lets a test see that an empty summary starts one configuration
  // read.
  int reads = 0;
  const std::string& summary() const override { return text; }
  void startRead() override { ++reads; }
};

}  // namespace vistrel::test
